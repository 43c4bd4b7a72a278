#pragma once
// Answers of the online services as the rest of the program receives them:
// the master login and the update check each answer with one of these.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace pomi {

// A downloaded and verified new version waiting to be applied.
struct UpdateOffer {
    std::string version;
    std::string notes;
    std::filesystem::path path;
    // What the verified file was: checked again right before it is installed.
    std::string sha256;  // lower-case hexadecimal digits
    std::uintmax_t size = 0;

    bool operator==(const UpdateOffer&) const = default;
};

// The master login's answer: success (with whether the master password is
// still the initial one) or a Korean error text.
struct LoginResult {
    bool ok = false;
    bool initial = false;
    std::string error;

    static LoginResult success(bool initial) { return {true, initial, {}}; }
    static LoginResult failure(std::string text) { return {false, false, std::move(text)}; }

    bool operator==(const LoginResult&) const = default;
};

// The update check's answer: a new version fetched and verified, already the
// newest, or a Korean error text.
struct UpdateDownloaded {
    UpdateOffer offer;
    bool operator==(const UpdateDownloaded&) const = default;
};
struct UpdateUpToDate {
    bool operator==(const UpdateUpToDate&) const = default;
};
struct UpdateFailed {
    std::string error;
    bool operator==(const UpdateFailed&) const = default;
};
using UpdateCheckResult = std::variant<UpdateDownloaded, UpdateUpToDate, UpdateFailed>;

}  // namespace pomi
