// The locations and full-discount reasons page.
#include <imgui.h>

#include <optional>

#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/page_card.h"
#include "admin/place_lists.h"
#include "app/app.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Draws a name field and a short-name field for each location row and edits the typed rows in
// place. Adding and removing rows only sends commands, so the list itself changes outside this
// draw.
void locations_card(const AdminPage& page, PlaceLists& lists) {
    const ThemePalette& p = page.p;
    Frame card(page_card(p));
    bold_text("주차 위치", 18.0f);
    regular_text("이름과 줄임말(목록·팝업에 보임)", 14.0f, p[Slot::weak_text]);
    for (std::size_t i = 0; i < lists.locations.size(); ++i) {
        // Using the row index as the ID keeps the identical field labels and 빼기 buttons of
        // different rows apart.
        ImGui::PushID(static_cast<int>(i));
        text_field("name", lists.locations[i].first, 200.0f);
        ImGui::SameLine();
        text_field("short", lists.locations[i].second, 80.0f);
        ImGui::SameLine();
        // The index goes with the command so the handler knows which row to remove.
        if (plain_button("빼기")) page.command(AdminOp::RemoveLocation, static_cast<std::int64_t>(i));
        ImGui::PopID();
    }
    if (plain_button("+ 위치")) page.command(AdminOp::AddLocation);
    if (themed_button(page.theme(), "위치 저장", true, 160.0f, 44.0f)) page.command(AdminOp::SaveLocations);
}

// Uses the same layout as the locations card, with a single reason field per row.
void reasons_card(const AdminPage& page, PlaceLists& lists) {
    const ThemePalette& p = page.p;
    Frame card(page_card(p));
    bold_text("전액 할인 사유", 18.0f);
    for (std::size_t i = 0; i < lists.reasons.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        text_field("reason", lists.reasons[i], 240.0f);
        ImGui::SameLine();
        if (plain_button("빼기")) page.command(AdminOp::RemoveReason, static_cast<std::int64_t>(i));
        ImGui::PopID();
    }
    if (plain_button("+ 사유")) page.command(AdminOp::AddReason);
    if (themed_button(page.theme(), "사유 저장", true, 160.0f, 44.0f)) page.command(AdminOp::SaveReasons);
}

}  // namespace

void places_page(const AdminPage& page) {
    PlaceLists& lists = page.forms.places;
    // Separate ID scopes let both cards use row indices 0, 1, … as IDs without clashing.
    ImGui::PushID("locations");
    locations_card(page, lists);
    ImGui::PopID();
    add_space(kCardGap);
    ImGui::PushID("reasons");
    reasons_card(page, lists);
    ImGui::PopID();
}

}  // namespace pomi
