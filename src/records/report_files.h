#pragma once
// Where exported report files go, what they are called, and the writer that
// puts a text behind a UTF-8 byte-order mark into a file there.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/src/calendar.h"
#include "core/src/result.h"

namespace pomi {

// The profile folder's Documents/포미주차/장표, or 장표 inside the data
// folder when there is no profile folder.
std::filesystem::path reports_folder(const std::filesystem::path& data_dir);

// "기록찾기_%Y%m%d_%H%M%S.csv" at the local time `wall_seconds`; a list cut at
// the search limit adds "_최근2000건만" before ".csv".
std::string search_csv_name(std::int64_t wall_seconds, bool cut);
// "일마감_{date}.csv"; a record list cut at the search limit is marked as above.
std::string day_csv_name(std::string_view date, bool cut);
// "주마감_{from}_{to}.csv" for a week, "월마감_{from}_{to}.csv" otherwise.
std::string period_csv_name(ClosingPeriod period, std::string_view from, std::string_view to);

inline constexpr const char* kReportsFolderError = "장표 폴더를 못 만들었어요";

// Creates the folder with its missing parents ("장표 폴더를 못 만들었어요({folder}):
// {why}" with the system's reason),
// removes the temporary files that interrupted exports left there, then
// writes the byte-order mark and the text under a temporary name in the
// folder and renames it to `file_name`, replacing an older file. A failed
// open, write, flush, close or rename gives "저장 실패: {}" with the system's
// text and leaves neither the file nor the temporary one. The full path on
// success.
Result<std::filesystem::path> write_report_file(const std::filesystem::path& folder,
                                                const std::string& file_name, std::string_view text);

// "엑셀 파일로 저장했어요 — {}" with the full path.
std::string report_saved_text(const std::filesystem::path& path);

}  // namespace pomi
