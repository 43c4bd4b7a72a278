// The stores page: the store chips and the fee-policy editor.
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/page_card.h"
#include "admin/store_editor.h"
#include "app/app.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Indexed by the DiscountMode value cast to int; the combo casts indices 0 to 2 back to
// DiscountMode, so the order follows that enum.
constexpr const char* kModeLabels[] = {"전액", "정해진 분(장수)", "분 입력(확인증)"};

// Clicking a chip only queues EditStore with the store's id; the editor changes when the queued
// actions are carried out after drawing.
void store_list(const AdminPage& page, const StoreEditor& editor) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (const StoreRow& row : page.app.lists.all_stores) {
        const bool dark = page.p.dark;
        // The store id keeps chips with the same name apart; it is narrowed to int for ImGui.
        ImGui::PushID(static_cast<int>(row.id));
        if (themed_toggle(page.theme(), store_chip_label(row), editor.store_id == row.id,
                          store_color_in_theme(row.color, dark)))
            page.command(AdminOp::EditStore, row.id);
        ImGui::PopID();
        ImGui::SameLine();
        // Chips stay on one line until fewer than 160 px remain; with the right edge at 800 and
        // the cursor at 650, 810 > 800 starts a new line.
        if (ImGui::GetCursorScreenPos().x + 160.0f > right) ImGui::NewLine();
    }
    if (themed_button(page.theme(), "+ 매장 추가", false, 0.0f, 40.0f)) page.command(AdminOp::NewStore);
}

// The name and the colour are written straight into the editor's copy; nothing is stored until
// saving.
void name_color_row(StoreEditor& editor, const ThemePalette& p) {
    field_label("이름", 16.0f);
    ImGui::SameLine();
    text_field("store_name", editor.policy.name, 220.0f);
    ImGui::SameLine();
    regular_text("색", 16.0f);
    for (std::uint32_t color : kSwatchColors) {
        ImGui::SameLine();
        ImGui::PushID(static_cast<int>(color));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        if (invisible_button("swatch", ImVec2(30.0f, 30.0f))) editor.color = color;
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 centre(at.x + 15.0f, at.y + 15.0f);
        draw->AddCircleFilled(centre, 13.0f, store_color_in_theme(color, p.dark));
        // The ring, of radius 15 around a disc of 13, marks the chosen colour; a colour outside
        // kSwatchColors shows no ring.
        if (editor.color == color) draw->AddCircle(centre, 15.0f, p[Slot::text], 0, 2.0f);
        ImGui::PopID();
    }
}

// Each cell points at a policy field, so number_field writes the typed value straight into the
// policy.
void fee_policy_grid(FeePolicy& policy) {
    struct Cell {
        const char* label;
        std::int64_t* value;
        const char* unit;
    };
    const Cell cells[] = {
        {"기본 시간", &policy.base_min, "분"},       {"기본 요금", &policy.base_fee, "원"},
        {"추가 단위", &policy.unit_min, "분"},       {"단위 요금", &policy.unit_fee, "원"},
        {"유예(경계마다)", &policy.grace_min, "분"}, {"무료 회차", &policy.free_min, "분"},
    };
    // The labels of a column take the width of its longest, so every field of
    // the column starts at one x.
    float label_widths[2] = {0.0f, 0.0f};
    // Cells fill the table row by row, so even indices land in the left column and odd ones in the
    // right.
    for (std::size_t i = 0; i < std::size(cells); ++i)
        label_widths[i % 2] = std::max(label_widths[i % 2], text_size(cells[i].label, 16.0f, false).x);
    // When BeginTable returns false, EndTable must not be called, so the function returns early.
    if (!ImGui::BeginTable("fee_grid", 2, ImGuiTableFlags_SizingFixedFit)) return;
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        ImGui::TableNextColumn();
        number_field(cells[i].label, *cells[i].value, cells[i].unit, label_widths[i % 2]);
    }
    ImGui::EndTable();
}

// Names, modes and minutes are edited in place; removing and adding are queued as commands, so the
// vector does not change while the loop holds `kind`.
void discount_rows(const AdminPage& page, StoreEditor& editor) {
    bold_text("할인 종류 (6개까지)", 16.0f);
    auto& kinds = editor.policy.discounts;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        DiscountKind& kind = kinds[i];
        ImGui::PushID(static_cast<int>(i));
        text_field("kind_name", kind.name, 180.0f);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(170.0f);
        const int mode = static_cast<int>(kind.mode);
        // "##mode" hides the label, and the row's PushID keeps each combo apart.
        if (ImGui::BeginCombo("##mode", kModeLabels[mode])) {
            for (int m = 0; m < 3; ++m)
                if (selectable_item(kModeLabels[m], m == mode)) kind.mode = static_cast<DiscountMode>(m);
            ImGui::EndCombo();
        }
        // Leaving the Minutes mode hides the field but keeps the minutes in the kind.
        if (kind.mode == DiscountMode::Minutes) {
            ImGui::SameLine();
            number_field("", kind.minutes, "분");
        }
        ImGui::SameLine();
        if (plain_button("빼기")) page.command(AdminOp::RemoveDiscountKind, static_cast<std::int64_t>(i));
        ImGui::PopID();
    }
    // The button disappears at six kinds.
    if (kinds.size() < kMaxDiscountKinds && plain_button("+ 할인 종류"))
        page.command(AdminOp::AddDiscountKind);
}

// The fee and the preview are worked out every frame from the unsaved policy, so they follow each
// edit.
void fee_test_box(StoreEditor& editor, const ThemePalette& p) {
    ImGui::AlignTextToFramePadding();  // the texts of the row on the field's text line
    bold_text("바로 계산해 보기", 16.0f);
    ImGui::SameLine();
    text_field("test_minutes", editor.test_minutes, 70.0f);
    ImGui::SameLine();
    regular_text("분 →", 16.0f);
    ImGui::SameLine();
    bold_text(test_box_fee(editor), 20.0f, p[Slot::accent]);
    // A wrap position of 0 wraps the preview at the window's edge.
    ImGui::PushTextWrapPos(0.0f);
    regular_text(preview_line(editor.policy), 14.0f, p[Slot::weak_text]);
    ImGui::PopTextWrapPos();
}

void save_buttons(const AdminPage& page, const StoreEditor& editor) {
    if (themed_button(page.theme(), "저장", true, 200.0f, 52.0f)) page.command(AdminOp::SaveStore);
    // A new store has no stored row to hide, so only saving is offered.
    if (!editor.store_id) return;
    ImGui::SameLine();
    if (themed_button(page.theme(), hide_show_label(editor, page.app.lists.all_stores), false, 160.0f, 52.0f))
        page.command(AdminOp::ToggleStoreShown);
}

}  // namespace

void stores_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    // The editor lives in the page's forms, so unsaved edits persist from frame to frame.
    StoreEditor& editor = page.forms.store;
    store_list(page, editor);
    add_space(kCardGap);
    Frame card(page_card(p));
    name_color_row(editor, p);
    add_space(6.0f);
    fee_policy_grid(editor.policy);
    check_box("기본 요금은 할인으로 안 깎음(발렛비처럼) — 전액 할인만 0원", &editor.policy.base_always);
    add_space(8.0f);
    discount_rows(page, editor);
    add_space(10.0f);
    fee_test_box(editor, p);
    add_space(12.0f);
    save_buttons(page, editor);
}

}  // namespace pomi
