// Handing the booth over to an installed update: the ending mark is held
// before the new copy starts and kept until this copy ends, so that the new
// copy waits for it; a mark that cannot be held installs nothing and the old
// copy runs on, saying why.
#include "app/online_services.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/update_action.h"
#include "platform/instance_lock.h"
#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

const UpdateOffer kOffer{"0.3.0", "고쳤어요", "/nowhere/PomiParking-0.3.0.exe"};

// The steps in the order they ran; the install notes whether the mark was held when it started the new copy.
struct Recorded {
    std::vector<std::string> steps;
    Status mark = ok();
    Status install = ok();
    bool held = false;

    UpdateHandOver hand_over() {
        return UpdateHandOver{
            .hold_mark =
                [this] {
                    steps.push_back("mark");
                    held = static_cast<bool>(mark);
                    return mark;
                },
            .install =
                [this](const UpdateOffer&) {
                    steps.push_back(held ? "start, marked" : "start, unmarked");
                    return install;
                },
            .drop_mark =
                [this] {
                    steps.push_back("release");
                    held = false;
                },
        };
    }
};

TEST(UpdateHandOver, TheMarkIsHeldBeforeTheNewCopyStartsAndKeptUntilThisCopyEnds) {
    struct Case {
        const char* what;
        bool mark_held;
        bool installed;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"installed", true, true, {"mark", "start, marked"}},
        {"the install failed", true, false, {"mark", "start, marked", "release"}},
        {"no mark", false, true, {"mark"}},
    };
    for (const Case& c : cases) {
        Recorded recorded;
        if (!c.mark_held) recorded.mark = refuse("끝나는 중이라는 표시를 하지 못했어요.");
        if (!c.installed) recorded.install = refuse("설치 실패");
        const Status handed = hand_over_update(kOffer, recorded.hand_over());
        EXPECT_EQ(recorded.steps, c.steps) << c.what;
        EXPECT_EQ(static_cast<bool>(handed), c.mark_held && c.installed) << c.what;
        if (!c.mark_held) {
            ASSERT_FALSE(handed);
            EXPECT_EQ(handed.error().text(),
                      std::string(kNoEndingMarkText) + ": 끝나는 중이라는 표시를 하지 못했어요.");
        }
    }
}

// Something at the mark's name that cannot be locked: a pipe, a folder, a
// link. The update is not installed; the old copy keeps running with the
// update still waiting, and says why in its error toast.
class EndingMarkInTheWay : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app().services.apply_update = [this](const UpdateOffer& offer) {
            UpdateHandOver steps = recorded.hand_over();
            steps.hold_mark = [this] { return platform::hold_ending_mark(dir_ / "data"); };
            return hand_over_update(offer, steps);
        };
        app().update_state.update_offer = kOffer;
    }
    void TearDown() override {
        platform::drop_ending_mark();
        AppFixture::TearDown();
    }
    Recorded recorded;
};

TEST_F(EndingMarkInTheWay, NothingIsInstalledAndTheOldCopyRunsOnSayingWhy) {
    const fs::path mark = dir_ / "data" / platform::kEndingLockName;
    const std::vector<std::pair<const char*, std::function<void()>>> obstacles = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(mark.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(mark); }},
        {"a link", [&] { fs::create_symlink(dir_ / "elsewhere.lock", mark); }},
    };
    for (const auto& [what, place] : obstacles) {
        fs::remove_all(mark);
        place();
        app().actions.push_back(Action::ApplyUpdate{});
        app().apply_actions();
        EXPECT_TRUE(recorded.steps.empty()) << what << ": the new copy was started";
        EXPECT_FALSE(platform::ending_mark_held()) << what;
        EXPECT_FALSE(app().ui.close_requested) << what;
        EXPECT_TRUE(app().update_state.update_offer) << what << ": the update no longer waits";
        ASSERT_TRUE(app().ui.toast) << what;
        EXPECT_TRUE(app().ui.toast->is_error) << what;
        EXPECT_NE(app().ui.toast->text.find(kNoEndingMarkText), std::string::npos) << what << ": " << app().ui.toast->text;
        EXPECT_NE(app().ui.toast->text.find("끝나는 중이라는 표시를 하지 못했어요"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace pomi
