#include "records/closing_day_sections.h"

#include <imgui.h>

#include <algorithm>

#include "app/app.h"
#include "records/closing_report_panel.h"
#include "records/closing_texts.h"
#include "ui/fonts.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

constexpr float kDayButtonHeight = 46.0f;

struct DayButton {
    const char* label;
    float width;
    bool primary;
};

// The status text, then the buttons standing at the right edge of the row
// (on a line of their own when they do not fit beside the longest status the
// day can show, so closing the day never moves them).
void closing_status_line(const App& app, ActionSink& actions, bool closed, const ClosingView& view,
                         const std::string& day, const ThemePalette& p) {
    const float left = ImGui::GetCursorPosX();
    const float right = left + ImGui::GetContentRegionAvail().x;
    measured_text_box(view.status, closed ? p[Slot::good] : p[Slot::bad], kDayButtonHeight);

    const DayButton buttons[] = {{closed ? "마감 다시 확정" : "영업 마감", 170.0f, true},
                                 {"요약 인쇄", 120.0f, false},
                                 {"주차 내역 인쇄", 150.0f, false},
                                 {"CSV 저장", 110.0f, false}};
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float width = -spacing;
    for (const DayButton& b : buttons) width += b.width + spacing;
    const float start = right - width;
    ImGui::SameLine();
    if (left + view.status_room + spacing > start) ImGui::NewLine();
    ImGui::SetCursorPosX(std::max(start, ImGui::GetCursorPosX()));

    const int theme = app.ui.theme;
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        if (i > 0) ImGui::SameLine();
        if (!themed_button(theme, buttons[i].label, buttons[i].primary, buttons[i].width, kDayButtonHeight)) continue;
        switch (i) {
            case 0: actions.push(Action::AskCloseDay{day}); break;
            case 1: actions.push(Action::PrintDaySummary{day}); break;
            case 2: actions.push(Action::PrintParkList{day}); break;
            default: actions.push(Action::ExportCsv{"day"}); break;
        }
    }
}

// Where the texts of the waiting rows end: the car numbers and the lines each
// take their widest, so the lines start at one x and the buttons stand in one column.
struct HandoverColumns {
    float number = 0.0f;  // the car number's width
    float button = 0.0f;  // the button's x in the window
};

constexpr float kHandoverRow = 36.0f;

HandoverColumns handover_columns(const std::vector<const Park*>& waiting) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    HandoverColumns columns;
    float line = 0.0f;
    for (const Park* car : waiting) {
        columns.number = std::max(columns.number, text_size(car->last4, 20.0f, true).x);
        line = std::max(line, text_size(handover_waiting_line(*car), 16.0f, false).x);
    }
    columns.button = ImGui::GetCursorPosX() + columns.number + spacing + line + spacing;
    return columns;
}

void handover_row_input(const App& app, ActionSink& actions, const Park& car, const HandoverColumns& columns,
                        const ThemePalette& p) {
    ImGui::PushID(static_cast<int>(car.id));
    const float left = ImGui::GetCursorPosX();
    centred_text_box(car.last4, 20.0f, true, std::nullopt, kHandoverRow);
    ImGui::SameLine();
    ImGui::SetCursorPosX(left + columns.number + ImGui::GetStyle().ItemSpacing.x);
    centred_text_box(handover_waiting_line(car), 16.0f, false, p[Slot::bad], kHandoverRow);
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), columns.button));
    if (themed_button(app.ui.theme, "입력", true, 90.0f, kHandoverRow))
        actions.push(Action::OpenCorrection{car.id});
    ImGui::PopID();
}

}  // namespace

void day_closing_section(const App& app, ActionSink& actions, bool closed, const ClosingView& view,
                         const std::string& day, const ThemePalette& p) {
    Frame frame(closing_card_style(p));
    closing_status_line(app, actions, closed, view, day, p);
    // The line of the difference is kept while there is none: a correction
    // or a closing moves no card below.
    if (view.difference) regular_text(*view.difference, 16.0f, p[Slot::bad]);
    else ImGui::Dummy(ImVec2(0.0f, font(16.0f, false)->FontSize));
}

void handover_report(const App& app, ActionSink& actions, const std::string& day, const std::vector<Park>& corrected,
                     const std::vector<std::string>& corrected_lines, const ThemePalette& p) {
    std::vector<const Park*> waiting;
    for (const Park& car : app.lists.handover)
        if (car.biz_in == day) waiting.push_back(&car);
    if (waiting.empty() && corrected.empty()) return;
    {
        Frame frame(closing_card_style(p));
        bold_text(handover_title(waiting.size(), corrected), 17.0f);
        const HandoverColumns columns = handover_columns(waiting);
        for (const Park* car : waiting) handover_row_input(app, actions, *car, columns, p);
        for (const std::string& line : corrected_lines) regular_text(line, 16.0f);
    }
    closing_card_gap();
}

}  // namespace pomi
