/*
 * Runs the self-update end to end: fetch and parse the list, compare its version with APP_VERSION,
 * download the file through UpdateDownload while it is hashed, verify that digest against the
 * signed list, and only then move the temporary file into the folder update. check returns an
 * UpdateFailed text at the first problem, and check_for_update wraps it in guarded so that an
 * exception also becomes UpdateFailed. A download that fails verification is never kept, so the
 * UpdateDownload is left to remove its temporary file.
 */
#include "online/update_check.h"

#include <system_error>

#include "online/app_version.h"
#include "online/guarded.h"
#include "online/https_client.h"
#include "online/manifest.h"
#include "online/update_download.h"
#include "online/update_verify.h"
#include "online/version.h"
#include "platform/error_text.h"
#include "platform/new_file.h"

namespace pomi {
namespace {

UpdateCheckResult failed(std::string text) { return UpdateFailed{std::move(text)}; }

UpdateCheckResult check(const OnlineConfig& config, const std::filesystem::path& data_dir) {
    if (!origin_is_https(config.origin)) return failed("연결 안 됨: https 주소가 아니에요");
    HttpsClient client(config, config.update_timeout);
    const std::string list_url = config.origin + std::string(UPDATE_MANIFEST_PATH);

    const HttpOutcome list = client.get(list_url, config.update_list_limit);
    // No answer at all, or an HTTP status of 400 or more, is reported as a connection failure with
    // describe_failure's text.
    if (!list.answered || list.status >= 400) return failed("연결 안 됨: " + describe_failure(list));
    // A list cut off by the time limit or a closed connection is a failed
    // request, not a list in a wrong format; one past the size limit is.
    if (!list.complete) return failed((list.too_large ? "목록 형식 오류: " : "연결 안 됨: ") + list.error);
    const ManifestRead read = read_manifest(list.body);
    if (!read.manifest) return failed("목록 형식 오류: " + read.error);
    const Manifest& manifest = *read.manifest;
    // An equal or older listed version ends the check here, before anything is written; list 1.2
    // against running 1.2.0 is not newer, because [1,2] is a prefix of [1,2,0].
    if (!version_is_newer(manifest.version, APP_VERSION)) return UpdateUpToDate{};

    // The data folder must exist before the download, since UpdateDownload creates its temporary
    // file there, outside update.
    std::error_code ec = platform::make_private_folders(data_dir);
    if (ec) return failed(platform::error_text(ec).text());
    UpdateDownload download(data_dir);
    if (Status fetched = download.fetch(client, resolve_download_url(list_url, manifest.file), config.update_file_limit);
        !fetched)
        return failed(fetched.error().text());
    if (Status verified = verify_update_digest(download.sha256(), manifest, config.update_key, config.product_id);
        !verified)
        return failed(verified.error().text());

    const std::filesystem::path folder = data_dir / "update";
    ec = platform::make_private_folders(folder);
    if (ec) return failed(platform::error_text(ec).text());
    const std::filesystem::path target = folder / update_file_name(manifest.version);
    if (Status saved = download.keep_as(target); !saved) return failed(saved.error().text());
    return UpdateDownloaded{
        UpdateOffer{manifest.version, manifest.notes, target, download.sha256(), download.size()}};
}

}  // namespace

std::string resolve_download_url(std::string_view list_url, std::string_view file) {
    // A file of four or more characters starting with "http" is used as the whole address,
    // unchanged.
    if (file.size() >= 4 && file.starts_with("http")) return std::string(file);
    const std::size_t slash = list_url.rfind('/');
    // The base is the list URL up to its last slash, so ".../parking/latest.json" with
    // "/files/p.exe" gives ".../parking/files/p.exe"; a list URL with no slash is used whole.
    std::string url(list_url.substr(0, slash == std::string_view::npos ? list_url.size() : slash));
    while (file.starts_with('/')) file.remove_prefix(1);
    url += '/';
    url += file;
    return url;
}

std::string update_file_name(std::string_view version) { return "PomiParking-" + std::string(version) + ".exe"; }

UpdateCheckResult check_for_update(const OnlineConfig& config, const std::filesystem::path& data_dir) {
    return guarded([&] { return check(config, data_dir); }, [](std::string text) { return failed(std::move(text)); });
}

}  // namespace pomi
