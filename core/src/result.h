#pragma once
// Failures are values: a result holds either its value or a Korean error text.
// Both are [[nodiscard]]: a failure that nobody looks at is a silent one, so
// a caller that really means to drop a result says so with (void).
#include <expected>
#include <string>
#include <utility>

namespace pomi {

template <class T>
class [[nodiscard]] Result : public std::expected<T, std::string> {
    using Base = std::expected<T, std::string>;

public:
    using Base::Base;
    Result() = default;
    // From the plain form, as the monadic operations of std::expected return it.
    Result(const Base& other) : Base(other) {}
    Result(Base&& other) : Base(std::move(other)) {}
};

// A result without a value: success, or an error text.
using Status = Result<void>;

inline std::unexpected<std::string> fail(std::string text) {
    return std::unexpected<std::string>(std::move(text));
}

inline Status ok() { return {}; }

}  // namespace pomi
