#pragma once
// Salted password hashes of the administrator accounts.
#include <string>
#include <string_view>

namespace pomi {

// A fresh salt: the wall time in nanoseconds since 1970 in lower-case hex
// (strictly increasing within one process), then the process id in hex.
std::string new_salt();

// SHA-256 of salt ":" password as 64 lower-case hex digits.
std::string password_hash(std::string_view salt, std::string_view password);

}  // namespace pomi
