// The records-and-backup page and the printer page.
#include <imgui.h>
#include <imgui_stdlib.h>

#include "admin/admin_pages.h"
#include "admin/admin_state.h"
#include "admin/backup_settings.h"
#include "admin/page_card.h"
#include "admin/printer_settings.h"
#include "app/app.h"
#include "ui/widgets.h"

namespace pomi {

// Edits the backup form's retention days and its second backup folder. Both buttons only send
// commands, so the values are handled by the command, not here.
void backup_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    BackupForm& form = page.forms.backup;
    const ImU32 weak = p[Slot::weak_text];
    Frame card(page_card(p));
    field_label("기록 보관", 16.0f);
    ImGui::SameLine();
    text_field("keep_days", form.keep_days, 70.0f);
    ImGui::SameLine();
    regular_text("일 (지나면 오래된 것부터 지움, 주차 중·인계 차는 안 지움)", 14.0f, weak);
    field_label("둘째 백업 폴더", 16.0f);
    ImGui::SameLine();
    text_field("backup_dir2", form.backup_dir2, 360.0f, 0, "예: E:\\포미주차백업 (USB)");
    ImGui::PushTextWrapPos(0.0f);
    // The default backup line depends on the data folder and can be long, so it wraps at the
    // window's edge.
    regular_text(default_backup_line(page.state.data_dir), 14.0f, weak);
    ImGui::PopTextWrapPos();
    if (themed_button(page.theme(), "저장", true, 140.0f, 46.0f)) page.command(AdminOp::SaveBackup);
    ImGui::SameLine();
    if (themed_button(page.theme(), "지금 백업", false, 140.0f, 46.0f)) page.command(AdminOp::BackupNow);
}

// Binds the printer form's fields directly. The test print uses these fields as typed, so a
// setting can be tried before it is saved.
void printer_page(const AdminPage& page) {
    const ThemePalette& p = page.p;
    PrinterForm& form = page.forms.printer;
    Frame card(page_card(p));
    ImGui::PushTextWrapPos(0.0f);
    regular_text("옛 프로그램과 같은 방식: 빅솔론 SRP-350, COM 포트 시리얼. USB 드라이버로 설치했다면 포트 칸에 "
                 "윈도우 프린터 이름을 적어요.",
                 15.0f, p[Slot::weak_text]);
    ImGui::PopTextWrapPos();
    field_label("포트", 16.0f);
    ImGui::SameLine();
    text_field("port", form.port, 200.0f);
    ImGui::SameLine();
    regular_text("속도", 16.0f);
    ImGui::SameLine();
    text_field("baud", form.baud, 90.0f);
    check_box("입차 때 입차표 뽑기(티켓 번호 크게)", &form.print_ticket);
    field_label("상호", 16.0f);
    ImGui::SameLine();
    text_field("head", form.head, 360.0f);
    regular_text("영수증 아래 글(사업자번호·주소·전화)", 16.0f);
    // The footer holds several lines, so it gets a multi-line box four text lines tall plus 12
    // pixels; with a 16-pixel line height, the box is 76 pixels high.
    ImGui::InputTextMultiline("##foot", &form.foot, ImVec2(520.0f, ImGui::GetTextLineHeight() * 4 + 12.0f));
    if (themed_button(page.theme(), "저장", true, 140.0f, 46.0f)) page.command(AdminOp::SavePrinter);
    ImGui::SameLine();
    if (themed_button(page.theme(), "시험 인쇄", false, 140.0f, 46.0f)) page.command(AdminOp::TestPrint);
}

}  // namespace pomi
