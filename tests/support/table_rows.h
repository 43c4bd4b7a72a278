#pragma once
// Counts the rows of a scrolling table that the last frame showed whole, and
// those it showed cut by the table's edge, from the rows' reported rectangles
// and the table's own scrolling window.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "tests/ui/plain_context.h"

namespace pomi::testing {

struct TableRows {
    int whole = 0;
    int cut = 0;
    ImRect table;  // the table's visible area; empty when no table was found
};

// `table_id` is a part of the table's id ("##parked_"); `row_prefix` the
// label its rows report under ("parked:").
inline TableRows visible_table_rows(const WidgetFinder& finder, std::string_view table_id,
                                    std::string_view row_prefix) {
    TableRows rows;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && std::string_view(window->Name).find(table_id) != std::string_view::npos)
            rows.table = window->InnerClipRect;
    if (rows.table.GetHeight() <= 0.0f) return rows;
    for (const std::string& label : finder.starting_with(row_prefix)) {
        const ImRect row = finder.rect(label);
        if (row.Max.y <= rows.table.Min.y || row.Min.y >= rows.table.Max.y) continue;
        if (row.Min.y >= rows.table.Min.y && row.Max.y <= rows.table.Max.y) ++rows.whole;
        else ++rows.cut;
    }
    return rows;
}

}  // namespace pomi::testing
