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
        const std::string text = error_text(error);
        EXPECT_FALSE(text.empty()) << error.value();
        EXPECT_TRUE(is_utf8(text)) << error.value() << ": " << text;
    }
}

}  // namespace
}  // namespace pomi::platform
