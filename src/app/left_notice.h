#pragma once
// What an ending copy still had to tell the attendant (printouts that failed,
// a worker that did not end in time) when an update's new copy was already
// waiting for it: a box of the ending copy would stand in front of the new
// one, and standard error is read by nobody at the booth. The ending copy
// leaves the text in the data folder; the next copy shows it whole beside its
// banner, and the file goes only once the attendant closed the notice: a copy
// that ends before that shows it again at the next start.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/result.h"

namespace pomi {

struct App;

// The file in the data folder that holds the text.
inline constexpr const char* kLeftNoticeName = "pomi-parking-notice.txt";

// Leaves `text` for the next copy, after a text left earlier that nobody has
// closed yet (the file written whole under a temporary name first, for the
// owner alone). An earlier text that would take the file past what is read of
// it gives way to the new one.
Status leave_notice(const std::filesystem::path& data_folder, std::string_view text);

// The text an earlier copy left; the file stays. Nothing when there is none,
// or when what lies at its name is no plain file.
std::optional<std::string> read_left_notice(const std::filesystem::path& data_folder);

// Hands `left` (what the worker left unsaid at the end of this copy) to an
// update's new copy that waits for this one (`handing_over`): writes it to
// the notice file of `data_folder` (leave_notice). What this copy must still
// show itself in a box: nothing once it is handed on; `left` when no copy
// waits or the file could not be written.
std::optional<std::string> hand_end_text_to_new_copy(const std::optional<std::string>& left, bool handing_over,
                                                     const std::filesystem::path& data_folder);

// Shows the text an earlier copy left in the app's data folder in the banner
// line, after what the banner says, until the attendant closes it.
void show_left_notice(App& app);

// The attendant closed the notice: it goes from the screen and its file from
// the data folder.
void dismiss_left_notice(App& app);

}  // namespace pomi
