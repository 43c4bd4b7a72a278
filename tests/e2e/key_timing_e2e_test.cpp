// Real keys (xdotool) in the real program at 1280 × 720: a key pressed a
// moment after a dialog came on screen is taken, whatever the pause beyond
// the program's 300 ms; and keys typed fast, 0 to 120 ms apart, save exactly
// what was typed. The program's script output says when each dialog came on
// screen and when each key reached it (tests/e2e/key_log.h). Each case prints
// a "key timing:" line; run beside a busy machine, they make the tables of
// what the program did.
#include <signal.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/src/clock.h"
#include "store/store.h"
#include "tests/e2e/e2e_harness.h"
#include "tests/e2e/held_back_display.h"
#include "tests/e2e/key_log.h"
#include "tests/e2e/x_screen.h"
#include "tests/support/file_text.h"
#include "tests/support/store_access.h"

namespace pomi::e2e {
namespace {

using namespace std::chrono_literals;

// How long a dialog is on screen before its keys count, in the program.
constexpr std::int64_t kKeysDelayMillis = 300;
constexpr std::int64_t kPauses[] = {350, 500, 700, 900, 1300};
constexpr int kPaces[] = {0, 20, 60, 120};

// "1234" as the keys "1 2 3 4".
std::string spaced(const std::string& digits) {
    std::string keys;
    for (char c : digits) keys += std::string(keys.empty() ? "" : " ") + c;
    return keys;
}

std::string printed_keys(const Process& program, std::int64_t since) {
    std::string text;
    for (const PrintedKey& key : read_key_log(program.output_now()).keys_since(since))
        text += key.name + (key.repeat ? "(repeat)" : "") + " +" + std::to_string(key.at - since) + "ms; ";
    return text;
}

std::string one(const std::filesystem::path& database, const std::string& sql) {
    const auto rows = query(database, sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

// The program at 1280 × 720 in a folder whose database may be seeded first;
// it may reach the screen through another display (held_back_display.h).
class Booth {
public:
    explicit Booth(std::string program_display = {})
        : display_(sized_display(1280, 720)),
          program_display_(program_display.empty() ? display_ : std::move(program_display)),
          screen_(display_) {}

    // Creates the database (a first run), for seeding before `start`.
    void create() {
        const Outcome first = folder_.run("quit");
        ASSERT_EQ(first.exit_code, 0) << first.output;
    }
    void start(const std::string& script = "wait:5|shot:up") {
        screen_.pointer_away();  // with no window manager the keys go to the window under the pointer
        program_ = folder_.start({.script = script + "|shot:up", .display = program_display_});
        ASSERT_TRUE(folder_.wait_for(folder_.shots() / "up.bmp")) << "the program did not start";
    }
    void finish() {
        program_.close_window();
        const Outcome run = program_.wait();
        EXPECT_EQ(run.exit_code, 0) << run.output;
    }

    // Types `keys` (`pace_ms` apart) that open a dialog; when it came on screen.
    std::optional<std::int64_t> open_dialog(const std::string& keys, int pace_ms = 60) {
        const std::size_t seen = dialogs_printed(program_);
        screen_.keys(keys, pace_ms);
        return wait_for_dialog(program_, seen);
    }
    // Waits for a row the keys should have written. A loaded machine's
    // program takes one key a frame, and its frames may take a second each.
    bool row_appears(const std::string& sql) {
        return wait_until([&] { return !one(folder_.database(), sql).empty(); }, 120s, 50ms);
    }

    // Whether the car `number` was saved once every frame of the keys typed
    // so far has run: Escape closes its dialog if it is still open, and once
    // the keypad's next dialog is on screen, every frame before it has run
    // (that dialog is left open); nothing when no dialog came.
    std::optional<bool> saved_once_keys_ran(const std::string& number) {
        const std::size_t seen = dialogs_printed(program_);
        screen_.keys("Escape 6 9 9 9 Return", 60);
        if (!wait_for_dialog(program_, seen)) return std::nullopt;
        return !one(folder_.database(), "SELECT id FROM parks WHERE last4='" + number + "'").empty();
    }

    PomiFolder& folder() { return folder_; }
    const Screen& screen() const { return screen_; }
    Process& program() { return program_; }

private:
    PomiFolder folder_;
    std::string display_;
    std::string program_display_;
    Screen screen_;
    Process program_;
};

std::string local_stamp(std::int64_t seconds, const char* format) { return format_local(seconds, format); }

TEST(KeyTimingE2E, AKeyAPauseAfterTheEntryOrExitDialogCameOnScreenIsTaken) {
    Booth booth;
    ASSERT_NO_FATAL_FAILURE(booth.create());
    // One car parked an hour ago for each pause, to take out; in the first hour
    // of a day, parked at midnight instead: a car of the day before is one the
    // booth lists as left over, whose exit goes another way.
    const std::int64_t now = clock::wall_seconds();
    std::string in_at = local_stamp(now - 3600, "%Y-%m-%d %H:%M:%S");
    std::string day = local_stamp(now - 3600, "%Y-%m-%d");
    if (const std::string today = local_stamp(now, "%Y-%m-%d"); day != today) {
        day = today;
        in_at = today + " 00:00:00";
    }
    {
        Result<Store> store = Store::open(booth.folder().data());
        ASSERT_TRUE(store) << store.error().text();
        for (std::size_t i = 0; i < std::size(kPauses); ++i) {
            const std::string number = "70" + std::to_string(i) + "1";
            ASSERT_TRUE(test::store_db(*store).exec(
                "INSERT INTO parks(last4, plate, status, store_id_in, store_id, store_name, in_at, biz_in, "
                "created_at) VALUES('" + number + "', '', 'in', 1, 1, '공예관', '" + in_at + "', '" + day + "', '" +
                in_at + "')"));
        }
    }
    ASSERT_NO_FATAL_FAILURE(booth.start());

    // Opens a dialog by `number` and Enter, waits `pause` after it came on
    // screen, types `keys`, and tells whether the row `saved_sql` then appears.
    const auto dialog_takes = [&](const char* dialog, const std::string& number, std::int64_t pause,
                                  const std::string& keys, const std::string& saved_sql) {
        const std::optional<std::int64_t> shown = booth.open_dialog(spaced(number) + " Return");
        if (!shown) {
            ADD_FAILURE() << "no " << dialog << " dialog";
            return;
        }
        sleep_until_mono(*shown + pause);
        booth.screen().keys(keys, 0);
        const bool taken = booth.row_appears(saved_sql);
        std::printf("key timing: %s, pause %lld ms: %s (%s)\n", dialog, static_cast<long long>(pause),
                    taken ? "taken" : "refused", printed_keys(booth.program(), *shown).c_str());
        EXPECT_TRUE(taken) << printed_keys(booth.program(), *shown);
        if (!taken) booth.screen().keys("Escape Escape", 100);
    };
    for (std::size_t i = 0; i < std::size(kPauses); ++i) {
        const std::int64_t pause = kPauses[i];
        SCOPED_TRACE("pause " + std::to_string(pause) + " ms");
        // The new-entry dialog: "2" chooses the second store, Enter saves.
        const std::string entered = "60" + std::to_string(i) + "1";
        dialog_takes("new entry", entered, pause, "2 Return",
                     "SELECT id FROM parks WHERE last4='" + entered + "' AND store_id=2");
        // The exit dialog of a parked car: Enter settles it.
        const std::string parked = "70" + std::to_string(i) + "1";
        dialog_takes("exit", parked, pause, "Return",
                     "SELECT id FROM parks WHERE last4='" + parked + "' AND status='out'");
    }
    booth.finish();
}

// Stopped (SIGSTOP), as /proc tells.
bool stopped(pid_t pid) {
    const std::string stat = testing::read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'T';
}

// Rounds of "2 Return" typed at once into a new-entry dialog (numbers
// `prefix`0 1, `prefix`1 1, ...), `hold` run before the keys and `release`
// after, until a round's keys were typed before the dialog had shown 300 ms:
// those keys must save nothing. A round whose keys this test could not type
// that soon proves nothing; the next is tried. How many rounds proved.
int typed_ahead_rounds(Booth& booth, const std::string& prefix, const std::string& what,
                       const std::function<void(std::int64_t shown)>& hold,
                       const std::function<void(std::int64_t shown)>& release) {
    constexpr int kRounds = 8;
    Process& program = booth.program();
    int proving = 0;
    for (int round = 0; round < kRounds && proving == 0; ++round) {
        const std::string number = prefix + std::to_string(round) + "1";
        SCOPED_TRACE(number);
        const std::optional<std::int64_t> shown = booth.open_dialog(spaced(number) + " Return");
        if (!shown) {
            ADD_FAILURE() << "no new-entry dialog for " << number;
            break;
        }
        hold(*shown);
        if (::testing::Test::HasFatalFailure()) break;
        booth.screen().keys("2 Return", 0);
        const std::int64_t typed_by = mono_now();
        release(*shown);
        if (::testing::Test::HasFatalFailure()) break;
        const std::optional<bool> saved = booth.saved_once_keys_ran(number);
        if (!saved) {
            ADD_FAILURE() << "no dialog after the keys typed ahead";
            break;
        }
        const std::string keys = printed_keys(program, *shown);
        booth.screen().keys("Escape", 0);
        std::printf("key timing: %s, \"2 Return\" typed by %lld ms: %s (%s)\n", what.c_str(),
                    static_cast<long long>(typed_by - *shown), *saved ? "saved" : "refused", keys.c_str());
        if (typed_by >= *shown + kKeysDelayMillis) continue;
        ++proving;
        EXPECT_FALSE(*saved) << "keys typed before the dialog had shown " << kKeysDelayMillis << " ms saved a car: "
                             << keys;
    }
    return proving;
}

// The program stands still from just after its new-entry dialog came on
// screen until 700 ms after (stopped, as a busy PC can hold it), and "2
// Return" is typed meanwhile. The keys reach it only then, but were typed
// before the dialog had shown 300 ms: dated by the X server's time of each
// key, they choose and save nothing.
TEST(KeyTimingE2E, KeysTypedWhileTheProgramStoodStillAsItsDialogCameOnScreenSaveNothing) {
    constexpr std::int64_t kHeldMillis = 700;
    Booth booth;
    ASSERT_NO_FATAL_FAILURE(booth.start());
    const pid_t pid = booth.program().pid();
    const int proving = typed_ahead_rounds(
        booth, "64", "held still " + std::to_string(kHeldMillis) + " ms from its dialog",
        [&](std::int64_t) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
            ASSERT_TRUE(wait_until([&] { return stopped(pid); }, 10s, 1ms)) << "the program did not stop";
        },
        [&](std::int64_t shown) {
            sleep_until_mono(shown + kHeldMillis);
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
        });
    booth.finish();
    if (proving == 0 && !HasFailure()) GTEST_SKIP() << "the machine never let the keys be typed within 300 ms of the dialog";
}

// Every event the X server sends the program reaches it half a second late,
// from its start on, as on a machine too busy to read them: the gap between a
// key's server time and the moment the program read it is never less, so a
// relation of the two clocks made from those gaps is as late. Keys typed
// before the new-entry dialog had shown 300 ms choose and save nothing; keys
// typed after it are taken.
TEST(KeyTimingE2E, KeysThatEveryReadReachesLateAreDatedAsTheyWereTyped) {
    HeldBackDisplay late(sized_display(1280, 720), std::chrono::milliseconds(500));
    ASSERT_FALSE(late.name().empty()) << "no display number free for the held-back display";
    Booth booth(late.name());
    ASSERT_NO_FATAL_FAILURE(booth.start());
    Process& program = booth.program();
    const auto nothing = [](std::int64_t) {};
    const int proving = typed_ahead_rounds(booth, "65", "events held back 500 ms", nothing, nothing);
    for (const std::int64_t pause : {kKeysDelayMillis + 50, kKeysDelayMillis + 400}) {
        SCOPED_TRACE("pause " + std::to_string(pause) + " ms");
        const std::string number = "66" + std::to_string(pause / 100) + "1";
        const std::optional<std::int64_t> shown = booth.open_dialog(spaced(number) + " Return");
        ASSERT_TRUE(shown) << "no new-entry dialog for " << number;
        sleep_until_mono(*shown + pause);
        booth.screen().keys("2 Return", 0);
        const bool taken = booth.row_appears("SELECT id FROM parks WHERE last4='" + number + "' AND store_id=2");
        std::printf("key timing: events held back 500 ms, pause %lld ms: %s (%s)\n", static_cast<long long>(pause),
                    taken ? "taken" : "refused", printed_keys(program, *shown).c_str());
        EXPECT_TRUE(taken) << printed_keys(program, *shown);
        if (!taken) booth.screen().keys("Escape Escape", 100);
    }
    booth.finish();
    if (proving == 0 && !HasFailure()) GTEST_SKIP() << "the machine never let the keys be typed within 300 ms of the dialog";
}

TEST(KeyTimingE2E, AnEnterAPauseAfterTheClosingConfirmationCameOnScreenClosesTheDay) {
    for (const std::int64_t pause : kPauses) {
        SCOPED_TRACE("pause " + std::to_string(pause) + " ms");
        Booth booth;
        const std::size_t seen = 0;
        ASSERT_NO_FATAL_FAILURE(booth.start("tab:close|wait:10|closeday"));
        const std::optional<std::int64_t> shown = wait_for_dialog(booth.program(), seen);
        ASSERT_TRUE(shown) << "no closing confirmation";
        sleep_until_mono(*shown + pause);
        booth.screen().keys("Return", 0);
        const bool closed = booth.row_appears("SELECT id FROM closings");
        std::printf("key timing: closing confirmation, pause %lld ms: %s (%s)\n", static_cast<long long>(pause),
                    closed ? "taken" : "refused", printed_keys(booth.program(), *shown).c_str());
        EXPECT_TRUE(closed) << printed_keys(booth.program(), *shown);
        booth.finish();
    }
}

// What a text field holds after keys, the cursor moved as the keys move it.
std::string edited(const std::string& keys) {
    std::string text;
    std::size_t cursor = 0;
    std::istringstream words(keys);
    for (std::string key; words >> key;) {
        if (key == "BackSpace") {
            if (cursor > 0) text.erase(--cursor, 1);
        } else if (key == "Left") {
            if (cursor > 0) --cursor;
        } else if (key == "Home") {
            cursor = 0;
        } else if (key == "End") {
            cursor = text.size();
        } else if (key.size() == 1) {
            text.insert(cursor++, key);
        }
    }
    return text;
}

// The number a plate is entered under: its last four digits.
std::string last_four_digits(const std::string& plate) {
    std::string digits;
    for (char c : plate)
        if (c >= '0' && c <= '9') digits += c;
    return digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits;
}

TEST(KeyTimingE2E, KeysTypedFastSaveExactlyWhatWasTyped) {
    Booth booth;
    ASSERT_NO_FATAL_FAILURE(booth.start());
    // An entry time an hour back (or midnight), typed after Tab.
    const std::int64_t now = clock::wall_seconds();
    const bool same_day = local_stamp(now - 3600, "%Y-%m-%d") == local_stamp(now, "%Y-%m-%d");
    const std::string typed_time = same_day ? local_stamp(now - 3600, "%H%M") : "0000";
    const std::string today = local_stamp(now, "%Y-%m-%d");


    struct Sequence {
        std::string keys;  // in the plate field
        bool tab_time = false;
    };
    for (std::size_t p = 0; p < std::size(kPaces); ++p) {
        const int pace = kPaces[p];
        const std::string digits = "81" + std::to_string(p);  // each case's number its own
        const std::vector<Sequence> sequences = {
            {spaced(digits + "1") + " x y BackSpace BackSpace Return"},
            {spaced(digits + "2") + " Left Left Left Left a b Return"},
            {spaced(digits + "3") + " Left Left 0 End 9 Home 3 Return"},
            {spaced(digits + "4") + " Tab " + spaced(typed_time) + " Return", true},
        };
        for (const Sequence& s : sequences) {
            const std::string before_tab = s.tab_time ? s.keys.substr(0, s.keys.find(" Tab")) : s.keys;
            const std::string plate = edited(before_tab);
            const std::string number = last_four_digits(plate);
            SCOPED_TRACE(std::to_string(pace) + " ms a key: " + s.keys);
            const std::optional<std::int64_t> shown = booth.open_dialog(spaced(number) + " Return");
            ASSERT_TRUE(shown) << "no new-entry dialog for " << number;
            sleep_until_mono(*shown + kKeysDelayMillis + 100);
            booth.screen().keys("2 Tab", 100);
            booth.screen().keys(s.keys, pace);
            const std::string where = "FROM parks WHERE last4='" + number + "'";
            const bool saved = booth.row_appears("SELECT id " + where);
            const std::string got_plate = saved ? one(booth.folder().database(), "SELECT plate " + where) : "";
            const std::string got_in = saved ? one(booth.folder().database(), "SELECT in_at " + where) : "";
            const std::string outcome = saved ? "\"" + got_plate + "\" at " + got_in : "nothing";
            std::printf("key timing: %d ms a key, \"%s\": saved %s\n", pace, s.keys.c_str(), outcome.c_str());
            EXPECT_TRUE(saved) << printed_keys(booth.program(), *shown);
            if (!saved) {
                booth.screen().keys("Escape Escape", 100);
                continue;
            }
            EXPECT_EQ(got_plate, plate);
            if (s.tab_time) {
                EXPECT_EQ(got_in, today + " " + typed_time.substr(0, 2) + ":" + typed_time.substr(2) + ":00");
            }
        }

        // On the home keypad: Backspace goes down, then 4, and Backspace is let
        // go before 4; then the number's dialog saves it.
        const std::string keypad = "5" + std::to_string(p) + "2";
        const std::string pause = pace > 0 ? " sleep " + std::to_string(pace / 1000.0) + " " : " ";
        booth.screen().keys(spaced(keypad + "9"), pace);
        const std::size_t seen = dialogs_printed(booth.program());
        booth.screen().xdotool("keydown BackSpace" + pause + "keydown 4" + pause + "keyup BackSpace" + pause +
                               "keyup 4" + pause + "key Return");
        const std::optional<std::int64_t> shown = wait_for_dialog(booth.program(), seen);
        ASSERT_TRUE(shown) << "no new-entry dialog after the keypad";
        sleep_until_mono(*shown + kKeysDelayMillis + 100);
        booth.screen().keys("2 Return", 100);
        const bool saved = booth.row_appears("SELECT id FROM parks WHERE last4='" + keypad + "4'");
        const std::string outcome = (saved ? "saved " : "not saved as ") + keypad + "4";
        std::printf("key timing: %d ms a key, keypad \"%s9\" Backspace down, 4 down, Backspace up, 4 up: %s\n", pace,
                    keypad.c_str(), outcome.c_str());
        EXPECT_TRUE(saved) << "the keypad did not read " << keypad << "4";
        if (!saved) booth.screen().keys("Escape Escape Escape", 100);
    }
    booth.finish();
}

// A held Backspace deletes once for its press and once for each repeat the
// keyboard sends, as the program printed them.
TEST(KeyTimingE2E, AHeldBackspaceDeletesOncePerRepeat) {
    Booth booth;
    ASSERT_NO_FATAL_FAILURE(booth.start());
    const std::optional<std::int64_t> shown = booth.open_dialog("8 9 9 1 Return");
    ASSERT_TRUE(shown);
    sleep_until_mono(*shown + kKeysDelayMillis + 100);
    booth.screen().keys("2 Tab 8 9 9 1 Home a b c d e f g h i j k l", 20);
    const std::int64_t held_from = mono_now();
    booth.screen().xdotool("keydown BackSpace sleep 0.9 keyup BackSpace");
    // Every press of Backspace (and repeat) reached the program before the Return.
    booth.screen().keys("Return", 0);
    ASSERT_TRUE(booth.row_appears("SELECT id FROM parks WHERE last4='8991'"))
        << printed_keys(booth.program(), held_from);
    int deletes = 0;
    for (const PrintedKey& key : read_key_log(booth.program().output_now()).keys_since(held_from))
        if (key.name == "Backspace") ++deletes;
    const std::string letters = "abcdefghijkl";
    const std::string kept = letters.substr(0, letters.size() - std::min<std::size_t>(deletes, letters.size()));
    std::printf("key timing: Backspace held 0.9 s: %d presses and repeats, saved \"%s\"\n", deletes,
                one(booth.folder().database(), "SELECT plate FROM parks WHERE last4='8991'").c_str());
    EXPECT_GE(deletes, 1);
    EXPECT_EQ(one(booth.folder().database(), "SELECT plate FROM parks WHERE last4='8991'"), kept + "8991");
    booth.finish();
}

}  // namespace
}  // namespace pomi::e2e
