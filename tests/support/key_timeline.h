#pragma once
// Keys typed on a timeline, fed to a headless window as the real window's
// event loop meets them: each keyboard event queued when its time comes,
// frames taking their time (HeadlessWindow::set_frame_millis), a window with
// nothing to do waiting until the next event wakes it.
//
//   KeyTimeline keys;
//   keys.typed("9 0 0 1 x y Backspace Backspace Enter", 20);  // pressed and let go, 20 ms apart
//   keys.down("Backspace", 20).down("4", 20).up("Backspace", 20).up("4", 20);
//   keys.play(win);  // until every event was taken, then a few frames more
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/clock.h"
#include "ui/headless_window.h"
#include "ui/input.h"

namespace pomi::testing {

class KeyTimeline {
public:
    enum class Change { Down, Repeat, Up };
    struct Event {
        std::int64_t at;  // after the start
        Change change;
        Key key;
    };

    // Each named key (key_from_name) pressed and let go at once, `gap_ms` apart.
    KeyTimeline& typed(std::string_view names, std::int64_t gap_ms) {
        std::istringstream words{std::string(names)};
        for (std::string name; words >> name;) {
            add(gap_ms, Change::Down, name);
            add(0, Change::Up, name);
        }
        return *this;
    }
    // One change of a key, `after_ms` after the last event.
    KeyTimeline& down(std::string_view name, std::int64_t after_ms) { return add(after_ms, Change::Down, name); }
    KeyTimeline& repeat(std::string_view name, std::int64_t after_ms) { return add(after_ms, Change::Repeat, name); }
    KeyTimeline& up(std::string_view name, std::int64_t after_ms) { return add(after_ms, Change::Up, name); }
    // Nothing typed for a while.
    KeyTimeline& pause(std::int64_t ms) {
        next_at_ += ms;
        return *this;
    }

    // Runs the window's frames from now until every event was taken, then
    // `after` frames more. As the window does, it draws a few frames after
    // any input and otherwise waits for the next event.
    void play(HeadlessWindow& win, int after = 4) const {
        constexpr int kFramesAfterInput = 3;
        const std::int64_t start = clock::mono_millis();
        std::size_t next = 0;
        int extra = 0;
        while (next < events_.size() || win.keys_waiting() || extra > 0) {
            const std::int64_t now = clock::mono_millis() - start;
            bool input = win.keys_waiting();
            for (; next < events_.size() && events_[next].at <= now; ++next) {
                queue(win, events_[next]);
                input = true;
            }
            if (!input && extra == 0) {
                clock::advance(events_[next].at - now);  // the next event ends the wait
                continue;
            }
            win.frame();
            extra = input ? kFramesAfterInput : extra - 1;
        }
        win.frames(after);
    }

private:
    KeyTimeline& add(std::int64_t after_ms, Change change, std::string_view name) {
        const std::optional<Key> key = key_from_name(name);
        EXPECT_TRUE(key) << name;
        next_at_ += after_ms;
        if (key) events_.push_back(Event{next_at_, change, *key});
        return *this;
    }
    // A key that types a character types it as it goes down, as SDL sends it.
    static void queue(HeadlessWindow& win, const Event& event) {
        if (event.change == Change::Up) {
            win.key_up(event.key);
            return;
        }
        win.key_down(event.key, event.change == Change::Repeat);
        const std::string name = key_name(event.key);
        if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
            win.type(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])))));
    }

    std::vector<Event> events_;
    std::int64_t next_at_ = 0;
};

}  // namespace pomi::testing
