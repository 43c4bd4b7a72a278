#include "records/search_results_table.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/search_rows.h"
#include "ui/fonts.h"
#include "ui/row_anchor.h"
#include "ui/scroll_guard.h"
#include "ui/measured_text.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kCellPaddingX = 4.0f;
constexpr std::array<const char*, 11> kTitles = {"번호", "티켓",    "매장", "위치",    "입차",     "출차",
                                                 "주차", "할인 전", "할인", "받은 돈", "상태·할인"};
// Narrow enough that all eleven columns fit the central area of the smallest
// window: times too wide for their column take two lines (a duration keeps
// one: its column is as wide as the widest of two-digit hours needs).
constexpr std::array<float, 10> kNarrowWidths = {46, 52, 70, 42, 48, 48, 54, 64, 58, 68};
// With room to spare, times keep one line.
constexpr std::array<float, 10> kRoomyWidths = {46, 52, 70, 42, 92, 92, 82, 64, 58, 68};
// The least the status column keeps before the roomy widths are given up.
constexpr float kRoomyStatusWidth = 320.0f;

// The money columns ("할인 전", "할인", "받은 돈"): their index, and the size and
// weight their amounts are drawn in.
struct MoneyColumn {
    std::size_t index;
    float size;
    bool bold;
};
constexpr std::array<MoneyColumn, 3> kMoneyColumns = {{{7, 15.0f, false}, {8, 15.0f, false}, {9, 16.0f, true}}};
// The duration column ("주차"): its index, and the size its durations are drawn in.
constexpr std::size_t kDurationColumn = 6;
constexpr float kDurationSize = 15.0f;

float text_width(std::string_view text, float size, bool bold) {
    ImFont* face = pomi::font(size, bold);
    return face->CalcTextSizeA(face->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// The width of the widest amount of eight digits ("99,999,999"), which holds
// every typed amount and fee up to their bound of 10,000,000원, in its widest digit.
float widest_amount_width(float size, bool bold) {
    float widest = 0.0f;
    for (char digit = '0'; digit <= '9'; ++digit) {
        std::string amount = "00,000,000";
        for (char& c : amount)
            if (c == '0') c = digit;
        widest = std::max(widest, text_width(amount, size, bold));
    }
    return std::ceil(widest);
}

// The width of the widest duration under 100 hours ("99시간 59분"), in its widest digit.
float widest_duration_width() {
    float widest = 0.0f;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, text_width(std::string(2, digit) + "시간 " + std::string(2, digit) + "분",
                                             kDurationSize, false));
    return std::ceil(widest);
}

// The fixed widths of the first ten columns: the narrow or the roomy set, each
// money column as wide as the widest amount needs and the duration column as
// the widest duration under 100 hours.
std::array<float, 10> fixed_widths(float table_width, bool& roomy_set) {
    // Measured again only when the fonts changed (glyphs loaded, another context).
    static std::array<float, 3> money{};
    static float duration = 0.0f;
    static std::pair<ImFont*, std::uint64_t> measured_in{};
    const std::pair<ImFont*, std::uint64_t> fonts{pomi::font(16.0f, true), measured_fonts_changes()};
    if (measured_in != fonts || money[0] <= 0.0f) {
        measured_in = fonts;
        for (std::size_t i = 0; i < kMoneyColumns.size(); ++i)
            money[i] = widest_amount_width(kMoneyColumns[i].size, kMoneyColumns[i].bold);
        duration = widest_duration_width();
    }
    const auto with_money = [&](std::array<float, 10> widths) {
        for (std::size_t i = 0; i < kMoneyColumns.size(); ++i)
            widths[kMoneyColumns[i].index] = std::max(widths[kMoneyColumns[i].index], money[i]);
        widths[kDurationColumn] = std::max(widths[kDurationColumn], duration);
        return widths;
    };
    const std::array<float, 10> roomy = with_money(kRoomyWidths);
    float needed = kRoomyStatusWidth + kCellPaddingX * 2.0f * static_cast<float>(kTitles.size());
    for (float w : roomy) needed += w;
    roomy_set = needed <= table_width;
    return roomy_set ? roomy : with_money(kNarrowWidths);
}

// Lines of text in the current cell, centred together in a line `height`
// high, each cut at the cell's edges.
void cell_lines(std::initializer_list<std::string_view> lines, float top, float height, float size, bool bold,
                std::optional<ImU32> color) {
    ImFont* face = pomi::font(size, bold);
    const float line_height = face->FontSize;
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const ImVec4 clip(left, top, right, top + height);
    float y = top + (height - line_height * static_cast<float>(lines.size())) * 0.5f;
    for (std::string_view line : lines) {
        ImGui::GetWindowDrawList()->AddText(face, face->FontSize, ImVec2(left, y),
                                            color ? *color : ImGui::GetColorU32(ImGuiCol_Text), line.data(),
                                            line.data() + line.size(), 0.0f, &clip);
        y += line_height;
    }
}

// An amount or a duration in the current cell, in one line: one too wide for
// it (beyond the bound the column is sized for) is drawn smaller, never cut
// or broken. The widget probe sees "<what>:<column>:<text>".
void cell_fitted(std::string_view what, std::string_view text, float top, float height, float size, bool bold) {
    const float room = ImGui::GetContentRegionAvail().x;
    const float width = text_width(text, size, bold);
    ImFont* face = pomi::font(size, bold);
    const float drawn = width > room && width > 0.0f ? face->FontSize * room / width : face->FontSize;
    const float left = ImGui::GetCursorScreenPos().x;
    const ImVec4 clip(left, top, left + room, top + height);
    const ImVec2 pos(left, top + (height - drawn) * 0.5f);
    ImGui::GetWindowDrawList()->AddText(face, drawn, pos, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size(), 0.0f, &clip);
    if (widget_probe_set()) {
        const float shown = width > room ? room : width;
        report_widget(std::string(what) + ":" + std::to_string(ImGui::TableGetColumnIndex()) + ":" + std::string(text),
                      ImRect(left, pos.y, left + shown, pos.y + drawn));
    }
}

// One text in the current cell; a text too wide for it breaks at its last
// blank ("12-14" over "09:30").
void cell_text(std::string_view text, float top, float height, float size, bool bold, std::optional<ImU32> color) {
    if (text.empty()) return;
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos || text_width(text, size, bold) <= ImGui::GetContentRegionAvail().x) {
        cell_lines({text}, top, height, size, bold, color);
        return;
    }
    cell_lines({text.substr(0, blank), text.substr(blank + 1)}, top, height, size, bold, color);
}

}  // namespace

void search_results_header(ImU32 weak_text) {
    const float top = ImGui::GetCursorScreenPos().y;
    for (int column = 0; column < static_cast<int>(kTitles.size()); ++column) {
        ImGui::TableSetColumnIndex(column);
        cell_text(kTitles[static_cast<std::size_t>(column)], top, kResultHeaderHeight, 14.0f, true, weak_text);
        if (widget_probe_set()) {
            const float left = ImGui::GetCursorScreenPos().x;
            report_widget(std::string("column:") + kTitles[static_cast<std::size_t>(column)],
                          ImRect(left, top, left + ImGui::GetContentRegionAvail().x, top + kResultHeaderHeight));
        }
    }
}

void search_result_rows(int index, const std::vector<Park>& results, const std::vector<SearchRow>& rows,
                        ImU32 weak_text, ImU32 bad, ActionSink& actions) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::min(results.size(), rows.size())) return;
    const Park& park = results[static_cast<std::size_t>(index)];
    const SearchRow& row = rows[static_cast<std::size_t>(index)];

    ImGui::TableSetColumnIndex(0);
    const float top = ImGui::GetCursorScreenPos().y;
    // The row's identity is the record, so a list searched again under a held click opens nothing else.
    ImGui::PushID(reinterpret_cast<const void*>(static_cast<std::intptr_t>(park.id)));
    if (selectable_item("##result", false, ImGuiSelectableFlags_SpanAllColumns, ImVec2(0.0f, kResultRowHeight)))
        actions.push(Action::OpenRecord{park.id});
    const bool hovered = ImGui::IsItemHovered();
    if (widget_probe_set())
        report_widget("result:" + row.ticket, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    ImGui::PopID();

    const auto cell = [&](int column, std::string_view text, float size, bool bold, std::optional<ImU32> color) {
        ImGui::TableSetColumnIndex(column);
        cell_text(text, top, kResultRowHeight, size, bold, color);
    };
    cell(0, park.last4, 18.0f, true, std::nullopt);
    cell(1, row.ticket, 15.0f, false, weak_text);
    cell(2, park.store_name, 16.0f, false, std::nullopt);
    cell(3, park.loc_short, 15.0f, false, weak_text);
    cell(4, row.entry, 15.0f, false, std::nullopt);
    cell(5, row.exit, 15.0f, false, std::nullopt);
    ImGui::TableSetColumnIndex(static_cast<int>(kDurationColumn));
    if (!row.parked.empty()) cell_fitted("duration", row.parked, top, kResultRowHeight, kDurationSize, false);
    const std::string* amounts[] = {&row.before, &row.discount, &row.after};
    for (std::size_t i = 0; i < kMoneyColumns.size(); ++i) {
        ImGui::TableSetColumnIndex(static_cast<int>(kMoneyColumns[i].index));
        cell_fitted("amount", *amounts[i], top, kResultRowHeight, kMoneyColumns[i].size, kMoneyColumns[i].bold);
    }
    ImGui::TableSetColumnIndex(10);
    const float room = ImGui::GetContentRegionAvail().x;
    const std::optional<ImU32> status_color = row.settled ? weak_text : bad;
    // Most statuses fit one line as they are; the others are laid out in two.
    StatusLines status;
    const bool one_line = text_width(row.status, 14.0f, false) <= room;
    if (one_line) {
        cell_lines({row.status}, top, kResultRowHeight, 14.0f, false, status_color);
    } else {
        status = status_lines(park, room, [](std::string_view text) { return text_width(text, 14.0f, false); });
        if (status.second.empty())
            cell_lines({status.first}, top, kResultRowHeight, 14.0f, false, status_color);
        else
            cell_lines({status.first, status.second}, top, kResultRowHeight, 14.0f, false, status_color);
    }
    if (widget_probe_set()) {
        const float left = ImGui::GetCursorScreenPos().x;
        report_widget("status:" + row.ticket + ":" + (one_line ? row.status : status.first) + "|" + status.second,
                      ImRect(left, top, left + ImGui::GetContentRegionAvail().x, top + kResultRowHeight));
    }
    if (status.cut && hovered) ImGui::SetTooltip("%s", row.status.c_str());
}

void search_results_table(ImU32 weak_text, ImU32 bad, const std::vector<Park>& results,
                          const std::vector<SearchRow>& rows, float max_height, ActionSink& actions) {
    // The columns fit the panel: the last takes what the fixed ones leave, and nothing scrolls sideways.
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(kCellPaddingX, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit |
                                  ImGuiTableFlags_NoPadOuterX;
    // A table keeps the widths it was set up with: each set has a table of its own.
    bool roomy = false;
    const std::array<float, 10> widths = fixed_widths(width - ImGui::GetStyle().ScrollbarSize, roomy);
    const char* id = roomy ? "##search_results_roomy" : "##search_results";
    // Money columns measured anew (other fonts) make a table of their own too.
    int money_key = 0;
    for (const MoneyColumn& m : kMoneyColumns) money_key = money_key * 1000 + static_cast<int>(widths[m.index]);
    ImGui::PushID(money_key);
    // As tall as the whole rows that fit; a list searched again moves no row in view.
    std::vector<std::int64_t> ids;
    ids.reserve(results.size());
    for (const Park& park : results) ids.push_back(park.id);
    const RowAnchor anchor(id, std::move(ids),
                           WholeRows{.header = kResultHeaderHeight, .row = kResultRowHeight, .least_rows = 1});
    const float height = anchor.rows().height(max_height);
    anchor.before_table();
    if (ImGui::BeginTable(id, static_cast<int>(kTitles.size()), flags, ImVec2(width, height))) {
        for (std::size_t c = 0; c < widths.size(); ++c)
            ImGui::TableSetupColumn(kTitles[c], ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize,
                                    widths[c]);
        ImGui::TableSetupColumn(kTitles.back(), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupScrollFreeze(0, 1);
        note_whole_rows(anchor.rows(), max_height);

        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kResultHeaderHeight);
        search_results_header(weak_text);
        anchor.begin_rows();

        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(results.size()), kResultRowHeight);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::TableNextRow(ImGuiTableRowFlags_None, kResultRowHeight);
                search_result_rows(i, results, rows, weak_text, bad, actions);
            }
        }
        anchor.end_rows();
        ImGui::EndTable();
    }
    ImGui::PopID();
    ImGui::PopStyleVar(2);
}

}  // namespace pomi
