/*
 * Shows the warning in a Windows message box, with the UTF-8 text widened for the wide call.
 */
#include "platform/message_box.h"

#include <windows.h>

#include <cstdio>

#include "platform/wide_text.h"

namespace pomi::platform {

void show_warning_box(const std::string& text) {
    std::fflush(stdout);
    std::fflush(stderr);
    const std::wstring wide = wide_text(text);
    // MessageBoxW returns 0 only when no box could be shown, so the text then goes to standard
    // error.
    if (MessageBoxW(nullptr, wide.c_str(), L"포미 주차", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND) == 0) {
        std::fprintf(stderr, "포미 주차: %s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace pomi::platform
