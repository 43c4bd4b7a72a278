#pragma once
// Rows that stay where they stand: a scrolling table of rows of one height,
// each known by an identity (a record's id), keeps the rows on screen in place
// when rows come or go above or below them (a car entered or settled, a list
// read again).
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/scroll_guard.h"

namespace pomi {

// The row under the pointer, else the first row in view, keeps its place on
// screen: the table scrolls by the rows that came or went above it. While the
// pointer rests on the rows, where no scrolling can keep them (a row gone
// above a table not scrolled, or below one scrolled to its end; a row come to
// a table that shows all its rows) the table keeps its height and empty rows
// hold the places; they go once the pointer leaves the rows or the table is
// scrolled. A table not scrolled, with the pointer elsewhere, shows a row
// come at its top as it comes, and a table being scrolled follows the scroll.
//
//   RowAnchor anchor(id, ids, WholeRows{...});  // just before BeginTable(id, ...)
//   const float height = anchor.rows().height(room);
//   anchor.before_table();
//   if (ImGui::BeginTable(id, columns, flags, ImVec2(width, height))) {
//       ...columns, the header row...
//       anchor.begin_rows();  // the empty rows above, and where the rows stand now
//       ...the rows, ids[i] in row i...
//       anchor.end_rows();    // the empty rows below
//       ImGui::EndTable();
//   }
class RowAnchor {
public:
    // In the window the table goes in. `ids`: the rows' identities in their
    // order this frame; `rows`: the table's header and row heights and its
    // least rows and height (its count is taken from `ids`).
    RowAnchor(const char* table_id, std::vector<std::int64_t> ids, const WholeRows& rows);

    // The rows the table is laid out for: those it has, while it holds
    // places the empty rows too, less the rows scrolled out above.
    const WholeRows& rows() const { return rows_; }

    // The scroll and the content height that keep the rows in place, for the
    // table's window: right before BeginTable.
    void before_table() const;

    // Inside the table, after its header row and before its rows.
    void begin_rows() const;
    // After the rows.
    void end_rows() const;

private:
    struct Plan {
        float scroll = 0.0f;
        float content = 0.0f;
        int above = 0;  // empty rows held above the rows
        int below = 0;  // and below them
    };
    std::vector<std::int64_t> ids_;
    WholeRows rows_;
    std::optional<Plan> plan_;
};

}  // namespace pomi
