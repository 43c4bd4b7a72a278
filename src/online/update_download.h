#pragma once
// A downloaded update written to a temporary file while it arrives and is
// hashed, so a large file is never held in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/src/result.h"
#include "online/https_client.h"
#include "online/signature.h"
#include "platform/new_file.h"

namespace pomi {

// The name the temporary file is made from, in the data folder: outside the
// folder `update`, so a file that fails its checks never appears there. The
// file is ".update-download.XXXXXX.part", made new (never through a link).
inline constexpr const char* kDownloadTempName = "update-download";

// Whether `file_name` is the temporary file of a download.
bool is_download_temporary(const std::filesystem::path& file_name);

class UpdateDownload {
public:
    // The temporary file is created in `folder` by `fetch` (after removing
    // what a download cut off earlier left) and removed when the object ends
    // unless `keep_as` moved it.
    explicit UpdateDownload(std::filesystem::path folder);
    UpdateDownload(const UpdateDownload&) = delete;
    UpdateDownload& operator=(const UpdateDownload&) = delete;

    // GETs `url` into the temporary file, at most `limit` bytes. Fails with
    // the texts of the update check: "받기 실패: …" for a refused request, a
    // too-large text, "저장 실패: …" when the file cannot be written, else the
    // client's description of the cut-off transfer.
    Status fetch(HttpsClient& client, const std::string& url, std::size_t limit);

    const std::string& sha256() const { return sha256_; }
    std::uintmax_t size() const { return size_; }

    // Flushes the file to disk and renames it to `target` (replacing a file of that name).
    Status keep_as(const std::filesystem::path& target);

private:
    std::filesystem::path folder_;
    std::optional<platform::NewFile> file_;
    Sha256Stream digest_;
    std::string sha256_;
    std::uintmax_t size_ = 0;
};

}  // namespace pomi
