/*
 * Turns single code points into the bytes of a Windows code page. open maps a character set name
 * to a code page and stores the page number itself in the encoder's handle pointer. encode
 * converts one code point through WideCharToMultiByte and gives empty text for anything it cannot
 * encode exactly. Moving an encoder copies that number; there is nothing to release.
 */
#include "platform/charset_encoder.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace pomi::platform {

namespace {

// The code page of a character set name; 0 when none is known.
UINT code_page_of(std::string_view charset) {
    if (charset == "CP949" || charset == "UHC") return 949;
    return 0;
}

// Reverses the packing in open: the handle's pointer value is the page number, not an address.
UINT as_code_page(void* handle) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(handle)); }

}  // namespace

Result<CharsetEncoder> CharsetEncoder::open(const char* charset) {
    const UINT page = code_page_of(charset);
    // An unknown name and a page this system does not have both refuse, with the name in the text.
    if (page == 0 || !IsValidCodePage(page)) return refuse(std::string("지원하지 않는 문자 집합: ") + charset);
    return CharsetEncoder(reinterpret_cast<void*>(static_cast<std::uintptr_t>(page)));
}

CharsetEncoder::CharsetEncoder(CharsetEncoder&& other) noexcept : handle_(other.handle_) {}

CharsetEncoder& CharsetEncoder::operator=(CharsetEncoder&& other) noexcept {
    handle_ = other.handle_;
    return *this;
}

CharsetEncoder::~CharsetEncoder() = default;

std::string CharsetEncoder::encode(char32_t code_point) {
    if (handle_ == nullptr) return {};
    // A value above U+10FFFF or a lone surrogate half is no character, so the result is empty.
    if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) return {};
    wchar_t in[2];
    int units = 1;
    // The value is split into a UTF-16 surrogate pair. For U+1F600, v is 0xF600, which gives
    // 0xD83D then 0xDE00.
    if (code_point >= 0x10000) {
        const char32_t v = code_point - 0x10000;
        in[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        in[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        units = 2;
    } else {
        in[0] = static_cast<wchar_t>(code_point);
    }
    char out[16];
    BOOL used_default = FALSE;
    // No best-fit: a character without its own code gives nothing rather than a look-alike.
    const int length = WideCharToMultiByte(as_code_page(handle_), WC_NO_BEST_FIT_CHARS, in, units, out,
                                           static_cast<int>(sizeof out), nullptr, &used_default);
    // A failed conversion and a substituted default character both give empty text, so a caller
    // never takes the default character for a real code.
    if (length <= 0 || used_default) return {};
    return std::string(out, static_cast<std::size_t>(length));
}

}  // namespace pomi::platform
