#pragma once
// Failures are values: a result holds either its value or an Error, a Korean
// error text with its ErrorKind beside it. Both are [[nodiscard]]: a
// failure that nobody looks at is a silent one, so a caller that really means
// to drop a result says so with (void).
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/error_kind.h"

namespace pomi {

// An error: a Korean text and its kind, kept apart. It never passes for a
// text: `text()` reads it, and making one names its kind, so a failure of the
// system cannot lose its kind on the way to the screen. Handing it on whole
// (fail(std::move(r.error()))) or `wrapped` in more words keeps the kind; the
// program's own refusals, whose texts say everything, are made with `refuse`
// (kind Other).
class Error {
public:
    Error(ErrorKind kind, std::string text) : text_(std::move(text)), kind_(kind) {}

    ErrorKind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    // The text between `head` and `tail`, of the same kind.
    Error wrapped(std::string_view head, std::string_view tail = {}) const {
        return Error(kind_, std::string(head) + text_ + std::string(tail));
    }

    bool operator==(const Error&) const = default;

private:
    std::string text_;
    ErrorKind kind_;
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
    return std::unexpected<Error>(Error(kind, std::move(text)));
}
// The program's own refusal, whose text says everything (kind Other).
inline std::unexpected<Error> refuse(std::string text) { return fail(ErrorKind::Other, std::move(text)); }

inline Status ok() { return {}; }

}  // namespace pomi
