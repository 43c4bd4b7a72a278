#pragma once
// A converter from Unicode code points to a legacy character set (glibc iconv).
#include <string>

#include "core/src/result.h"

namespace pomi::platform {

class CharsetEncoder {
public:
    // Opens a converter to `charset` (an iconv name such as "CP949"); the error is the
    // system's own text.
    static Result<CharsetEncoder> open(const char* charset);

    CharsetEncoder(CharsetEncoder&& other) noexcept;
    CharsetEncoder& operator=(CharsetEncoder&& other) noexcept;
    CharsetEncoder(const CharsetEncoder&) = delete;
    CharsetEncoder& operator=(const CharsetEncoder&) = delete;
    ~CharsetEncoder();

    // The bytes of one code point in the character set; empty when it has none
    // (also for code points the converter would silently drop).
    std::string encode(char32_t code_point);

private:
    explicit CharsetEncoder(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;  // iconv_t
};

}  // namespace pomi::platform
