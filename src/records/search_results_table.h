#pragma once
// The results table of the search screen: a fixed header row and one striped
// row per record, only the visible rows built each frame; a click on a row
// (or its activation from the keyboard) queues Action::OpenRecord.
#include <imgui.h>

#include <vector>

#include "app/action_sink.h"
#include "store/park.h"

namespace pomi {

inline constexpr float kResultHeaderHeight = 32.0f;
inline constexpr float kResultRowHeight = 40.0f;

// The whole table, as high as its rows up to `max_height`, then scrolling.
void search_results_table(ImU32 weak_text, ImU32 bad, const std::vector<Park>& results, float max_height,
                          ActionSink& actions);

// The eleven titles, bold 14 in weak_text.
void search_results_header(ImU32 weak_text);

// The eleven cells of result `index` and its click.
void search_result_rows(int index, const std::vector<Park>& results, ImU32 weak_text, ImU32 bad,
                        ActionSink& actions);

}  // namespace pomi
