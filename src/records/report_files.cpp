#include "records/report_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/src/clock.h"
#include "platform/error_text.h"
#include "platform/leftover_files.h"
#include "platform/open_file.h"
#include "platform/profile_folder.h"
#include "platform/utf8_path.h"
#include "store/reports.h"

namespace pomi {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string cut_mark(bool cut) { return cut ? "_최근" + std::to_string(kSearchLimit) + "건만" : ""; }

std::string system_error_text() { return platform::error_text(std::error_code(errno, std::generic_category())); }

// Writes the whole file; the system's text of the first failure.
Status write_whole(const fs::path& path, std::string_view text) {
    std::FILE* file = platform::open_file(path, "wb");
    if (file == nullptr) return fail(system_error_text());
    std::string error;
    const auto put = [&](std::string_view bytes) {
        if (error.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            error = system_error_text();
    };
    put(kBom);
    put(text);
    if (error.empty() && std::fflush(file) != 0) error = system_error_text();
    if (std::fclose(file) != 0 && error.empty()) error = system_error_text();
    if (!error.empty()) return fail(std::move(error));
    return ok();
}

constexpr std::string_view kTemporaryMark = ".part";

// A report file being written: hidden, with the mark after its own name.
fs::path temporary_name(const std::string& file_name) {
    return platform::utf8_path("." + file_name + std::string(kTemporaryMark));
}

// Removes what an export that was interrupted (the program quit or killed
// mid-write) left in `folder`: hidden files with the temporary mark. Only the
// window thread exports, so none of them is being written now.
void remove_leftovers(const fs::path& folder) {
    platform::remove_leftover_files(folder, [](const fs::path& path) {
        const std::string name = path.filename().string();
        return name.size() > 1 + kTemporaryMark.size() && name.starts_with('.') && name.ends_with(kTemporaryMark);
    });
}

}  // namespace

fs::path reports_folder(const fs::path& data_dir) {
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
    const char* kind = period == ClosingPeriod::Week ? "주마감" : "월마감";
    return std::string(kind) + "_" + std::string(from) + "_" + std::string(to) + ".csv";
}

Result<fs::path> write_report_file(const fs::path& folder, const std::string& file_name, std::string_view text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return fail(kReportsFolderError);

    remove_leftovers(folder);
    const fs::path target = folder / platform::utf8_path(file_name);
    const fs::path temp = folder / temporary_name(file_name);
    Status written = write_whole(temp, text);
    if (written) {
        fs::rename(temp, target, ec);
        if (ec) written = fail(platform::error_text(ec));
    }
    if (!written) {
        fs::remove(temp, ec);
        return fail("저장 실패: " + written.error());
    }
    return target;
}

std::string report_saved_text(const fs::path& path) { return "엑셀 파일로 저장했어요 — " + platform::path_text(path); }

}  // namespace pomi
