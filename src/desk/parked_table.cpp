#include "desk/parked_table.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "ui/fonts.h"
#include "ui/row_anchor.h"
#include "ui/scroll_guard.h"
#include "ui/widgets.h"
#include "core/src/fee.h"
#include "printout/number_text.h"
#include "core/src/time_stamp.h"

namespace pomi {
namespace {

constexpr float kHeaderHeight = 34.0f;
constexpr float kRowHeight = 54.0f;
constexpr float kCellPaddingX = 6.0f;
constexpr float kPieceGap = 8.0f;
constexpr float kMinTableHeight = 200.0f;  // where the panel has that much room
constexpr std::array<float, 6> kFixedWidths = {150, 90, 130, 80, 130, 130};
// How far each fixed column may give way in a narrow panel before all of them
// shrink alike: the plate, a six-digit ticket, a store name, a location,
// "MM-DD HH:MM" and "123시간 59분" keep their room. The fee column keeps room
// for "123,456원 ●고침".
constexpr std::array<float, 6> kNarrowWidths = {135, 56, 100, 50, 84, 84};
constexpr float kMinLastColumn = 124.0f;
constexpr std::array<const char*, 7> kHeaders = {"차량", "티켓", "매장", "위치",
                                                 "입차", "경과", "지금 요금"};

const StoreRow* find_store(const std::vector<StoreRow>& stores, std::int64_t id) {
    for (const StoreRow& row : stores)
        if (row.id == id) return &row;
    return nullptr;
}

// Pieces of one cell, left to right, each centred in the row's height; a
// piece that does not fit is cut short with an ellipsis.
class Cell {
public:
    Cell(float row_top, float row_height)
        : x_(ImGui::GetCursorScreenPos().x),
          right_(x_ + ImGui::GetContentRegionAvail().x),
          top_(row_top),
          height_(row_height),
          draw_(ImGui::GetWindowDrawList()) {}

    void text(std::string_view text, float size, bool bold, std::optional<ImU32> color) {
        if (x_ >= right_ || text.empty()) return;
        const ImU32 col = color ? *color : ImGui::GetColorU32(ImGuiCol_Text);
        ImFont* face = pomi::font(size, bold);
        const char* end = text.data() + text.size();
        const ImVec2 measured = face->CalcTextSizeA(face->FontSize, FLT_MAX, 0.0f, text.data(), end);
        const ImVec2 pos(x_, top_ + (height_ - measured.y) * 0.5f);
        if (x_ + measured.x <= right_) {
            draw_->AddText(face, face->FontSize, pos, col, text.data(), end);
            x_ += measured.x + kPieceGap;
            return;
        }
        const std::string shown = ellipsized(text, size, bold, right_ - x_);
        draw_->AddText(face, face->FontSize, pos, col, shown.data(), shown.data() + shown.size());
        x_ = right_;
    }

    // A 12 x 12 spot holding a filled circle of radius 5.5.
    void spot(ImU32 color) {
        if (x_ + 12.0f > right_) return;
        draw_->AddCircleFilled(ImVec2(x_ + 6.0f, top_ + height_ * 0.5f), 5.5f, color, 16);
        x_ += 12.0f + kPieceGap;
    }

private:
    float x_;
    float right_;
    float top_;
    float height_;
    ImDrawList* draw_;
};

// The six fixed columns for a table `width` wide. A narrow panel first takes
// from each column's room to spare (their share alike), then shrinks them all
// alike down to half, so that the fee column stays whole.
std::array<float, 6> column_widths(float width) {
    float wide = 0.0f;
    float narrow = 0.0f;
    for (std::size_t c = 0; c < kFixedWidths.size(); ++c) {
        wide += kFixedWidths[c];
        narrow += kNarrowWidths[c];
    }
    const float padding = kCellPaddingX * 2.0f * static_cast<float>(kHeaders.size());
    const float room = width - padding - kMinLastColumn;
    std::array<float, 6> widths{};
    if (room >= narrow) {
        const float share = std::min(1.0f, (room - narrow) / (wide - narrow));
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::floor(kNarrowWidths[c] + (kFixedWidths[c] - kNarrowWidths[c]) * share);
    } else {
        const float scale = std::max(0.5f, room / narrow);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::floor(kNarrowWidths[c] * scale);
    }
    return widths;
}

}  // namespace

ParkedRow parked_row(const Park& car, const std::vector<StoreRow>& stores, std::string_view now,
                     std::string_view today, const ThemePalette& palette) {
    ParkedRow row;
    const StoreRow* store = find_store(stores, car.store_id);
    const std::int64_t minutes = minutes_between(car.in_at, now);
    const std::int64_t fee = store ? compute_fee(store->policy, minutes, {}).fee_after : 0;

    row.show_plate = car.plate != car.last4;
    row.earlier_day = car.biz_in != today;
    if (car.in_at.size() >= 16)
        row.entry = row.earlier_day ? car.in_at.substr(5, 11) : car.in_at.substr(11, 5);
    row.elapsed = duration_text(minutes);
    row.fee = money_text(fee) + "원";
    row.dot = store ? store_color_in_theme(store->color, palette.dark) : palette[Slot::weak_text];
    return row;
}

void parked_table_header(ImU32 weak_text) {
    const float top = ImGui::GetCursorScreenPos().y;
    for (int column = 0; column < static_cast<int>(kHeaders.size()); ++column) {
        ImGui::TableSetColumnIndex(column);
        const char* label = kHeaders[static_cast<std::size_t>(column)];
        if (widget_probe_set()) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            report_widget(std::string("column:") + label,
                          ImRect(at, at + ImVec2(ImGui::GetContentRegionAvail().x, kHeaderHeight)));
        }
        Cell(top, kHeaderHeight).text(label, 14.0f, true, weak_text);
    }
}

void parked_empty_text(ImU32 weak_text) { regular_text(kParkedEmptyText, 17.0f, weak_text); }

void parked_table_rows(int index, const ParkedTableView& view, ActionSink& actions) {
    if (index < 0 || static_cast<std::size_t>(index) >= view.cars.size()) return;
    const Park& car = *view.cars[static_cast<std::size_t>(index)];
    const ThemePalette& p = view.palette;
    const ParkedRow row = parked_row(car, view.stores, view.now, view.today, p);
    const ImU32 weak = p[Slot::weak_text];

    ImGui::TableSetColumnIndex(0);
    const float top = ImGui::GetCursorScreenPos().y;
    // The row's identity is the car, so a list refreshed under a held click opens nothing else.
    ImGui::PushID(reinterpret_cast<const void*>(static_cast<std::intptr_t>(car.id)));
    if (selectable_item("##row", false, ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                        ImVec2(0.0f, kRowHeight)))
        actions.push(Action::OpenCar{car.id});
    if (widget_probe_set())
        report_widget("parked:" + std::to_string(car.id),
                      ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    ImGui::PopID();

    {
        Cell cell(top, kRowHeight);
        cell.text(car.last4, 26.0f, true, p[Slot::text]);
        if (row.show_plate) cell.text(car.plate, 13.0f, false, weak);
    }
    ImGui::TableSetColumnIndex(1);
    Cell(top, kRowHeight).text(std::to_string(car.id), 16.0f, false, weak);
    ImGui::TableSetColumnIndex(2);
    {
        Cell cell(top, kRowHeight);
        cell.spot(row.dot);
        cell.text(car.store_name, 17.0f, true, std::nullopt);
    }
    ImGui::TableSetColumnIndex(3);
    Cell(top, kRowHeight).text(car.loc_short, 16.0f, true, weak);
    ImGui::TableSetColumnIndex(4);
    Cell(top, kRowHeight)
        .text(row.entry, 18.0f, false, row.earlier_day ? p[Slot::bad] : p[Slot::text]);
    ImGui::TableSetColumnIndex(5);
    Cell(top, kRowHeight).text(row.elapsed, 17.0f, false, weak);
    ImGui::TableSetColumnIndex(6);
    {
        Cell cell(top, kRowHeight);
        cell.text(row.fee, 19.0f, true, std::nullopt);
        if (car.edited) cell.text("●고침", 12.0f, false, p[Slot::bad]);
    }
}

void parked_table(const ParkedTableView& view, ActionSink& actions) {
    const ImU32 weak = view.palette[Slot::weak_text];
    const float width = ImGui::GetContentRegionAvail().x;
    if (view.cars.empty()) {
        add_space(30.0f);
        const float text_width = text_size(kParkedEmptyText, 17.0f, false).x;
        if (text_width <= width) {
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - text_width) * 0.5f);
            parked_empty_text(weak);
        } else {
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
            parked_empty_text(weak);
            ImGui::PopTextWrapPos();
        }
        add_space(30.0f);
        return;
    }

    const std::array<float, 6> widths = column_widths(width);

    // The table keeps the widths it was made with: other widths, another table.
    char id[64];
    std::snprintf(id, sizeof id, "##parked_%d_%d_%d_%d_%d_%d", static_cast<int>(widths[0]),
                  static_cast<int>(widths[1]), static_cast<int>(widths[2]), static_cast<int>(widths[3]),
                  static_cast<int>(widths[4]), static_cast<int>(widths[5]));

    // All the rows where they fit; else the whole rows that fit, so that no
    // row shows cut by the table's edge, but never under 200 points where
    // the panel has them (in less, while a toast stands in the smallest
    // window with the banner, all the room: the card keeps its edge). A car
    // entered or settled moves no row in view.
    std::vector<std::int64_t> ids;
    ids.reserve(view.cars.size());
    for (const Park* car : view.cars) ids.push_back(car->id);
    const RowAnchor anchor(id, std::move(ids),
                           WholeRows{.header = kHeaderHeight, .row = kRowHeight, .least_rows = 1,
                                     .least_height = kMinTableHeight});
    const float height = anchor.rows().height(view.max_height);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(kCellPaddingX, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                  ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoPadOuterX;
    anchor.before_table();
    if (ImGui::BeginTable(id, static_cast<int>(kHeaders.size()), flags, ImVec2(width, height))) {
        for (std::size_t c = 0; c < kFixedWidths.size(); ++c)
            ImGui::TableSetupColumn(kHeaders[c], ImGuiTableColumnFlags_WidthFixed |
                                                     ImGuiTableColumnFlags_NoResize,
                                    widths[c]);
        ImGui::TableSetupColumn(kHeaders[6], ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupScrollFreeze(0, 1);
        note_whole_rows(anchor.rows(), view.max_height);

        ImGui::TableNextRow(ImGuiTableRowFlags_Headers, kHeaderHeight);
        parked_table_header(weak);
        anchor.begin_rows();

        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(view.cars.size()), kRowHeight);
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                ImGui::TableNextRow(ImGuiTableRowFlags_None, kRowHeight);
                parked_table_rows(i, view, actions);
            }
        }
        anchor.end_rows();
        ImGui::EndTable();
    }
    ImGui::PopStyleVar(2);
}

}  // namespace pomi
