// Reading the update list: the version rule, the list's members and where the
// file is fetched from.
#include <gtest/gtest.h>

#include "online/manifest.h"
#include "online/update_check.h"
#include "online/version.h"

namespace pomi {
namespace {

// Worked cases: "0.10.0" beats "0.9.9" because 10 > 9; "1.0.0" beats "1.0" by having more parts;
// "0.2" loses to "0.2.0". "0.3." splits into 0, 3 and an empty part, so it is longer than "0.3".
// Blanks and a leading '+' are accepted, while "v1.0", "0.3-beta", "" and a number too large for
// 64 bits are never newer. 18446744073709551615, the largest uint64_t, still parses.
TEST(Version, NewerByTheFirstDifferingNumberThenByLength) {
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"0.10.0", "0.9.9", true}, {"1.0.0", "1.0", true},    {"0.2.0.0", "0.2.0", true},
        {"0.2.0", "0.2.0", false}, {"0.1.99", "0.2.0", false}, {"0.2", "0.2.0", false},
        {"v1.0", "0.2.0", false},  {" 0.3 ", "0.2.0", true},   {"+0.3", "0.2.0", true},
        {"0.3.", "0.3", true},     {"", "0.2.0", false},       {"0.99999999999999999999", "0.2.0", false},
        {"0.18446744073709551615", "0.2.0", true}, {"0.3-beta", "0.2.0", false}, {"0.2.1", "0.10", false},
    };
    for (const auto& c : cases) EXPECT_EQ(version_is_newer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
    // Empty parts read as 0 and blanks around a number are ignored: "1..+2. 3 " gives 1, 0, 2, 3.
    EXPECT_EQ(parse_version("1..+2. 3 "), (std::vector<std::uint64_t>{1, 0, 2, 3}));
}

TEST(ManifestReader, TakesTextMembersOnceAndRefusesUnsafeVersions) {
    const std::string base = R"("file":"f","sha256":"ab","sig":"cw==")";
    const auto list = [&](std::string version, std::string rest = "") {
        // Puts version first, so each case varies only the version text and the members appended
        // after base.
        return "{\"version\":" + version + "," + base + rest + "}";
    };
    // notes is read and the unknown member other is ignored.
    const Manifest read = *read_manifest(list("\"0.3.0\"", R"(,"notes":"고침","other":1)")).manifest;
    EXPECT_EQ(read, (Manifest{"0.3.0", "f", "ab", "cw==", "고침"}));
    EXPECT_EQ(read_manifest(list("\"0.3.0\"")).manifest->notes, "");
    // An unknown member may repeat, while a repeated known member such as file is refused, as
    // below.
    EXPECT_TRUE(read_manifest(list("\"0.3.0\"", R"(,"other":1,"other":2)")).manifest);

    // Version strings that could form a path, such as slashes, "..", a backslash, a NUL or a line
    // feed, are refused along with wrong types, missing members and broken JSON.
    const struct {
        std::string text;
        const char* error;  // the start of the description
    } refused[] = {
        {R"({"version":"0.1.0","file":"f","sha256":"ab"})", "sig 항목이 없어요"},
        {list("\"0.3.0\"", R"(,"notes":null)"), "notes 항목이 글자가 아니에요"},
        {list("3"), "version 항목이 글자가 아니에요"},
        {list("\"0.3.0\"", R"(,"file":"g")"), "file 항목이 두 번 있어요"},
        {list("\"0.3.0/../../x\""), "version에 파일 이름으로"},
        {list("\"..\""), "version에 파일 이름으로"},
        {list("\"0.3.0\\\\x\""), "version에 파일 이름으로"},
        {list("\"0.3.0\\u0000\""), "version에 파일 이름으로"},
        {list("\"0.3\\n\""), "version에 파일 이름으로"},
        {"[]", "JSON 객체가 아니에요"},
        {list("\"0.3.0\"") + "}", "syntax error"},
        {"", "syntax error"},
    };
    for (const auto& c : refused) {
        const ManifestRead r = read_manifest(c.text);
        EXPECT_FALSE(r.manifest) << c.text;
        // Only containment of the expected text is checked, since messages may carry more detail
        // after it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " gave " << r.error;
    }
}

TEST(DownloadUrl, RelativeNamesResolveInTheListsFolder) {
    const std::string list = "https://h.example/parking/latest.json";
    const struct {
        const char* file;
        const char* url;
    } cases[] = {
        {"PomiParking.exe", "https://h.example/parking/PomiParking.exe"},
        {"///PomiParking.exe", "https://h.example/parking/PomiParking.exe"},
        {"sub/x.exe", "https://h.example/parking/sub/x.exe"},
        {"https://cdn.example/x.exe", "https://cdn.example/x.exe"},
        {"HTTPS://cdn.example/x.exe", "https://h.example/parking/HTTPS://cdn.example/x.exe"},
        {"http", "http"},
        {"htt", "https://h.example/parking/htt"},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_download_url(list, c.file), c.url) << c.file;
}

}  // namespace
}  // namespace pomi
