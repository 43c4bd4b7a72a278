#include "platform/charset_encoder.h"

#include <iconv.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/error_text.h"

namespace pomi::platform {

namespace {

iconv_t as_iconv(void* handle) { return static_cast<iconv_t>(handle); }

}  // namespace

Result<CharsetEncoder> CharsetEncoder::open(const char* charset) {
    // UTF-32LE input: one code point is four bytes whatever the host's byte order.
    const iconv_t cd = iconv_open(charset, "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return fail(error_text(std::error_code(errno, std::generic_category())));
    return CharsetEncoder(static_cast<void*>(cd));
}

CharsetEncoder::CharsetEncoder(CharsetEncoder&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

CharsetEncoder& CharsetEncoder::operator=(CharsetEncoder&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) iconv_close(as_iconv(handle_));
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

CharsetEncoder::~CharsetEncoder() {
    if (handle_ != nullptr) iconv_close(as_iconv(handle_));
}

std::string CharsetEncoder::encode(char32_t code_point) {
    if (handle_ == nullptr) return {};
    const iconv_t cd = as_iconv(handle_);
    char in[4] = {static_cast<char>(code_point & 0xFF), static_cast<char>((code_point >> 8) & 0xFF),
                  static_cast<char>((code_point >> 16) & 0xFF),
                  static_cast<char>((code_point >> 24) & 0xFF)};
    char out[16];
    char* in_ptr = in;
    std::size_t in_left = sizeof in;
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    // Each code point starts from the initial state, so one that fails leaves nothing behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const std::size_t flushed = iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
    // A failure, or a conversion glibc counts as irreversible (an approximation), means
    // the character set has no code for it.
    if (converted != 0 || flushed != 0) return {};
    return std::string(out, static_cast<std::size_t>(out_ptr - out));
}

}  // namespace pomi::platform
