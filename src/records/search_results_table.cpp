#include "records/search_results_table.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/search_rows.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kCellPaddingX = 6.0f;
constexpr std::array<const char*, 11> kTitles = {"번호", "티켓",    "매장", "위치",    "입차",     "출차",
                                                 "주차", "할인 전", "할인", "받은 돈", "상태·할인"};
constexpr std::array<float, 10> kFixedWidths = {80, 70, 90, 60, 120, 120, 100, 90, 90, 100};
// The least width of the last column; a narrower panel scrolls the table sideways.
constexpr float kMinLastWidth = 220.0f;

// One text in the current cell, centred in a line `height` high and cut at the cell's edges.
void cell_text(std::string_view text, float top, float height, float size, bool bold,
               std::optional<ImU32> color) {
    if (text.empty()) return;
    ImFont* face = pomi::font(size, bold);
    const char* end = text.data() + text.size();
    const ImVec2 measured = face->CalcTextSizeA(face->FontSize, FLT_MAX, 0.0f, text.data(), end);
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    const ImVec4 clip(left, top, right, top + height);
    ImGui::GetWindowDrawList()->AddText(face, face->FontSize, ImVec2(left, top + (height - measured.y) * 0.5f),
                                        color ? *color : ImGui::GetColorU32(ImGuiCol_Text), text.data(), end,
                                        0.0f, &clip);
}

}  // namespace

void search_results_header(ImU32 weak_text) {
    const float top = ImGui::GetCursorScreenPos().y;
    for (int column = 0; column < static_cast<int>(kTitles.size()); ++column) {
        ImGui::TableSetColumnIndex(column);
        cell_text(kTitles[static_cast<std::size_t>(column)], top, kResultHeaderHeight, 14.0f, true, weak_text);
    }
}

void search_result_rows(int index, const std::vector<Park>& results, ImU32 weak_text, ImU32 bad,
                        std::vector<Action>& actions) {
    if (index < 0 || static_cast<std::size_t>(index) >= results.size()) return;
    const Park& park = results[static_cast<std::size_t>(index)];
    const SearchRow row = search_row(park);

    ImGui::TableSetColumnIndex(0);
    const float top = ImGui::GetCursorScreenPos().y;
    ImGui::PushID(index);
    if (ImGui::Selectable("##result", false, ImGuiSelectableFlags_SpanAllColumns, ImVec2(0.0f, kResultRowHeight)))
        actions.push_back(Action::OpenRecord{park.id});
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
    cell(6, row.parked, 15.0f, false, std::nullopt);
    cell(7, row.before, 15.0f, false, std::nullopt);
    cell(8, row.discount, 15.0f, false, std::nullopt);
    cell(9, row.after, 16.0f, true, std::nullopt);
    cell(10, row.status, 14.0f, false, row.settled ? weak_text : bad);
}

void search_results_table(ImU32 weak_text, ImU32 bad, const std::vector<Park>& results, float max_height,
                          std::vector<Action>& actions) {
    // The columns keep their widths: a panel too narrow for them scrolls sideways.
    float columns = kMinLastWidth;
    for (float w : kFixedWidths) columns += w;
    columns += kCellPaddingX * 2.0f * static_cast<float>(kTitles.size());
    const float width = ImGui::GetContentRegionAvail().x;
    const bool sideways = columns > width;
    const float scrollbar = sideways ? ImGui::GetStyle().ScrollbarSize : 0.0f;

    const float rows_height =
        kResultHeaderHeight + kResultRowHeight * static_cast<float>(results.size()) + scrollbar;
    const float least = kResultHeaderHeight + (results.empty() ? 0.0f : kResultRowHeight) + scrollbar;
    const float height = std::max(least, std::min(rows_height, max_height));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(kCellPaddingX, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingFixedFit |
                            ImGuiTableFlags_NoPadOuterX;
    if (sideways) flags |= ImGuiTableFlags_ScrollX;
    if (ImGui::BeginTable("##search_results", static_cast<int>(kTitles.size()), flags, ImVec2(width, height),
                          sideways ? columns : 0.0f)) {
        for (std::size_t c = 0; c < kFixedWidths.size(); ++c)
            ImGui::TableSetupColumn(kTitles[c], ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize,
                                    kFixedWidths[c]);
        ImGui::TableSetupColumn(kTitles.back(), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupScrollFreeze(0, 1);

        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kResultHeaderHeight);
        search_results_header(weak_text);

        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(results.size()), kResultRowHeight);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::TableNextRow(ImGuiTableRowFlags_None, kResultRowHeight);
                search_result_rows(i, results, weak_text, bad, actions);
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar(2);
}

}  // namespace pomi
