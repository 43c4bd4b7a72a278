#include "platform/exe_path.h"

#include <windows.h>

#include <string>

namespace pomi::platform {

const std::optional<std::filesystem::path>& executable_path() {
    static const std::optional<std::filesystem::path> path = []() -> std::optional<std::filesystem::path> {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (length == 0) return std::nullopt;
            // A name that filled the buffer may have been cut: read it again into a larger one.
            if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
            if (buffer.size() >= 32768) return std::nullopt;
            buffer.resize(buffer.size() * 2);
        }
    }();
    return path;
}

}  // namespace pomi::platform
