#include "online/update_download.h"

#include <cerrno>
#include <system_error>

#include "online/remove_file.h"
#include "platform/error_text.h"
#include "platform/file_sync.h"

namespace pomi {

UpdateDownload::UpdateDownload(std::filesystem::path temp) : temp_(std::move(temp)) {}

UpdateDownload::~UpdateDownload() {
    if (out_.is_open()) out_.close();
    if (!kept_) remove_file_only(temp_);
}

Status UpdateDownload::fetch(HttpsClient& client, const std::string& url, std::size_t limit) {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) return fail("저장 실패: " + platform::error_text(std::error_code(errno, std::generic_category())));
    bool write_failed = false;
    const HttpOutcome file = client.get_to(url, limit, [&](std::string_view piece) {
        digest_.add(piece);
        size_ += piece.size();
        out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        write_failed = !out_;
        return !write_failed;
    });
    if (!file.answered || file.status >= 400) return fail("받기 실패: " + describe_failure(file));
    if (file.too_large) return fail("받은 파일이 너무 커요(" + size_limit_text(limit) + " 넘음) — 설치 안 함");
    out_.close();
    if (write_failed || !out_) return fail("저장 실패: 임시 파일에 쓰지 못했어요");
    if (!file.complete) return fail(file.error);
    sha256_ = digest_.finish_hex();
    return ok();
}

Status UpdateDownload::keep_as(const std::filesystem::path& target) {
    if (Status flushed = platform::flush_file_and_folder(temp_); !flushed) return fail("저장 실패: " + flushed.error());
    std::error_code ec;
    std::filesystem::rename(temp_, target, ec);
    if (ec) return fail("저장 실패: " + platform::error_text(ec));
    kept_ = true;
    (void)platform::flush_folder(target.parent_path());
    return ok();
}

}  // namespace pomi
