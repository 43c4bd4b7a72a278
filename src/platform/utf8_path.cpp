#include "platform/utf8_path.h"

namespace pomi::platform {

std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string path_text(const std::filesystem::path& path) {
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (...) {
        // Only Windows gets here: a name with a lone UTF-16 surrogate.
        std::string text;
        for (const auto unit : path.native())
            text += static_cast<unsigned>(unit) < 0x80 ? static_cast<char>(unit) : '?';
        return text;
    }
}

}  // namespace pomi::platform
