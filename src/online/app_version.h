#pragma once
// The running program's version, compared with offered and left-over updates
// and written into the update's audit row.
namespace pomi {

inline constexpr const char* APP_VERSION = "0.2.0";

}  // namespace pomi
