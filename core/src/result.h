#pragma once
// Failures are values: a result holds either its value or a Korean error text.
#include <expected>
#include <string>
#include <utility>

namespace pomi {

template <class T>
using Result = std::expected<T, std::string>;

// A result without a value: success, or an error text.
using Status = std::expected<void, std::string>;

inline std::unexpected<std::string> fail(std::string text) {
    return std::unexpected<std::string>(std::move(text));
}

inline Status ok() { return {}; }

}  // namespace pomi
