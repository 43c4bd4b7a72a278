/*
 * Turns the typed search form into a SearchFilter and builds the quick date ranges. Combo
 * positions become statuses, discount conditions and store ids through small lookups. The period
 * fields are parsed against today's year only here, when a search runs.
 */
#include "records/search_form.h"

#include "core/src/calendar.h"
#include "core/src/text.h"

namespace pomi {

namespace {

using namespace std::chrono;

// A period field: nothing when blank, the date when it reads, else the error.
Result<std::optional<std::string>> read_period_field(const std::string& typed, int year, const char* error) {
    // A blank or whitespace-only field means no bound, not an error.
    if (trim(typed).empty()) return std::optional<std::string>{};
    std::optional<std::string> date = parse_short_date(typed, year);
    if (!date) return refuse(error);
    return date;
}

}  // namespace

std::optional<ParkStatus> status_choice(std::size_t index) {
    switch (index) {
        case 1: return ParkStatus::In;
        case 2: return ParkStatus::Out;
        case 3: return ParkStatus::Void;
        case 4: return ParkStatus::Handover;
        default: return std::nullopt;
    }
}

DiscountFilter discount_choice(std::size_t index) {
    switch (index) {
        case 1: return DiscountFilter::NoDiscount;
        case 2: return DiscountFilter::WithDiscount;
        case 3: return DiscountFilter::FullOnly;
        default: return DiscountFilter::Any;
    }
}

std::string store_choice_face(std::size_t index, const std::vector<StoreRow>& all_stores) {
    if (index == 0) return kAllStoresChoice;
    if (index <= all_stores.size()) return all_stores[index - 1].policy.name;
    return "";
}

// 지난주 is the seven days before this week's Monday. 지난달 ends the day before this month's first, so
// for 2026-03-18 it ends on 2026-02-28.
std::array<QuickRange, 6> quick_ranges(year_month_day today) {
    const year_month_day monday = week_monday(today);
    const year_month_day month_first = today.year() / today.month() / day{1};
    const year_month_day last_month_first = shift_date(today, ClosingPeriod::Month, -1);
    const std::string t = date_text(today);
    const std::string yesterday = date_text(add_days(today, -1));
    return {{
        {"오늘", t, t},
        {"어제", yesterday, yesterday},
        {"이번 주", date_text(monday), t},
        {"지난주", date_text(add_days(monday, -7)), date_text(add_days(monday, -1))},
        {"이번 달", date_text(month_first), t},
        {"지난달", date_text(last_month_first), date_text(add_days(month_first, -1))},
    }};
}

Result<CheckedSearch> check_search_form(const SearchForm& form, const std::vector<StoreRow>& all_stores,
                                        year_month_day today) {
    const int year = static_cast<int>(today.year());
    auto from = read_period_field(form.typed_from, year, kFromDateError);
    // The start is read first, so when both fields are wrong only the start's error is shown.
    if (!from) return fail(std::move(from.error()));
    auto to = read_period_field(form.typed_to, year, kToDateError);
    if (!to) return fail(std::move(to.error()));

    CheckedSearch checked;
    SearchFilter& filter = checked.filter;
    filter.text = form.text;
    filter.by_out = form.by_out;
    filter.edited_only = form.edited_only;
    filter.discount = form.discount;
    // An empty end makes a one-day search: a start of 1122 alone sets both from and to to November
    // 22 of today's year, written back as "YYYY-MM-DD".
    if (*from) {
        filter.from = **from;
        filter.to = *to ? **to : **from;
        checked.typed_from = filter.from;
        checked.typed_to = filter.to;
    } else {
        // Without a start, a readable end still goes into the filter, and both texts stay as
        // typed.
        filter.to = to->value_or("");
        checked.typed_from = form.typed_from;
        checked.typed_to = form.typed_to;
    }
    // Position 0 and positions past the list leave store_id unset.
    if (form.store_index >= 1 && form.store_index <= all_stores.size())
        filter.store_id = all_stores[form.store_index - 1].id;
    filter.status = status_choice(form.status_index);
    return checked;
}

}  // namespace pomi
