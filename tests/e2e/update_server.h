#pragma once
// The update server of the end-to-end update runs: the online tests' HTTPS
// server offering one new version, signed for the test build's product.
#include <atomic>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "online/signature.h"
#include "tests/e2e/e2e_harness.h"
#include "online/update_check.h"
#include "tests/online/online_fixture.h"

namespace pomi::e2e {

// The offered version and where its file is served.
inline constexpr const char* kOfferedVersion = "0.3.0";
inline constexpr const char* kOfferedFilePath = "/parking/PomiParking-0.3.0.exe";

// Offers `bytes` as version 0.3.0 in the first update list only: the updated
// program, which runs the same script, then finds itself up to date.
class UpdateServer {
public:
    explicit UpdateServer(std::string bytes) : bytes_(std::move(bytes)) {
        const std::string sha = sha256_hex(bytes_);
        const std::string message = std::string(POMI_PRODUCT_ID) + "\n" + kOfferedVersion + "\n" + sha;
        offer_ = nlohmann::json{{"version", kOfferedVersion}, {"file", "PomiParking-0.3.0.exe"}, {"sha256", sha},
                                {"sig", test::base64(keys.update.sign(message))}, {"notes", "시험 판"}}
                     .dump();
        server.http().Get(std::string(UPDATE_MANIFEST_PATH), [this](const httplib::Request&, httplib::Response& res) {
            if (lists_++ == 0) {
                res.set_content(offer_, "application/json");
            } else {
                res.set_content(R"({"version":"0.2.0","file":"x","sha256":"00","sig":"AA=="})", "application/json");
            }
        });
        server.http().Get(kOfferedFilePath, [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes_, "application/octet-stream");
        });
    }

    std::map<std::string, std::string> environment() const { return test::test_build_environment(server, keys); }
    int lists() const { return server.hits(std::string(UPDATE_MANIFEST_PATH)); }
    int downloads() const { return server.hits(kOfferedFilePath); }

    test::TestKeys keys;
    test::TestServer server;

private:
    std::string bytes_;
    std::string offer_;
    std::atomic<int> lists_{0};
};

// A script that checks for updates, waits for the answer (the offer
// downloaded), applies it, then `rest`. A success closes the window, and the
// new program runs the same script: its check finds nothing to apply, so
// `rest` runs there, or in the old one when applying failed.
inline std::string update_script(const std::string& rest) {
    return "updatecheck|waitfor:updatechecked|applyupdate|" + rest;
}

// Whether the data folder's backups hold a time-stamped copy of the database,
// as applying an update makes first.
inline bool has_stamped_backup(const std::filesystem::path& data) {
    static const std::regex stamped_name(R"(pomi-parking-\d{8}-\d{6}\.db)");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data / "backup", ec))
        if (std::regex_match(entry.path().filename().string(), stamped_name)) return true;
    return false;
}

// The audit rows of applied updates: who, what, car, before, after, reason.
inline std::vector<std::vector<std::string>> update_audit_rows(const std::filesystem::path& database) {
    return query(database, "SELECT who, what, park_id, before, after, reason FROM audit WHERE what='업데이트'");
}
inline const std::vector<std::vector<std::string>> kOneUpdateRow{{"자동", "업데이트", "", "0.2.0", "0.3.0", ""}};

}  // namespace pomi::e2e
