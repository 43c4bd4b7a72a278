// What an ending copy still had to say while an update's new copy waits for
// it: left in the data folder instead of a box in front of the new copy, and
// shown by the next copy in its banner line until the attendant closed it.
#include "app/left_notice.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/app_fixture.h"
#include "tests/support/temp_dir.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

const std::string kLeft = "입차는 됐어요. 입차표 인쇄 실패: 프린터가 대답하지 않아요\n인쇄나 백업이 10초 안에 끝나지 않아 그대로 닫았어요.";

TEST(LeftNotice, WhileTheNewCopyWaitsTheTextGoesToItNotIntoABox) {
    test::TempDir dir;
    // Handing over: nothing for a box here; the next copy reads the text, and
    // it stays until the attendant closed it.
    EXPECT_EQ(hand_end_text_to_new_copy(kLeft, true, dir.path()), std::nullopt);
    EXPECT_EQ(read_left_notice(dir.path()), kLeft);
    EXPECT_EQ(read_left_notice(dir.path()), kLeft);

    // A copy that ends again before that leaves its own text after it.
    EXPECT_EQ(hand_end_text_to_new_copy("3377(티켓 12) 출차는 저장했어요. 영수증 인쇄 실패: 용지 없음", true, dir.path()),
              std::nullopt);
    EXPECT_EQ(read_left_notice(dir.path()), kLeft + "\n3377(티켓 12) 출차는 저장했어요. 영수증 인쇄 실패: 용지 없음");
    // One that would take the file past what is read of it gives way to the new text.
    EXPECT_EQ(hand_end_text_to_new_copy(std::string(64 * 1024 - 10, 'x'), true, dir.path()), std::nullopt);
    EXPECT_EQ(read_left_notice(dir.path()), std::string(64 * 1024 - 10, 'x'));
    fs::remove(dir.path() / kLeftNoticeName);

    // An ordinary end shows its box and leaves nothing; nothing left shows nothing.
    EXPECT_EQ(hand_end_text_to_new_copy(kLeft, false, dir.path()), kLeft);
    EXPECT_EQ(hand_end_text_to_new_copy(std::nullopt, true, dir.path()), std::nullopt);
    EXPECT_FALSE(fs::exists(dir.path() / kLeftNoticeName));

    // Where the text cannot be left, it is shown here rather than lost.
    EXPECT_EQ(hand_end_text_to_new_copy(kLeft, true, dir.path() / "missing"), kLeft);
}

TEST(LeftNotice, WhatIsNoPlainFileAtItsNameIsNeitherReadNorRemoved) {
    test::TempDir dir;
    const fs::path name = dir.path() / kLeftNoticeName;
    const fs::path elsewhere = dir.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "남의 파일";
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    EXPECT_EQ(read_left_notice(dir.path()), std::nullopt);  // never waits on the pipe
    EXPECT_TRUE(fs::exists(fs::symlink_status(name)));
    fs::remove(name);
    fs::create_symlink(elsewhere, name);
    EXPECT_EQ(read_left_notice(dir.path()), std::nullopt);
    EXPECT_TRUE(fs::exists(elsewhere));
}

class LeftNoticeShown : public test::AppFixture {};

// The notice stands beside the banner, which keeps all it says, and goes
// from the screen and the data folder once the attendant closed it.
TEST_F(LeftNoticeShown, TheNextCopyShowsItBesideTheBannerUntilItIsClosed) {
    const fs::path file = store().data_dir() / kLeftNoticeName;
    ASSERT_TRUE(leave_notice(store().data_dir(), kLeft));
    app().ui.banner = "PC 시계가 뒤로 갔어요";
    show_left_notice(app());
    ASSERT_TRUE(app().ui.notice);
    EXPECT_EQ(app().ui.notice->text(), kLeft);
    EXPECT_EQ(app().ui.banner, "PC 시계가 뒤로 갔어요");
    EXPECT_TRUE(fs::exists(file));

    app().actions.push_back(Action::DismissBanner{});
    app().apply_actions();
    EXPECT_TRUE(app().ui.notice);
    EXPECT_TRUE(fs::exists(file));
    app().actions.push_back(Action::DismissNotice{});
    app().apply_actions();
    EXPECT_FALSE(app().ui.notice);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace pomi
