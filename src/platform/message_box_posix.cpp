#include "platform/message_box.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace pomi::platform {

namespace {

// Whether the locale the environment names has UTF-8 as its character set;
// the program's own locale is left as it is.
bool environment_locale_is_utf8() {
    const locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (named == static_cast<locale_t>(nullptr)) return false;
    const char* codeset = nl_langinfo_l(CODESET, named);
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(named);
    return utf8;
}

// SDL's X11 box takes its locale from the environment and draws only what
// that locale's character set can hold: under the C locale the Korean text
// would vanish. While the box is shown, an environment without a UTF-8 locale
// names C.UTF-8, which every glibc has. (The Hangul glyphs themselves come
// from the X server's Korean fonts, the Debian package xfonts-baekmuk.)
class Utf8LocaleForBox {
public:
    Utf8LocaleForBox() {
        if (environment_locale_is_utf8()) return;
        if (const char* all = std::getenv("LC_ALL")) saved_ = all;
        changed_ = setenv("LC_ALL", "C.UTF-8", 1) == 0;
    }
    Utf8LocaleForBox(const Utf8LocaleForBox&) = delete;
    Utf8LocaleForBox& operator=(const Utf8LocaleForBox&) = delete;
    ~Utf8LocaleForBox() {
        if (!changed_) return;
        if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    bool changed_ = false;
    std::optional<std::string> saved_;
};

}  // namespace

void show_warning_box(const std::string& text) {
    std::fflush(stdout);
    std::fflush(stderr);
    const Utf8LocaleForBox utf8_locale;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "포미 주차", text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "포미 주차: %s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace pomi::platform
