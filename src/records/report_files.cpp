/*
 * Chooses where closing and search CSV files go and writes them. The name builders add
 * "_최근{kSearchLimit}건만" when a list was cut. write_report_file creates the folder privately and
 * removes leftover temporaries. It then writes the BOM and the text through a NewFile and places
 * it under the target name. The result is the target path or a wrapped error text.
 */
#include "records/report_files.h"

#include <system_error>

#include "core/src/clock.h"
#include "platform/error_text.h"
#include "platform/new_file.h"
#include "platform/profile_folder.h"
#include "platform/utf8_path.h"
#include "store/reports.h"

namespace pomi {

namespace {

namespace fs = std::filesystem;

// Written at the start of every report file, ahead of the CSV text.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Empty unless the list was cut to kSearchLimit records.
std::string cut_mark(bool cut) { return cut ? "_최근" + std::to_string(kSearchLimit) + "건만" : ""; }

constexpr std::string_view kTemporaryMark = ".part";

// Removes what an export that was interrupted (the program quit or killed
// mid-write) left in `folder`: hidden files with the temporary mark.
void remove_leftovers(const fs::path& folder) {
    platform::remove_leftover_temporaries(folder, [](std::string_view name) {
        // A hidden name longer than a dot plus ".part", so ".x.part" is removed but ".part" alone
        // is not.
        return name.size() > 1 + kTemporaryMark.size() && name.starts_with('.') && name.ends_with(kTemporaryMark);
    });
}

}  // namespace

fs::path reports_folder(const fs::path& data_dir) {
    // With a profile folder, reports go under its Documents; otherwise they go beside the store's
    // data.
    if (std::optional<fs::path> profile = platform::profile_folder())
        return *profile / "Documents" / platform::utf8_path("포미주차") / platform::utf8_path("장표");
    return data_dir / platform::utf8_path("장표");
}

std::string search_csv_name(std::int64_t wall_seconds, bool cut) {
    return "기록찾기_" + format_local(wall_seconds, "%Y%m%d_%H%M%S") + cut_mark(cut) + ".csv";
}

std::string day_csv_name(std::string_view date, bool cut) {
    return "일마감_" + std::string(date) + cut_mark(cut) + ".csv";
}

std::string period_csv_name(ClosingPeriod period, std::string_view from, std::string_view to) {
    // Any period other than Week is named as a month.
    const char* kind = period == ClosingPeriod::Week ? "주마감" : "월마감";
    return std::string(kind) + "_" + std::string(from) + "_" + std::string(to) + ".csv";
}

Result<fs::path> write_report_file(const fs::path& folder, const std::string& file_name, std::string_view text) {
    std::error_code ec = platform::make_private_folders(folder);
    // The second !ec tells a failed is_directory apart from a path that exists but is not a
    // directory, which gets its own error.
    if (!ec && !fs::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        return fail(platform::error_text(ec).wrapped(std::string(kReportsFolderError) + "(" +
                                                     platform::path_text(folder) + "): "));

    // Runs before the new temporary is created, so this export's own file is never removed.
    remove_leftovers(folder);
    const fs::path target = folder / platform::utf8_path(file_name);
    Result<platform::NewFile> file = platform::NewFile::create(folder, file_name);
    // Each step runs only if the one before succeeded: BOM, text, then place moves the file to the
    // target name.
    Status written = file ? file->write(kBom) : Status(fail(file.error()));
    if (written) written = file->write(text);
    if (written) written = file->place(target);
    // Every failure from creating, writing or placing comes back with the "저장 실패: " prefix.
    if (!written) return fail(written.error().wrapped("저장 실패: "));
    return target;
}

std::string report_saved_text(const fs::path& path) { return "엑셀 파일로 저장했어요 — " + platform::path_text(path); }

}  // namespace pomi
