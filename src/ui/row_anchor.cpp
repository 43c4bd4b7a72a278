#include "ui/row_anchor.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>

namespace pomi {
namespace {

// Where a table's own window keeps where its rows stood in the last frame.
const ImGuiID kAnchorFrame = ImHashStr("pomi/row_anchor/frame");
const ImGuiID kAnchorScroll = ImHashStr("pomi/row_anchor/scroll");
const ImGuiID kAnchorAbove = ImHashStr("pomi/row_anchor/above");
const ImGuiID kAnchorTotal = ImHashStr("pomi/row_anchor/total");
const ImGuiID kAnchorOffset = ImHashStr("pomi/row_anchor/offset");
const ImGuiID kAnchorIds = ImHashStr("pomi/row_anchor/ids");

// The row that keeps its place, and the rows beside it, which keep it for
// the place beside theirs when that row is gone.
enum AnchorRow { kAnchorItself, kAnchorBefore, kAnchorAfter, kAnchorRows };

struct NotedRows {
    int frame = -1;
    float scroll = 0.0f;
    int above = 0;          // empty rows above the rows
    int total = 0;          // rows of content under the header, empty ones too
    float offset = 0.0f;    // the anchor's top less the top of the rows in view
    std::array<std::optional<std::int64_t>, kAnchorRows> ids;
};

ImGuiID id_key(int which, int half) { return kAnchorIds + static_cast<ImGuiID>(which * 3 + half); }

NotedRows read_noted(const ImGuiStorage& storage) {
    NotedRows noted;
    noted.frame = storage.GetInt(kAnchorFrame, -1);
    noted.scroll = storage.GetFloat(kAnchorScroll);
    noted.above = storage.GetInt(kAnchorAbove);
    noted.total = storage.GetInt(kAnchorTotal);
    noted.offset = storage.GetFloat(kAnchorOffset);
    for (int which = 0; which < kAnchorRows; ++which) {
        if (!storage.GetBool(id_key(which, 2))) continue;
        const auto low = static_cast<std::uint32_t>(storage.GetInt(id_key(which, 0)));
        const auto high = static_cast<std::uint32_t>(storage.GetInt(id_key(which, 1)));
        noted.ids[static_cast<std::size_t>(which)] =
            static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    }
    return noted;
}

void write_noted(ImGuiStorage& storage, const NotedRows& noted) {
    storage.SetInt(kAnchorFrame, noted.frame);
    storage.SetFloat(kAnchorScroll, noted.scroll);
    storage.SetInt(kAnchorAbove, noted.above);
    storage.SetInt(kAnchorTotal, noted.total);
    storage.SetFloat(kAnchorOffset, noted.offset);
    for (int which = 0; which < kAnchorRows; ++which) {
        const std::optional<std::int64_t>& id = noted.ids[static_cast<std::size_t>(which)];
        storage.SetBool(id_key(which, 2), id.has_value());
        const auto bits = static_cast<std::uint64_t>(id.value_or(0));
        storage.SetInt(id_key(which, 0), static_cast<int>(static_cast<std::uint32_t>(bits)));
        storage.SetInt(id_key(which, 1), static_cast<int>(static_cast<std::uint32_t>(bits >> 32)));
    }
}

// The rows' part of the table's window (under the header, left of its scroll bar).
ImRect rows_area(const ImGuiWindow* window, float header) {
    const float bar = window->ScrollbarY ? ImGui::GetStyle().ScrollbarSize : 0.0f;
    return ImRect(window->Pos.x, window->Pos.y + header, window->Pos.x + window->Size.x - bar,
                  window->Pos.y + window->Size.y);
}

bool pointer_on(const ImRect& area) {
    const ImVec2 at = ImGui::GetIO().MousePos;
    return ImGui::IsMousePosValid(&at) && area.Contains(at);
}

// The wheel, a dragged scroll bar or a scroll asked for moved the table since the last frame.
bool being_scrolled(ImGuiWindow* window, const NotedRows& noted) {
    return window->ScrollTarget.y != FLT_MAX || window->Scroll.y != noted.scroll ||
           ImGui::GetActiveID() == ImGui::GetWindowScrollbarID(window, ImGuiAxis_Y);
}

// The scroll that puts the noted row, or a row beside it, back in its place
// with no empty rows above; none when none of them is left.
std::optional<float> scroll_keeping(const NotedRows& noted, const std::vector<std::int64_t>& ids, float row) {
    constexpr std::array<int, kAnchorRows> kSlotShift = {0, 1, -1};
    for (int which = 0; which < kAnchorRows; ++which) {
        const std::optional<std::int64_t>& id = noted.ids[static_cast<std::size_t>(which)];
        if (!id) continue;
        const auto at = std::find(ids.begin(), ids.end(), *id);
        if (at == ids.end()) continue;
        const auto slot = static_cast<float>(at - ids.begin() + kSlotShift[static_cast<std::size_t>(which)]);
        return slot * row - noted.offset;
    }
    return std::nullopt;
}

// Whole rows that make up `length` points, a rounding error short counting as whole.
int rows_in(float length, float row) { return static_cast<int>(std::ceil(length / row - 0.001f)); }

}  // namespace

RowAnchor::RowAnchor(const char* table_id, std::vector<std::int64_t> ids, const WholeRows& rows)
    : ids_(std::move(ids)), rows_(rows) {
    rows_.count = ids_.size();
    const ImGuiTable* table = ImGui::TableFindByID(ImGui::GetID(table_id));
    ImGuiWindow* window = table != nullptr ? table->InnerWindow : nullptr;
    if (window == nullptr || window == table->OuterWindow || rows_.row <= 0.0f) return;
    const NotedRows noted = read_noted(window->StateStorage);
    if (noted.frame != ImGui::GetFrameCount() - 1 || being_scrolled(window, noted)) return;
    const std::optional<float> keeping = scroll_keeping(noted, ids_, rows_.row);
    if (!keeping) return;
    const bool held = pointer_on(rows_area(window, rows_.header));
    // Not scrolled and not under the pointer: a new row shows at the top.
    if (!held && noted.scroll <= 0.0f && noted.above == 0) return;

    Plan plan;
    const int count = static_cast<int>(ids_.size());
    if (held) {
        plan.above = *keeping < 0.0f ? rows_in(-*keeping, rows_.row) : 0;
        plan.scroll = *keeping + static_cast<float>(plan.above) * rows_.row;
        // Enough rows below for the rows in view to stay in a table as tall as it was.
        const float view = window->Size.y - rows_.header;
        plan.below = std::max(0, rows_in(plan.scroll + view, rows_.row) - plan.above - count);
        const int scrolled_out = static_cast<int>(std::floor(plan.scroll / rows_.row + 0.001f));
        rows_.count = static_cast<std::size_t>(std::max(0, plan.above + count + plan.below - scrolled_out));
    } else {
        plan.scroll = std::max(0.0f, *keeping);
    }
    plan.content = rows_.header + static_cast<float>(plan.above + count + plan.below) * rows_.row;
    plan_ = plan;
}

void RowAnchor::before_table() const {
    if (!plan_) return;
    ImGui::SetNextWindowScroll(ImVec2(-1.0f, plan_->scroll));
    ImGui::SetNextWindowContentSize(ImVec2(0.0f, plan_->content));
}

void RowAnchor::begin_rows() const {
    const int above = plan_ ? plan_->above : 0;
    for (int i = 0; i < above; ++i) ImGui::TableNextRow(ImGuiTableRowFlags_None, rows_.row);

    // Where the rows stand in this frame, for the next one.
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    NotedRows noted;
    noted.frame = ImGui::GetFrameCount();
    noted.scroll = window->Scroll.y;
    noted.above = above;
    noted.total = above + static_cast<int>(ids_.size()) + (plan_ ? plan_->below : 0);
    if (!ids_.empty()) {
        const ImRect area = rows_area(window, rows_.header);
        const int last = static_cast<int>(ids_.size()) - 1;
        const float first_in_view = std::floor(noted.scroll / rows_.row + 0.001f);
        int index = std::clamp(static_cast<int>(first_in_view) - above, 0, last);
        if (pointer_on(area)) {
            const float under = std::floor((ImGui::GetIO().MousePos.y - area.Min.y + noted.scroll) / rows_.row);
            if (const int row = static_cast<int>(under) - above; row >= 0 && row <= last) index = row;
        }
        const auto at = static_cast<std::size_t>(index);
        noted.offset = static_cast<float>(above + index) * rows_.row - noted.scroll;
        noted.ids[kAnchorItself] = ids_[at];
        if (index > 0) noted.ids[kAnchorBefore] = ids_[at - 1];
        if (index < last) noted.ids[kAnchorAfter] = ids_[at + 1];
    }
    write_noted(window->StateStorage, noted);
}

void RowAnchor::end_rows() const {
    const int below = plan_ ? plan_->below : 0;
    for (int i = 0; i < below; ++i) ImGui::TableNextRow(ImGuiTableRowFlags_None, rows_.row);
}

}  // namespace pomi
