/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page calls, and turns GetLastError codes
 * into text. Each conversion first asks for the needed size, then fills a buffer of exactly that
 * size; an empty input or a failed size query gives an empty string. windows_system_words reads
 * the system's message, drops its insert placeholders through without_inserts, and trims line
 * breaks and spaces. If nothing is left, it falls back to the code number.
 */
#include "platform/wide_text.h"

#include <windows.h>

#include <system_error>

#include "platform/error_text.h"

namespace pomi::platform {

std::wstring wide_text(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // With no output buffer, the call returns the number of UTF-16 units needed; flags 0 replace
    // malformed bytes instead of failing.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return wide;
}

std::string utf8_of_wide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

namespace {

// A system message read with FORMAT_MESSAGE_IGNORE_INSERTS keeps its
// placeholders ("%1" for a file name, "%n" and the like): they are left out,
// with the space before them, so no text shows a "%1".
std::wstring without_inserts(std::wstring_view text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign that is not "%%" starts a placeholder. In "open %1 now", i moves to '1';
        // out ends in a space and the next character is a space, so one space is dropped, giving
        // "open now".
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] != L'%') {
            ++i;
            if (text[i] >= L'1' && text[i] <= L'9') {
                while (i + 1 < text.size() && text[i + 1] >= L'0' && text[i + 1] <= L'9') ++i;
                // "%1!s!": a printf form after the number.
                if (i + 1 < text.size() && text[i + 1] == L'!') {
                    // i ends on the closing '!', so the whole "!s!" part is skipped; without a
                    // closing '!', only the number is skipped.
                    const std::size_t close = text.find(L'!', i + 2);
                    if (close != std::wstring_view::npos) i = close;
                }
            }
            if (!out.empty() && out.back() == L' ' && i + 1 < text.size() && text[i + 1] == L' ') out.pop_back();
            continue;
        }
        // Here i skips to the second '%' of "%%", so one '%' is kept; a '%' at the very end is
        // kept as it is.
        if (text[i] == L'%' && i + 1 < text.size()) ++i;  // "%%" is a percent sign
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

std::string windows_system_words(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through &buffer, which is why the call is followed by LocalFree.
    std::wstring text = length > 0 && buffer != nullptr ? without_inserts(std::wstring_view(buffer, length)) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    text.erase(0, text.find_first_not_of(L' '));  // where the message began with an insert
    // This fallback also covers a message made only of placeholders and spaces.
    if (text.empty()) return "Windows 오류 " + std::to_string(code);
    return utf8_of_wide(text);
}

Error windows_error_text(unsigned long code) {
    // system_category holds Windows error codes, so error_text gets the same number that
    // GetLastError gave.
    return error_text(std::error_code(static_cast<int>(code), std::system_category()));
}

Error last_windows_error() { return windows_error_text(GetLastError()); }

}  // namespace pomi::platform
