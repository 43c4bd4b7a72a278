#include "desk/show_dialog.h"

#include <string>

#include "app/widgets.h"
#include "desk/exit_dialog.h"
#include "desk/new_entry_dialog.h"
#include "desk/pick_car_dialog.h"
#include "desk/reason_dialog.h"
#include "desk/record_detail_dialog.h"

namespace pomi {
namespace {

// Stands in for a dialog whose body is not drawn here yet: its heading and a
// way out (Escape works as everywhere).
void placeholder_body(DialogContext& ctx, const std::string& heading) {
    bold_text(heading, 24.0f, ctx.color(Slot::text));
    add_space(14.0f);
    if (dialog_button(ctx, "닫기", false, 140.0f, 54.0f)) ctx.keep_open = false;
}

}  // namespace

void show_dialog(Dialog& dialog, DialogContext& ctx) {
    std::visit(overloaded{
                   [&](NewEntryDialog& d) { show_new_entry_dialog(d, ctx); },
                   [&](PickCarDialog& d) { show_pick_car_dialog(d, ctx); },
                   [&](RecordDetailDialog& d) { show_record_detail_dialog(d, ctx); },
                   [&](ExitDialog& d) { show_exit_dialog(d, ctx); },
                   [&](ReasonDialog& d) { show_reason_dialog(d, ctx); },
                   // The closing confirmation and the security-office list take these places.
                   [&](CloseDayDialog& d) { placeholder_body(ctx, d.date + " 영업 마감"); },
                   [&](HandoverDialog&) { placeholder_body(ctx, "보안실 인계"); },
               },
               dialog);
}

}  // namespace pomi
