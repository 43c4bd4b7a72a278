#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/src/text.h"
#include "tests/support/temp_dir.h"

namespace pomi::platform {
namespace {

namespace fs = std::filesystem;

bool is_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (next_code_point(text, pos) == U'\uFFFD') return false;
    return true;
}

// The system's texts for errors reach the screen as UTF-8 whatever the code
// page: on a Korean Windows the C++ library gives Windows' own texts in CP949.
TEST(ErrorText, SystemTextsAreUtf8) {
    test::TempDir dir;
    std::error_code linked;  // a code of the system itself on Windows
    fs::create_hard_link(dir.path() / "nothing", dir.path() / "link", linked);
    ASSERT_TRUE(linked);
    for (const std::error_code& error :
         {linked, std::error_code(2, std::system_category()), std::make_error_code(std::errc::permission_denied)}) {
        const std::string text = error_text(error).text();
        EXPECT_FALSE(text.empty()) << error.value();
        EXPECT_TRUE(is_utf8(text)) << error.value() << ": " << text;
    }
}

// Every kind of failure that happens reads in Korean and says what to do;
// the system's words follow in brackets for support.
TEST(ErrorText, KindsOfFailureAreSaidInKoreanWithTheSystemsWords) {
    const struct {
        std::errc error;
        ErrorKind kind;
        std::string_view starts;
    } cases[] = {
        {std::errc::permission_denied, ErrorKind::NoPermission, "이 계정에는 권한이 없어요."},
        {std::errc::read_only_file_system, ErrorKind::ReadOnly, "읽기 전용이라 쓸 수 없어요."},
        {std::errc::device_or_resource_busy, ErrorKind::InUse, "다른 프로그램이 파일을 쓰고 있어요."},
        {std::errc::no_space_on_device, ErrorKind::DiskFull, "디스크가 꽉 찼어요."},
        {std::errc::no_such_file_or_directory, ErrorKind::NotFound, "파일이나 폴더가 없어요."},
        {std::errc::not_a_directory, ErrorKind::NotAFolder, "폴더가 있어야 할 자리에 파일이 있어요."},
        {std::errc::executable_format_error, ErrorKind::NotAProgram, "이 컴퓨터에서 실행할 수 없는 파일이에요."},
        {std::errc::timed_out, ErrorKind::TimedOut, "제시간에 답이 오지 않았어요."},
        {std::errc::connection_reset, ErrorKind::ConnectionClosed, "연결이 중간에 끊겼어요."},
        {std::errc::connection_refused, ErrorKind::NoConnection, "서버에 연결하지 못했어요."},
    };
    for (const auto& c : cases) {
        const std::error_code error = std::make_error_code(c.error);
        EXPECT_EQ(error_kind(error), c.kind) << error.message();
        const std::string text = error_text(error).text();
        EXPECT_TRUE(text.starts_with(c.starts)) << text;
        EXPECT_TRUE(text.ends_with(" (" + system_error_words(error) + ")")) << text;
        EXPECT_FALSE(system_error_words(error).empty());
    }
    // A failure of no known kind is the system's words alone.
    const std::error_code other = std::make_error_code(std::errc::invalid_argument);
    EXPECT_EQ(error_kind(other), ErrorKind::Other);
    EXPECT_EQ(error_text(other).text(), system_error_words(other));
    EXPECT_EQ(described_error(ErrorKind::DiskFull, "").text(), error_kind_text(ErrorKind::DiskFull));
}

#ifdef _WIN32
// Windows' own codes have their kinds, and their texts never show an insert
// ("잘못된 %1 EXE 형식." on a Korean Windows).
TEST(ErrorText, WindowsCodesHaveKindsAndNoInserts) {
    const struct {
        int code;
        ErrorKind kind;
    } cases[] = {{5, ErrorKind::NoPermission},   {19, ErrorKind::ReadOnly}, {32, ErrorKind::InUse},
                 {112, ErrorKind::DiskFull},     {2, ErrorKind::NotFound},  {3, ErrorKind::NotFound},
                 {193, ErrorKind::NotAProgram},  {267, ErrorKind::NotAFolder}, {87, ErrorKind::Other}};
    for (const auto& c : cases) {
        const std::error_code error(c.code, std::system_category());
        EXPECT_EQ(error_kind(error), c.kind) << c.code;
        EXPECT_EQ(error_text(error).text().find('%'), std::string::npos) << error_text(error).text();
    }
}
#endif

}  // namespace
}  // namespace pomi::platform
