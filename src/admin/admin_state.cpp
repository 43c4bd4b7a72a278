// The administration forms filled from the store and the settings.
#include <utility>
#include <vector>

#include "admin/admin_state.h"
#include "app/settings_read.h"

namespace pomi {

// Refills the forms from the store. The first row of stores(true) goes into the fee editor, or the
// defaults go in when there is none. Locations and reasons are copied as lists, and each setting
// text takes the second argument of store.setting as its fallback.
void reload_admin_data(App& app) {
    Store& store = app.store;
    Forms& forms = admin_state(app).forms;
    std::vector<StoreRow> all = store.stores(true);
    if (all.empty()) {
        edit_store(app, std::nullopt);
    } else {
        edit_store(app, std::move(all.front()));
    }

    forms.location_rows.clear();
    for (Location& location : store.locations(false))
        forms.location_rows.emplace_back(std::move(location.name), std::move(location.short_name));
    forms.reason_rows = store.full_reasons();

    forms.keep_days_text = store.setting("keep_days", "365");
    forms.backup_dir2_text = store.setting("backup_dir2", "");
    forms.port_text = store.setting("port", "COM1");
    forms.baud_text = store.setting("baud", "9600");
    forms.print_ticket = print_ticket_on(store.setting("print_ticket", "0"));
    forms.head_text = store.setting("head", "");
    forms.foot_text = store.setting("foot", "");
}

void edit_store(App& app, std::optional<StoreRow> row) {
    Forms& forms = admin_state(app).forms;
    if (row) {
        forms.edit_store_id = row->id;
        forms.edit_policy = std::move(row->policy);
        forms.edit_color = row->color;
        return;
    }
    forms.edit_store_id.reset();
    // No row means a new store: edit_store_id is cleared and the editor starts from a fixed policy
    // with 60 base minutes at a base fee of 5000, then 1000 per 10-minute unit and 3 grace
    // minutes.
    forms.edit_policy = FeePolicy{.name = {}, .base_min = 60, .base_fee = 5000, .unit_min = 10,
                                  .unit_fee = 1000, .grace_min = 3, .free_min = 0,
                                  .base_always = true, .discounts = {}};
    forms.edit_color = 0x1D8A4E;
}

}  // namespace pomi
