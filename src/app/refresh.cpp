// The cached lists and the business-date change.
#include <utility>

#include "app/app.h"
#include "app/settings_read.h"
#include "core/src/clock.h"

namespace pomi {

// Rereads every cached list and restamps them; a new business date also marks the purge as due,
// once per day.
void App::refresh_lists() {
    const std::string today = today_text();
    if (today != lists.today) {
        lists.today = today;
        upkeep.purge_pending = true;
    }

    lists.stores = store.stores(false);
    lists.locations = store.locations(false);
    lists.full_reasons = store.full_reasons();
    lists.parked = store.parked_cars();
    lists.handover = store.handover_cars(std::move(lists.handover));
    lists.all_stores = store.stores(true);
    const std::string totals_day = today_text();
    lists.today_totals = store.store_summary(totals_day, totals_day);

    // Taken after the reads, which write nothing: a change made from here on
    // moves the stamp.
    upkeep.lists_stamp = store.data_stamp();
    // The frame stamp starts equal to the lists stamp, so refresh_if_changed finds nothing new
    // until something writes.
    upkeep.frame_stamp = upkeep.lists_stamp;
    // Bumped on every refresh, so anything keyed on the generation sees the new data.
    ++lists.data_generation;
    timers.last_refresh = clock::mono_millis();
    for (const Registry::StepFn& step : registry.refresh_steps()) step(*this);
}

void App::read_frame_stamp() { upkeep.frame_stamp = store.data_stamp(); }

// Own changes are read live, while other connections' commits come from this frame's stamp; gives
// nothing before a stamp has been read.
std::optional<DataStamp> App::data_stamp() {
    if (!upkeep.frame_stamp) return std::nullopt;
    return DataStamp{store.own_changes(), upkeep.frame_stamp->other_commits};
}

void App::refresh_if_changed() {
    const std::optional<DataStamp> stamp = store.data_stamp();
    upkeep.frame_stamp = stamp;
    // The reread is skipped only when a stamp was read, it equals the lists' stamp and the day has
    // not turned; an empty stamp always rereads.
    if (stamp && stamp == upkeep.lists_stamp && today_text() == lists.today) {
        timers.last_refresh = clock::mono_millis();
        return;
    }
    refresh_lists();
}

// Returns true while a run is going, or when a new day came during the run that just ended.
bool App::purge_step() {
    // Only one run goes at a time: a pending flag set during a run starts the next run after that
    // one ends.
    if (upkeep.purge_pending && !threads.purge) {
        upkeep.purge_pending = false;
        threads.purge.emplace(start_purge_thread(services.start_thread, store.data_dir(),
                                                 parse_keep_days(store.setting("keep_days", "365"))));
    }
    if (!threads.purge) return false;
    if (!threads.purge->poll()) return true;
    threads.purge.reset();
    read_frame_stamp();  // the purge's connection removed records
    request_backup(false, true);
    return upkeep.purge_pending;
}

ShopTexts App::shop_texts() { return ShopTexts{store.setting("head", ""), store.setting("foot", "")}; }

// Only the cached lists are searched, with the active stores first.
std::optional<StoreRow> App::listed_store(std::int64_t id) const {
    for (const std::vector<StoreRow>* list : {&lists.stores, &lists.all_stores})
        for (const StoreRow& row : *list)
            if (row.id == id) return row;
    return std::nullopt;
}

std::optional<StoreRow> App::store_by_id(std::int64_t id) {
    for (const StoreRow& row : lists.stores)
        if (row.id == id) return row;
    // An id that is not among the cached active stores goes to the store query.
    return store.store_by_id(id);
}

}  // namespace pomi
