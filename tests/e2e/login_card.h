#pragma once
// The login card of the administration screen, used with the real pointer and
// keyboard as a person would.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/screen_pointer.h"
#include "tests/e2e/x_screen.h"

namespace pomi::e2e {

// The login card's button "들어가기" on a screenshot: the widest run of one
// strong colour below the top bar and left of the keypad panel.
inline std::optional<ButtonRun> find_login_button(const Bmp& shot) {
    std::optional<ButtonRun> best;
    for (int y = shot.height() / 6; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width() * 6 / 10;) {
            const std::uint32_t c = shot.rgb(x, y);
            int end = x;
            while (end < shot.width() && shot.rgb(end, y) == c) ++end;
            if (coloured(c) && end - x >= 300 && (!best || end - x > best->width)) best = ButtonRun{x, end - x, y, y};
            x = end;
        }
    }
    if (!best) return std::nullopt;
    const std::uint32_t fill = shot.rgb(best->mid_x(), best->top);
    while (best->top > 0 && shot.rgb(best->mid_x(), best->top - 1) == fill) --best->top;
    while (best->bottom + 1 < shot.height() && shot.rgb(best->mid_x(), best->bottom + 1) == fill) ++best->bottom;
    return best;
}

// Clicks a field of the card at (x, y) and types into it with `type`, the
// pointer kept on the field until the screen shows the result: on a busy
// machine the program may read the click frames later, at wherever the
// pointer is by then.
template <class Type>
void click_and_type(const Screen& screen, const std::filesystem::path& capture, int x, int y, Type type) {
    const Bmp over = screen.point_at(x, y, capture);
    screen.press_release();
    type();
    screen.capture_settled(capture, &over, std::chrono::seconds(120));
}

// Dark pixels (typed text, not the grey placeholder) across the card's field
// whose middle is `above` pixels over the top of the button `button`.
inline int dark_pixels_in_field(const Bmp& shot, const ButtonRun& button, int above) {
    int dark = 0;
    for (int y = std::max(0, button.top - above - 10); y < button.top - above + 10; ++y) {
        for (int x = button.left + 10; x < button.left + button.width - 10; ++x) {
            const std::uint32_t c = shot.rgb(x, y);
            if (channel(c, 16) < 60 && channel(c, 8) < 60 && channel(c, 0) < 60) ++dark;
        }
    }
    return dark;
}

enum class CardLogin { NoCard, NotTyped, Sent };

// Waits (at most `limit`) for the login card on `screen`, captured into
// `capture`, then logs in with `id` and `password`: the id field (whatever it
// holds deleted), then the password field, stand above the button; Enter in
// the password field logs in, once the password's mask is on the screen (a
// click the program missed, or keys that went to another field, would
// otherwise send a login nobody typed). `focus`: the window is given the
// keyboard after each click, as a window manager would (Wine's windows take
// keys only then; the screens have no manager).
inline CardLogin log_in_through_card(const Screen& screen, const std::filesystem::path& capture,
                                     const std::string& id, const std::string& password,
                                     std::chrono::seconds limit = std::chrono::seconds(300), bool focus = false) {
    // The window maximises in its first frames: the card counts as found once
    // two captures one look apart show it in the same place.
    std::optional<ButtonRun> button;
    (void)wait_until(
        [&] {
            const std::optional<ButtonRun> seen = find_login_button(screen.capture(capture));
            const bool settled = seen && button && seen->left == button->left && seen->top == button->top &&
                                 seen->width == button->width;
            button = seen;
            return settled;
        },
        limit, std::chrono::milliseconds(500));
    if (!button) return CardLogin::NoCard;
    const auto retype = [&](const std::string& text) {
        if (focus) screen.focus("포미 주차");
        screen.key("BackSpace", 24);
        screen.type(text);
    };
    click_and_type(screen, capture, button->left + 400, button->top - 85, [&] { retype(id); });
    click_and_type(screen, capture, button->left + 100, button->top - 38, [&] { retype(password); });
    const bool masked = wait_until([&] { return dark_pixels_in_field(screen.capture(capture), *button, 38) >= 60; },
                                   std::chrono::seconds(60), std::chrono::milliseconds(500));
    if (!masked) return CardLogin::NotTyped;
    screen.key("Return");
    screen.pointer_away();
    return CardLogin::Sent;
}

// Logs in through the card until `answered()`: typed again at once when the
// password never showed, else after a minute with no answer (on a busy
// machine the first keys can go by before the window has the keyboard); four
// tries in all. False when no card appeared.
template <class Answered>
bool log_in_until_answered(const Screen& screen, const std::filesystem::path& capture, const std::string& id,
                           const std::string& password, Answered answered,
                           std::chrono::seconds limit = std::chrono::seconds(300), bool focus = false) {
    for (int attempt = 0; attempt < 4 && !answered(); ++attempt) {
        const CardLogin sent = log_in_through_card(screen, capture, id, password, limit, focus);
        if (sent == CardLogin::NoCard) return attempt > 0;
        if (sent == CardLogin::Sent) wait_until(answered, std::chrono::minutes(1), std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace pomi::e2e
