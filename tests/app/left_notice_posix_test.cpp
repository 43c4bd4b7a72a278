// What an ending copy still had to say while an update's new copy waits for
// it: left in the data folder instead of a box in front of the new copy, and
// shown by the next copy in its banner line, once.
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
    // Handing over: nothing for a box here; the next copy takes the text once.
    EXPECT_EQ(hand_end_text_to_new_copy(kLeft, true, dir.path()), std::nullopt);
    EXPECT_EQ(take_left_notice(dir.path()), kLeft);
    EXPECT_FALSE(fs::exists(dir.path() / kLeftNoticeName));
    EXPECT_EQ(take_left_notice(dir.path()), std::nullopt);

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
    EXPECT_EQ(take_left_notice(dir.path()), std::nullopt);  // never waits on the pipe
    EXPECT_TRUE(fs::exists(fs::symlink_status(name)));
    fs::remove(name);
    fs::create_symlink(elsewhere, name);
    EXPECT_EQ(take_left_notice(dir.path()), std::nullopt);
    EXPECT_TRUE(fs::exists(elsewhere));
}

class LeftNoticeShown : public test::AppFixture {};

TEST_F(LeftNoticeShown, TheNextCopyShowsItInTheBannerBeforeWhatTheBannerSays) {
    show_left_notice(app(), kLeft);
    EXPECT_EQ(app().ui.banner, "입차는 됐어요. 입차표 인쇄 실패: 프린터가 대답하지 않아요 · 인쇄나 백업이 10초 안에 끝나지 않아 그대로 닫았어요.");
    app().ui.banner = "PC 시계가 뒤로 갔어요";
    show_left_notice(app(), "영수증이 안 나왔으면 다시 인쇄해 주세요.");
    EXPECT_EQ(app().ui.banner, "영수증이 안 나왔으면 다시 인쇄해 주세요. · PC 시계가 뒤로 갔어요");
}

}  // namespace
}  // namespace pomi
