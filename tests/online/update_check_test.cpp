/*
 * Tests check_for_update against a fixture whose manifest and file handlers are built from a
 * mutex-guarded Published record, so each case edits only the fields it needs. The manifest lists
 * version, file, sha256 and notes, plus an update-key signature over the product id, version and
 * digest joined by newlines. The listed and signed digests can be set apart to make either
 * disagree with the bytes. The file handler sends the bytes whole, chunked without a length, or
 * cut off half way. The tests cover version comparison, download and replacement of the kept file,
 * that failures leave nothing behind, size and depth limits, time limits, and links at the
 * download names.
 */
#include "online/update_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "online/signature.h"
#include "online/update_download.h"
#include "online/update_verify.h"
#include "tests/online/online_fixture.h"
#include "tests/support/file_mode.h"
#include "tests/support/file_text.h"

namespace pomi {
namespace {

namespace fs = std::filesystem;

// The file handler answers only this path; every file name the newer-version test lists must lead
// here for the download to succeed.
constexpr const char* kFilePath = "/parking/PomiParking.exe";

using testing::read_file;

// Looks only at the folder's direct entries, and uses is_download_temporary to spot leftover
// partial downloads.
bool has_download_temporary(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (is_download_temporary(entry.path().filename())) return true;
    return false;
}

// What the server publishes; each test changes what it needs.
struct Published {
    std::string version = "0.3.0";
    std::string file = "PomiParking.exe";
    std::string bytes = "#!/bin/sh\necho new\n";
    std::string sha256;        // empty: the digest of `bytes`
    std::string signed_sha;    // empty: the lower-case digest
    std::string notes = "더 빨라졌어요";
    int list_status = 200;
    int file_status = 200;
    bool cut_file = false;     // the file's connection closes half way
    bool chunked_file = false; // the file comes without an announced length
    std::string list_body;     // not empty: the list's whole answer
};

class UpdateCheck : public ::testing::Test {
protected:
    UpdateCheck() {
        // Built again on each request under the mutex, so a test's changes made under the same
        // mutex are seen by the next check.
        server.http().Get(std::string(UPDATE_MANIFEST_PATH), [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const std::string sha = published.sha256.empty() ? sha256_hex(published.bytes) : published.sha256;
            const std::string signed_sha = published.signed_sha.empty() ? sha256_hex(published.bytes) : published.signed_sha;
            // The signature covers signed_sha while the manifest lists sha, so a test can make the
            // listed digest, the signature or both disagree with the bytes.
            const std::string message = "PomiParking-test\n" + published.version + "\n" + signed_sha;
            res.status = published.list_status;
            if (!published.list_body.empty()) {
                res.set_content(published.list_body, "application/json");
                return;
            }
            res.set_content(nlohmann::json{{"version", published.version}, {"file", published.file}, {"sha256", sha},
                                           {"sig", test::base64(keys.update.sign(message))}, {"notes", published.notes}}
                                .dump(),
                            "application/json");
        });
        server.http().Get(kFilePath, [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.status = published.file_status;
            if (published.chunked_file) {
                // Writes all bytes in one chunk and ends; with no Content-Length, the client must
                // enforce the size limit while it reads.
                res.set_chunked_content_provider("application/octet-stream",
                                                 [bytes = published.bytes](size_t, httplib::DataSink& sink) {
                                                     sink.write(bytes.data(), bytes.size());
                                                     sink.done();
                                                     return true;
                                                 });
                return;
            }
            if (!published.cut_file) {
                res.set_content(published.bytes, "application/octet-stream");
                return;
            }
            // Announces the full length but writes half and returns false, ending the body short;
            // the default 19 bytes are announced and 9 are sent.
            const std::string half = published.bytes.substr(0, published.bytes.size() / 2);
            res.set_content_provider(published.bytes.size(), "application/octet-stream",
                                     [half](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(half.data(), half.size());
                                         return false;
                                     });
        });
    }
    // Every check uses the same data folder, so files one check leaves are seen by the next.
    UpdateCheckResult check() { return check_for_update(config, data.path()); }
    fs::path update_folder() const { return data.path() / "update"; }

    test::TestServer server;
    test::TestKeys keys;
    // Uses server and keys, which are declared above it and so are built first.
    OnlineConfig config = test_config(server, keys);
    test::TempDir data;
    std::mutex mutex;
    Published published;
};

TEST_F(UpdateCheck, NotNewerIsUpToDateAfterOneRequest) {
    // Each of these versions must count as not newer, including "v9.0", so text that is not plain
    // dotted numbers is never taken as an update.
    for (const char* version : {"0.2.0", "0.1.99", "0.2", "v9.0"}) {
        published.version = version;
        EXPECT_EQ(check(), UpdateCheckResult(UpdateUpToDate{})) << version;
    }
    // One manifest request per check and no file request at all.
    EXPECT_EQ(server.hits(std::string(UPDATE_MANIFEST_PATH)), 4);
    EXPECT_EQ(server.hits(kFilePath), 0);
    // The update folder is made only when something is downloaded.
    EXPECT_FALSE(fs::exists(update_folder()));
}

TEST_F(UpdateCheck, NewerVersionIsDownloadedVerifiedAndKept) {
    for (const std::string& file : {std::string("PomiParking.exe"), std::string("//PomiParking.exe"),
                                    server.origin() + kFilePath}) {
        published.file = file;
        // The kept file is named after the version inside the update folder, and the offer carries
        // the digest and size of the bytes.
        const UpdateOffer expected{"0.3.0", "더 빨라졌어요", update_folder() / "PomiParking-0.3.0.exe",
                                   sha256_hex(published.bytes), published.bytes.size()};
        EXPECT_EQ(check(), UpdateCheckResult(UpdateDownloaded{expected})) << file;
        EXPECT_EQ(read_file(expected.path), published.bytes);
        // One entry after each of three downloads of the same version, so the file is replaced,
        // not joined by another.
        EXPECT_EQ(std::distance(fs::directory_iterator(update_folder()), fs::directory_iterator()), 1);
        EXPECT_FALSE(has_download_temporary(data.path()));
    }
    // A later build of the same version, listed with a capital-letter digest, replaces the file.
    published.bytes += "# second build\n";
    published.sha256 = sha256_hex(published.bytes);
    // The listed digest becomes upper-case while the signature still covers the lower-case one,
    // and the download must still succeed.
    for (char& c : published.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(std::holds_alternative<UpdateDownloaded>(check()));
    EXPECT_EQ(read_file(update_folder() / "PomiParking-0.3.0.exe"), published.bytes);
}

TEST_F(UpdateCheck, NothingIsKeptUnlessTheWholeFileVerifies) {
    // Rebuilds the defaults, so each case starts from an unchanged record.
    const auto fresh = [] { return Published{}; };
    // The digest-mismatch case keeps the listed and signed digests equal so that only the bytes
    // disagree; the signature-mismatch case changes only the signed digest.
    const struct {
        const char* what;
        std::function<void(Published&)> change;
        std::string error;  // the whole text, or its start when it ends with ": "
    } cases[] = {
        {"digest mismatch", [](Published& p) { p.sha256 = sha256_hex("other"); p.signed_sha = p.sha256; },
         kDigestMismatchText},
        {"signature mismatch", [](Published& p) { p.signed_sha = sha256_hex("other"); }, signature_mismatch_message},
        {"version with a path", [](Published& p) { p.version = "0.3.0/../../../evil"; }, "목록 형식 오류: "},
        {"version with a backslash", [](Published& p) { p.version = "0.3.0\\evil"; }, "목록 형식 오류: "},
        {"download cut off", [](Published& p) { p.cut_file = true; }, ""},
        {"download refused", [](Published& p) { p.file_status = 404; }, "받기 실패: HTTP 404"},
        {"list refused", [](Published& p) { p.list_status = 500; }, "연결 안 됨: HTTP 500"},
        {"plain http download", [&](Published& p) { p.file = "http://127.0.0.1:1/x.exe"; }, "받기 실패: "},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            published = fresh();
            c.change(published);
        }
        const UpdateCheckResult result = check();
        ASSERT_TRUE(std::holds_alternative<UpdateFailed>(result)) << c.what;
        const std::string& error = std::get<UpdateFailed>(result).error;
        // An expectation that ends in ": " or is empty fixes only the start, and some detail must
        // follow it; an empty one accepts any non-empty error.
        if (c.error.ends_with(": ") || c.error.empty())
            EXPECT_TRUE(error.starts_with(c.error) && error.size() > c.error.size()) << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.error) << c.what;
        // After any failure, neither the update folder nor a temporary file may remain.
        EXPECT_FALSE(fs::exists(update_folder())) << c.what;
        EXPECT_FALSE(has_download_temporary(data.path())) << c.what;
    }
}

// Links placed at the names the download is written to (the temporary name of
// earlier versions, the kept file's) are replaced or left, never written through;
// what the check makes is the owner's alone whatever the umask.
TEST_F(UpdateCheck, LinksAtTheDownloadsNamesAreNeverWrittenThrough) {
    // With umask 0, any permission the code does not restrict itself shows up in the mode checks
    // below.
    test::ScopedUmask umask(0000);
    test::TempDir outside;
    const fs::path victim = outside.path() / "victim.txt";
    std::ofstream(victim) << "kept";
    const fs::path old_temporary = data.path() / ".update-download.part";
    const fs::path kept = update_folder() / "PomiParking-0.3.0.exe";
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        // Each pass starts with no update folder and no old temporary file.
        fs::remove_all(update_folder());
        fs::remove(old_temporary);
        const auto link = [&](const fs::path& at) {
            if (hard) fs::create_hard_link(victim, at);
            else fs::create_symlink(victim, at);
        };
        link(old_temporary);
        {
            std::lock_guard lock(mutex);
            published = Published{};
            published.signed_sha = sha256_hex("other");
        }
        // A failed check with a link at the old temporary name leaves the victim's text as it was.
        EXPECT_EQ(check(), UpdateCheckResult(UpdateFailed{signature_mismatch_message}));
        EXPECT_EQ(read_file(victim), "kept");

        {
            std::lock_guard lock(mutex);
            published = Published{};
        }
        fs::create_directory(update_folder());
        link(kept);
        // A successful download over a link at the kept name leaves a regular file of its own
        // there.
        ASSERT_TRUE(std::holds_alternative<UpdateDownloaded>(check()));
        EXPECT_EQ(read_file(victim), "kept");
        EXPECT_EQ(read_file(kept), published.bytes);
        EXPECT_FALSE(fs::is_symlink(kept));
        // A single link means the kept file no longer shares the victim's inode.
        EXPECT_EQ(test::links_of(kept), 1u);
        EXPECT_EQ(test::mode_of(kept), 0600);
        EXPECT_FALSE(has_download_temporary(data.path()));
    }
    EXPECT_EQ(test::links_of(victim), 2u);  // the link left at the old name only
    fs::remove_all(update_folder());
    ASSERT_TRUE(std::holds_alternative<UpdateDownloaded>(check()));
    // Removing the folder first makes the check create it, so its mode is set by the code even
    // under umask 0.
    EXPECT_EQ(test::mode_of(update_folder()), 0700);
}

TEST_F(UpdateCheck, AnswersAreReadOnlyUpToTheirLimits) {
    // A 64-byte limit, so both oversized files exceed it by one byte and the last case sits
    // exactly on it.
    config.update_file_limit = 64;
    const std::string twenty_megabytes_of_brackets(20 * 1024 * 1024, '[');
    // 100 levels deep in only 200 bytes, so depth and not size is what fails.
    const std::string deeply_nested = std::string(100, '[') + std::string(100, ']');
    const struct {
        const char* what;
        std::function<void(Published&)> change;
        std::string error;
    } cases[] = {
        {"list of 20 MB", [&](Published& p) { p.list_body = twenty_megabytes_of_brackets; },
         "목록 형식 오류: 답이 너무 커요(1MB 넘음)"},
        {"list nested too deep", [&](Published& p) { p.list_body = deeply_nested; },
         "목록 형식 오류: JSON이 너무 깊게 겹쳐 있어요(32단계 넘음)"},
        {"file above the limit", [](Published& p) { p.bytes = std::string(65, 'x'); },
         "받은 파일이 너무 커요(64바이트 넘음) — 설치 안 함"},
        {"file above the limit, length not announced",
         [](Published& p) {
             p.bytes = std::string(65, 'x');
             p.chunked_file = true;
         },
         "받은 파일이 너무 커요(64바이트 넘음) — 설치 안 함"},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            published = Published{};
            c.change(published);
        }
        EXPECT_EQ(check(), UpdateCheckResult(UpdateFailed{c.error})) << c.what;
        EXPECT_FALSE(fs::exists(update_folder())) << c.what;
        EXPECT_FALSE(has_download_temporary(data.path())) << c.what;
    }
    {
        std::lock_guard lock(mutex);
        published = Published{};
        published.bytes = std::string(64, 'x');  // exactly the limit
        published.chunked_file = true;
    }
    // A file exactly at the limit is kept even when its length is not announced.
    ASSERT_TRUE(std::holds_alternative<UpdateDownloaded>(check()));
    EXPECT_EQ(read_file(update_folder() / "PomiParking-0.3.0.exe"), std::string(64, 'x'));
}

TEST_F(UpdateCheck, ListThatNeverComesEndsAtTheLimit) {
    test::TestServer silent;
    // The handler parks in hold until silent is destroyed, so only the 800 ms update limit can end
    // the request.
    silent.http().Get(std::string(UPDATE_MANIFEST_PATH),
                      [&](const httplib::Request&, httplib::Response&) { silent.hold(); });
    OnlineConfig config = test_config(silent, keys);
    config.update_timeout = std::chrono::milliseconds(800);
    const UpdateCheckResult result = check_for_update(config, data.path());
    ASSERT_TRUE(std::holds_alternative<UpdateFailed>(result));
    EXPECT_TRUE(std::get<UpdateFailed>(result).error.starts_with("연결 안 됨: ")) << std::get<UpdateFailed>(result).error;
}

// A list or a file cut off by the time limit or a closed connection is a
// failed request said in Korean (curl's words only in brackets), never a list
// "in a wrong format".
TEST_F(UpdateCheck, CutOffAnswersAreSaidInKorean) {
    const std::string timed_out = "제시간에 답이 오지 않았어요. 인터넷 연결을 확인하고 잠시 뒤 다시 해 주세요. (";
    const std::string closed = "연결이 중간에 끊겼어요. 인터넷 연결을 확인하고 잠시 뒤 다시 해 주세요. (";
    const struct {
        const char* what;
        bool stall;  // the list's body stops half way and the connection stays open
        std::string starts;
    } cases[] = {
        {"list stalls half way", true, "연결 안 됨: " + timed_out},
        {"list closed half way", false, "연결 안 됨: " + closed},
    };
    for (const auto& c : cases) {
        test::TestServer cut;
        cut.http().Get(std::string(UPDATE_MANIFEST_PATH), [&](const httplib::Request&, httplib::Response& res) {
            // Announces more bytes than the 10 it writes; returning false ends the connection, or
            // when stalling, hold keeps it open until the client's time limit ends the request.
            res.set_content_provider(4936 + 10, "application/json", [&, stall = c.stall](size_t, size_t, httplib::DataSink& sink) {
                sink.write("{\"version\":", 10);
                if (stall) cut.hold();
                return false;
            });
        });
        OnlineConfig cut_config = test_config(cut, keys);
        cut_config.update_timeout = std::chrono::milliseconds(800);
        const UpdateCheckResult result = check_for_update(cut_config, data.path());
        ASSERT_TRUE(std::holds_alternative<UpdateFailed>(result)) << c.what;
        const std::string& error = std::get<UpdateFailed>(result).error;
        // Only the start and the closing bracket are fixed, since the bracketed detail varies.
        EXPECT_TRUE(error.starts_with(c.starts) && error.ends_with(")")) << c.what << ": " << error;
    }

    // A cut-off file's error starts directly with the closed-connection text, with no prefix
    // before it.
    published.cut_file = true;
    const UpdateCheckResult result = check();
    ASSERT_TRUE(std::holds_alternative<UpdateFailed>(result));
    EXPECT_TRUE(std::get<UpdateFailed>(result).error.starts_with(closed)) << std::get<UpdateFailed>(result).error;
}

}  // namespace
}  // namespace pomi
