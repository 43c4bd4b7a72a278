#include "platform/error_text.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace pomi::platform {

std::string error_text(const std::error_code& error) {
    if (error.category() == std::system_category()) return windows_error_text(static_cast<unsigned long>(error.value()));
    // The C library's texts (errno): read from the ANSI code page.
    const std::string ansi = error.message();
    if (ansi.empty()) return ansi;
    const int size = static_cast<int>(ansi.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    if (units <= 0) return ansi;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), units);
    return utf8_of_wide(wide);
}

}  // namespace pomi::platform
