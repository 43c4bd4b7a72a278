// The locations and full-discount reasons page.
#include <imgui.h>

#include <optional>

#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/page_card.h"
#include "admin/place_lists.h"
#include "app/app.h"

namespace pomi {
namespace {

template <class Edit>
void edit_later(App& app, Edit edit) {
    queue_admin(app, [edit](App& a) {
        edit(admin_state(a).forms.places);
        return AdminReply{};
    });
}

template <class Row>
void remove_row_later(App& app, std::vector<Row> PlaceLists::*rows, std::size_t index) {
    edit_later(app, [rows, index](PlaceLists& lists) {
        auto& list = lists.*rows;
        if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

void locations_card(App& app, PlaceLists& lists, const ThemePalette& p) {
    Frame card(page_card(p));
    bold_text("주차 위치", 18.0f);
    regular_text("이름과 줄임말(목록·팝업에 보임)", 14.0f, p[Slot::weak_text]);
    for (std::size_t i = 0; i < lists.locations.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        text_field("name", lists.locations[i].first, 200.0f);
        ImGui::SameLine();
        text_field("short", lists.locations[i].second, 80.0f);
        ImGui::SameLine();
        if (ImGui::Button("빼기")) remove_row_later(app, &PlaceLists::locations, i);
        ImGui::PopID();
    }
    if (ImGui::Button("+ 위치")) edit_later(app, [](PlaceLists& l) { l.locations.emplace_back(); });
    if (themed_button(app.ui.theme, "위치 저장", true, 160.0f, 44.0f)) {
        queue_admin_work(app, [](AdminState& state, Store& store) {
            return save_location_rows(state.session, state.forms.places, store);
        });
    }
}

void reasons_card(App& app, PlaceLists& lists, const ThemePalette& p) {
    Frame card(page_card(p));
    bold_text("전액 할인 사유", 18.0f);
    for (std::size_t i = 0; i < lists.reasons.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        text_field("reason", lists.reasons[i], 240.0f);
        ImGui::SameLine();
        if (ImGui::Button("빼기")) remove_row_later(app, &PlaceLists::reasons, i);
        ImGui::PopID();
    }
    if (ImGui::Button("+ 사유")) edit_later(app, [](PlaceLists& l) { l.reasons.emplace_back(); });
    if (themed_button(app.ui.theme, "사유 저장", true, 160.0f, 44.0f)) {
        queue_admin_work(app, [](AdminState& state, Store& store) {
            return save_reason_rows(state.session, state.forms.places, store);
        });
    }
}

}  // namespace

void places_page(App& app, const ThemePalette& p) {
    PlaceLists& lists = admin_state(app).forms.places;
    ImGui::PushID("locations");
    locations_card(app, lists, p);
    ImGui::PopID();
    add_space(kCardGap);
    ImGui::PushID("reasons");
    reasons_card(app, lists, p);
    ImGui::PopID();
}

}  // namespace pomi
