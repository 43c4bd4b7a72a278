// The correction log, the master's record-size and deletion page, and the
// update page.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/backup_settings.h"
#include "admin/correction_log.h"
#include "admin/page_card.h"
#include "admin/record_purge.h"
#include "admin/update_view.h"
#include "app/app.h"
#include "online/app_version.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

// Shows the stored size figures and the retention field. That field is the same backup-form text
// the backup page edits, so a value typed on either page shows on both.
void record_size_card(const AdminPage& page, const DbStats& stats) {
    const ThemePalette& p = page.p;
    Frame card(page_card(p));
    bold_text("기록 용량", 18.0f);
    regular_text(record_size_line(stats), 16.0f);
    field_label("보관 기간", 16.0f);
    ImGui::SameLine();
    text_field("keep_days", page.forms.backup.keep_days, 70.0f);
    ImGui::SameLine();
    regular_text("일 (지나면 오래된 것부터 자동으로 지움)", 14.0f, p[Slot::weak_text]);
    ImGui::SameLine();
    if (themed_button(page.theme(), "저장", false, 90.0f, 36.0f)) page.command(AdminOp::SaveRetention);
}

void purge_card(const AdminPage& page, PurgeForm& form) {
    const ThemePalette& p = page.p;
    const ImU32 weak = p[Slot::weak_text];
    Frame card(page_card(p));
    bold_text("기간 정해 지우기", 18.0f);
    regular_text("입차한 날 기준. 지운 기록은 되돌릴 수 없어요(지우기 직전에 자동 백업). ", 14.0f, p[Slot::bad]);
    // The hint shows the short date form the deletion accepts.
    text_field("purge_from", form.from, 110.0f, 0, "1101");
    ImGui::SameLine();
    ImGui::TextUnformatted("~");
    ImGui::SameLine();
    text_field("purge_to", form.to, 110.0f, 0, "1121");
    ImGui::SameLine();
    check_box("주차 중·보안실 인계 차도", &form.include_parked);
    add_space(6.0f);
    bold_text("시험 데이터 전부 지우기", 18.0f);
    // A wrap position of 0 wraps at the window's right edge.
    ImGui::PushTextWrapPos(0.0f);
    regular_text("입출차·정정·마감 기록을 모두 지우고 티켓 번호를 1부터 다시 시작해요. 매장·요금·설정·계정은 그대로예요.",
                 14.0f, weak);
    ImGui::PopTextWrapPos();
    field_label("확인 글자", 15.0f);
    ImGui::SameLine();
    text_field("purge_word", form.word, 140.0f, 0, kPurgeWord);
    ImGui::SameLine();
    regular_text("← 지우기 라고 쳐야 아래 단추가 켜져요", 14.0f, weak);
    // Both deletion buttons share one armed state, so the one typed word enables either deletion.
    // The period fields are not checked here.
    const bool armed = purge_armed(form);
    if (themed_button(page.theme(), "기간 기록 지우기", armed, 200.0f, 48.0f)) page.command(AdminOp::DeletePeriod);
    ImGui::SameLine();
    if (themed_button(page.theme(), "시험 데이터 전부 지우기", armed, 240.0f, 48.0f))
        page.command(AdminOp::WipeTestData);
}

}  // namespace

// Draws only what is cached in the period. After a day is retyped, the old rows stay on screen
// until the cache is replaced.
void log_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    LogPeriod& period = page.forms.log;
    field_label("기간", 16.0f);
    ImGui::SameLine();
    text_field("log_from", period.from, 110.0f);
    ImGui::SameLine();
    ImGui::TextUnformatted("~");
    ImGui::SameLine();
    text_field("log_to", period.to, 110.0f);
    if (!period.cache) return;  // read by the next update step
    const std::vector<AuditLogRow>& rows = period.cache->rows;
    // The count covers all rows read, while at most kLogLinesShown lines are drawn below. For
    // example, 730 rows read give the count 730 and 500 drawn lines.
    regular_text(log_count_line(rows.size()), 14.0f, p[Slot::weak_text]);
    // A line wraps at the page's edge: the values of a policy, location or reason
    // change are long, and they are what the reader came for.
    const std::size_t shown = std::min(rows.size(), kLogLinesShown);
    ImGui::PushTextWrapPos(0.0f);
    for (std::size_t i = 0; i < shown; ++i) {
        regular_text(log_line(rows[i]), 14.0f);
        // Each drawn line reports its rectangle under "log:<index>", but only while a widget probe
        // is set.
        if (widget_probe_set())
            report_widget("log:" + std::to_string(i), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    }
    ImGui::PopTextWrapPos();
}

void purge_page(const AdminPage& page) {
    if (!page.state.stats) return;  // read by the next update step
    record_size_card(page, *page.state.stats);
    add_space(kCardGap);
    purge_card(page, page.forms.purge);
}

// Builds every line from the compiled version and the update state's status and offer through
// update_view. The offer lines appear only when the view carries them.
void update_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    const UpdateView view =
        update_view(APP_VERSION, page.app.update_state.update_status, page.app.update_state.update_offer);
    Frame card(page_card(p));
    bold_text(view.version_line, 20.0f);
    // Every line wraps at the page's edge: a failed check's status carries the
    // system's error text, and the notes are the server's, of any length.
    ImGui::PushTextWrapPos(0.0f);
    regular_text(kUpdateExplanation, 14.0f, p[Slot::weak_text]);
    regular_text(view.status_line, 16.0f);
    if (widget_probe_set())
        report_widget("update status", ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
    if (view.offer_line) bold_text(*view.offer_line, 17.0f, p[Slot::accent]);
    if (view.offer_notes) regular_text(*view.offer_notes, 15.0f);
    ImGui::PopTextWrapPos();
    // The check button only sends a command, and its result shows here only through the update
    // state.
    if (themed_button(page.theme(), "지금 확인", true, 160.0f, 46.0f)) page.command(AdminOp::CheckUpdate);
}

}  // namespace pomi
