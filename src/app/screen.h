#pragma once
// The screen shown in the central panel.
#include <cstdint>

namespace pomi {

enum class Screen : std::uint8_t { Home, Search, Closing, Admin };

}  // namespace pomi
