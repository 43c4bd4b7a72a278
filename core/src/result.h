#pragma once
// Failures are values: a result holds either its value or an Error, a Korean
// error text that carries its ErrorKind beside it. Both are [[nodiscard]]: a
// failure that nobody looks at is a silent one, so a caller that really means
// to drop a result says so with (void).
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/error_kind.h"

namespace pomi {

// An error text with its kind. It is the text wherever a text is wanted;
// handing it on whole (fail(std::move(r.error()))) keeps the kind, while
// anything built from the text alone (a prefix added with +) is of kind Other
// unless made with fail(kind, text) or `wrapped`.
class Error : public std::string {
public:
    Error() = default;
    Error(std::string text, ErrorKind kind = ErrorKind::Other) : std::string(std::move(text)), kind_(kind) {}
    Error(const char* text, ErrorKind kind = ErrorKind::Other) : std::string(text), kind_(kind) {}

    ErrorKind kind() const { return kind_; }
    const std::string& text() const { return *this; }
    // The text between `head` and `tail`, of the same kind.
    Error wrapped(std::string_view head, std::string_view tail = {}) const {
        return Error(std::string(head) + text() + std::string(tail), kind_);
    }

private:
    ErrorKind kind_ = ErrorKind::Other;
};

template <class T>
class [[nodiscard]] Result : public std::expected<T, Error> {
    using Base = std::expected<T, Error>;

public:
    using Base::Base;
    Result() = default;
    // From the plain form, as the monadic operations of std::expected return it.
    Result(const Base& other) : Base(other) {}
    Result(Base&& other) : Base(std::move(other)) {}
};

// A result without a value: success, or an error.
using Status = Result<void>;

inline std::unexpected<Error> fail(Error error) { return std::unexpected<Error>(std::move(error)); }
inline std::unexpected<Error> fail(ErrorKind kind, std::string text) {
    return std::unexpected<Error>(Error(std::move(text), kind));
}

inline Status ok() { return {}; }

}  // namespace pomi
