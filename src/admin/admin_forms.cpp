/*
 * Refills the admin forms from the store after a login: the store editor, the location and reason
 * lists, and the backup and printer settings, each setting read with a default text.
 */
#include "admin/admin_forms.h"

#include <utility>

#include "store/store.h"

namespace pomi {

void load_admin_forms(AdminForms& forms, Store& store) {
    std::vector<StoreRow> all = store.stores(true);
    // With no stores at all, the editor gets nullopt, which opens a new store.
    edit_store(forms.store, all.empty() ? std::nullopt : std::optional<StoreRow>(std::move(all.front())));

    forms.places.locations.clear();
    for (Location& location : store.locations(false))
        forms.places.locations.emplace_back(std::move(location.name), std::move(location.short_name));
    forms.places.reasons = store.full_reasons();

    // Missing settings take the defaults given here. print_ticket is on only for the exact text
    // "1".
    forms.backup = BackupForm{store.setting("keep_days", "365"), store.setting("backup_dir2", "")};
    forms.printer = PrinterForm{store.setting("port", "COM1"), store.setting("baud", "9600"), store.setting("head", ""),
                                store.setting("foot", ""), store.setting("print_ticket", "0") == "1"};
}

}  // namespace pomi
