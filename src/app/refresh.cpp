// The cached lists, the business-date change and the administration forms.
#include <utility>

#include "app/app.h"
#include "app/settings_read.h"
#include "core/src/clock.h"

namespace pomi {

void App::refresh_lists() {
    const std::string today = today_text();
    if (today != lists.today) {
        lists.today = today;
        store.purge_old(parse_keep_days(store.setting("keep_days", "365")));
        request_backup(false, true);
    }

    lists.stores = store.stores(false);
    lists.locations = store.locations(false);
    lists.full_reasons = store.full_reasons();
    lists.parked = store.query_parks("WHERE status='in' ORDER BY in_at DESC, id DESC");
    lists.handover = store.query_parks("WHERE status='handover' ORDER BY in_at, id");
    lists.all_stores = store.stores(true);
    const std::string totals_day = today_text();
    lists.today_totals = store.store_summary(totals_day, totals_day);

    ++lists.data_generation;
    ui.report_cache.reset();
    forms.log_cache.reset();
    timers.last_refresh = clock::mono_millis();
}

void App::reload_admin_data() {
    std::vector<StoreRow> all = store.stores(true);
    if (all.empty()) {
        edit_store(std::nullopt);
    } else {
        edit_store(std::move(all.front()));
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

void App::edit_store(std::optional<StoreRow> row) {
    if (row) {
        forms.edit_store_id = row->id;
        forms.edit_policy = std::move(row->policy);
        forms.edit_color = row->color;
        return;
    }
    forms.edit_store_id.reset();
    forms.edit_policy = FeePolicy{.name = {}, .base_min = 60, .base_fee = 5000, .unit_min = 10,
                                  .unit_fee = 1000, .grace_min = 3, .free_min = 0,
                                  .base_always = true, .discounts = {}};
    forms.edit_color = 0x1D8A4E;
}

ShopTexts App::shop_texts() { return ShopTexts{store.setting("head", ""), store.setting("foot", "")}; }

std::optional<StoreRow> App::store_by_id(std::int64_t id) {
    for (const StoreRow& row : lists.stores)
        if (row.id == id) return row;
    return store.store_by_id(id);
}

}  // namespace pomi
