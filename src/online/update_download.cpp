/*
 * Streams an update straight into a platform NewFile while feeding each piece to a Sha256Stream
 * and counting its size, so the file, digest and length that fetch leaves always agree. keep_as
 * expects a successful fetch first and refuses when no file was made.
 */
#include "online/update_download.h"

#include "platform/utf8_path.h"

namespace pomi {

bool is_download_temporary(const std::filesystem::path& file_name) {
    return platform::is_new_file_temporary(platform::path_text(file_name), kDownloadTempName);
}

UpdateDownload::UpdateDownload(std::filesystem::path folder) : folder_(std::move(folder)) {}

Status UpdateDownload::fetch(HttpsClient& client, const std::string& url, std::size_t limit) {
    Result<platform::NewFile> made = platform::NewFile::create(folder_, kDownloadTempName);
    if (!made) return fail(made.error().wrapped("저장 실패: "));
    file_.emplace(std::move(*made));
    std::string write_error;
    const HttpOutcome file = client.get_to(url, limit, [&](std::string_view piece) {
        digest_.add(piece);
        size_ += piece.size();
        if (Status wrote = file_->write(piece); !wrote) write_error = wrote.error().text();
        // The callback returns false once a write has failed; the text is kept so that it can be
        // reported after get_to returns.
        return write_error.empty();
    });
    if (!file.answered || file.status >= 400) return refuse("받기 실패: " + describe_failure(file));
    // Size is checked before a write error, so an over-limit transfer reports the limit even if
    // writing also failed.
    if (file.too_large) return refuse("받은 파일이 너무 커요(" + size_limit_text(limit) + " 넘음) — 설치 안 함");
    if (!write_error.empty()) return refuse("저장 실패: " + write_error);
    if (!file.complete) return refuse(file.error);
    // The digest is finished only on success, so sha256_ stays empty after any failed fetch.
    sha256_ = digest_.finish_hex();
    return ok();
}

Status UpdateDownload::keep_as(const std::filesystem::path& target) {
    if (!file_) return refuse("저장 실패: 받은 파일이 없어요");
    if (Status placed = file_->place(target); !placed) return fail(placed.error().wrapped("저장 실패: "));
    return ok();
}

}  // namespace pomi
