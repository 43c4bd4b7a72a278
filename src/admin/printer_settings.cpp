/*
 * Saves the printer page's fields as settings and builds a test print from them. Saving requires
 * the speed to parse as a baud rate. It stores the trimmed port, speed and header, the ticket flag
 * as "1" or "0", and the footer unchanged. The test print renders the typed shop texts to ESC/POS
 * bytes and hands them back in the reply as a print job rather than printing here.
 */
#include "admin/printer_settings.h"

#include "core/src/text.h"
#include "printout/escpos.h"
#include "printout/printer_target.h"
#include "printout/test_page.h"
#include "store/store.h"

namespace pomi {

AdminReply save_printer_settings(const AdminSession& session, const PrinterForm& form, Store& store) {
    if (auto refused = admin_refusal(session)) return *refused;
    const std::string baud = trim(form.baud);
    if (!baud_from_text(baud)) return error_reply("속도는 숫자로(보통 9600)");
    return status_reply(store.save_settings({{"port", trim(form.port)},
                                             {"baud", baud},
                                             {"print_ticket", form.print_ticket ? "1" : "0"},
                                             {"head", trim(form.head)},
                                             {"foot", form.foot}},
                                            kWhoAdmin, "프린터 " + form.port + " " + form.baud),
                        "저장했어요");
}

AdminReply test_print(const AdminSession& session, const PrinterForm& form) {
    if (auto refused = admin_refusal(session)) return *refused;
    Result<std::string> bytes = render_escpos(layout_test_page(ShopTexts{form.head, form.foot}));
    if (!bytes) return error_reply(bytes.error().text());
    AdminReply reply;
    reply.print = PrintJob{PrinterTarget{form.port, baud_from_text(trim(form.baud)).value_or(9600)},
                             std::move(*bytes), kTestPrintSent, ""};
    return reply;
}

}  // namespace pomi
