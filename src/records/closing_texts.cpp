/*
 * Builds the strings and sums for the closing screen's cards, the day-closing confirmation and the
 * security-office list, from report rows and parked cars. Money and count sums go through
 * saturating addition, so they clamp at the 64-bit ends instead of wrapping. Clock texts are cut
 * out of stamps by character position. Car lists are filtered by comparing the business entry date
 * with the given date. Each function reads only its arguments and returns a new value.
 */
#include "records/closing_texts.h"

#include <algorithm>

#include "app/audit_texts.h"
#include "core/src/calendar.h"
#include "core/src/text.h"
#include "printout/number_text.h"
#include "core/src/saturating.h"

namespace pomi {
namespace {

std::string n(std::int64_t value) { return std::to_string(value); }
std::string won(std::int64_t amount) { return money_text(amount) + "원"; }

// Sums of stored money stay at the 64-bit ends instead of wrapping.
std::int64_t add(std::int64_t a, std::int64_t b) { return saturating_add(a, b); }

std::string stamp_cut(std::string_view stamp, std::size_t from) {
    // From a "YYYY-MM-DD HH:MM:SS" stamp, a start of 11 gives "HH:MM" and a start of 5 gives
    // "MM-DD HH:MM".
    return stamp.size() < 16 ? std::string() : char_slice(stamp, from, 16);
}

}  // namespace

std::string stamp_clock(std::string_view stamp) { return stamp_cut(stamp, 11); }
std::string stamp_day_clock(std::string_view stamp) { return stamp_cut(stamp, 5); }

StoreTotals store_totals(const std::vector<StoreSummary>& rows) {
    StoreTotals t;
    std::int64_t weighted = 0;
    for (const StoreSummary& r : rows) {
        t.in_cnt = add(t.in_cnt, r.in_cnt);
        t.out_cnt = add(t.out_cnt, r.out_cnt);
        t.fee_before = add(t.fee_before, r.fee_before);
        t.discount_amt = add(t.discount_amt, r.discount_amt);
        t.fee_after = add(t.fee_after, r.fee_after);
        t.discount_cnt = add(t.discount_cnt, r.discount_cnt);
        t.full_cnt = add(t.full_cnt, r.full_cnt);
        // Averages are weighted by exits. A store with 2 exits at 10 minutes and one with 6 exits
        // at 30 minutes add up to 200; 200 / 8 gives an average of 25.
        weighted = add(weighted, saturating_mul(r.out_cnt, r.avg_min));
        // Because max_min starts at 0, a negative maximum never shows.
        t.max_min = std::max(t.max_min, r.max_min);
    }
    // Integer division truncates the average. With no exits the average is 0, which avoids
    // dividing by zero.
    t.avg_min = t.out_cnt > 0 ? weighted / t.out_cnt : 0;
    return t;
}

std::vector<const DayTotals*> active_days(const std::vector<DayTotals>& days) {
    std::vector<const DayTotals*> shown;
    for (const DayTotals& d : days)
        if (d.in_cnt != 0 || d.out_cnt != 0) shown.push_back(&d);
    return shown;
}

DayTotals days_total(const std::vector<const DayTotals*>& days) {
    DayTotals t;
    for (const DayTotals* d : days) {
        t.in_cnt = add(t.in_cnt, d->in_cnt);
        t.out_cnt = add(t.out_cnt, d->out_cnt);
        t.fee_before = add(t.fee_before, d->fee_before);
        t.discount_amt = add(t.discount_amt, d->discount_amt);
        t.fee_after = add(t.fee_after, d->fee_after);
        t.full_cnt = add(t.full_cnt, d->full_cnt);
    }
    return t;
}

std::string day_label(std::string_view date) {
    const std::string full = date_with_weekday(date);
    // Skips the first five characters of the full weekday date. A text of five bytes or fewer
    // gives an empty label.
    return full.size() > 5 ? char_slice(full, 5, char_count(full)) : std::string();
}

std::array<WeekdayStat, 7> weekday_stats(const std::vector<DayTotals>& days) {
    std::array<WeekdayStat, 7> stats{};
    for (const DayTotals& d : days) {
        // A day without exits adds nothing, not even to the weekday's count of days.
        if (d.out_cnt == 0) continue;
        const std::optional<std::chrono::year_month_day> date = read_date(d.date);
        if (!date) continue;
        // Subtracting 1 from the ISO weekday gives index 0 for Monday through 6 for Sunday.
        WeekdayStat& s = stats[std::chrono::weekday(std::chrono::sys_days(*date)).iso_encoding() - 1];
        s.days += 1;
        s.out_cnt = add(s.out_cnt, d.out_cnt);
        s.fee_after = add(s.fee_after, d.fee_after);
    }
    return stats;
}

std::string weekday_average_text(const WeekdayStat& stat) {
    // Truncating division: 100000 over 3 days shows as 33333.
    return stat.days > 0 ? money_text(stat.fee_after / stat.days) : "-";
}

std::string discount_usage_line(const DiscountUsage& u) {
    return u.store_name + " · " + u.name + " — " + n(u.cars) + "대 · " + n(u.sheets) + "장 · " +
           duration_text(u.minutes);
}

std::string full_discount_title(const std::vector<Park>& cars) {
    std::int64_t unpaid = 0;
    // Full-discount cars are summed by their fee before the discount.
    for (const Park& car : cars) unpaid = add(unpaid, car.fee_before);
    return "전액 할인 " + n(static_cast<std::int64_t>(cars.size())) + "건 · 안 받은 돈 " + won(unpaid);
}

std::string full_discount_line(const Park& car) {
    // A store's own full-discount kind records no reason: its field is left out.
    std::string line = car.last4 + " 티켓" + n(car.id) + " · " + car.store_name + " · ";
    if (!car.full_reason.empty()) line += car.full_reason + " · ";
    return line + won(car.fee_before);
}

std::int64_t hour_scale(const std::vector<HourCount>& hours) {
    std::int64_t scale = 1;
    // Starting at 1 keeps the divisor above zero on an hourless or all-zero day.
    for (const HourCount& h : hours) scale = std::max({scale, h.in_cnt, h.out_cnt});
    return scale;
}

float hour_bar_width(std::int64_t count, std::int64_t scale, float area) {
    if (count <= 0 || scale <= 0) return 0.0f;
    // Bars are proportional to the largest count. With a scale of 40 and an area of 220, a count
    // of 10 gives a bar 55 wide.
    return static_cast<float>(static_cast<double>(count) * area / static_cast<double>(scale));
}

std::string hour_label(std::int64_t hour) {
    // Only hours 0 to 9 are padded: 9 becomes "09시". Negative hours stay unpadded.
    std::string label = hour < 10 && hour >= 0 ? "0" : "";
    label += n(hour);
    label += "시";
    return label;
}

std::string hour_figures(const HourCount& h) {
    return "입 " + n(h.in_cnt) + " · 출 " + n(h.out_cnt) + " · " + won(h.amount);
}

std::string correction_line(const CorrectionRow& row) {
    std::string out = join_nonempty({stamp_day_clock(row.at), row.last4}, " ") + " · " + row.what +
                      audit_change_text(row.kind(), row.before, row.after);
    if (!row.reason.empty()) out += " · " + row.reason;
    return out;
}

std::string closing_status_text(const ClosingInfo& c) {
    return "마감함 · " + n(c.version) + "판 · " + stamp_day_clock(c.closed_at) + " · 그때 받은 돈 " +
           won(c.total_after) + " · 보안실 인계 " + n(c.handover_cnt) + "대";
}

std::optional<std::string> closing_difference_line(const ClosingInfo& closing,
                                                   const std::vector<StoreSummary>& stores) {
    std::int64_t now = 0;
    for (const StoreSummary& s : stores) now = add(now, s.fee_after);
    // An unchanged total produces no line.
    if (now == closing.total_after) return std::nullopt;
    std::int64_t change = 0;
    // If the subtraction overflows, the difference clamps to INT64_MAX when the current sum is
    // positive and to INT64_MIN otherwise.
    if (__builtin_sub_overflow(now, closing.total_after, &change)) change = now > 0 ? INT64_MAX : INT64_MIN;
    return "마감 때 " + won(closing.total_after) + " → 보정·고침 뒤 " + won(now) + " (차이 " + won(change) +
           ") — '마감 다시 확정'으로 굳히세요";
}

std::vector<Park> cars_of_day(const std::vector<Park>& cars, std::string_view date) {
    std::vector<Park> of_day;
    // Keeps only an exact match of the business entry date.
    for (const Park& car : cars)
        if (car.biz_in == date) of_day.push_back(car);
    return of_day;
}

std::string handover_title(std::size_t waiting, const std::vector<Park>& corrected) {
    std::int64_t sum = 0;
    for (const Park& car : corrected) sum = add(sum, car.fee_after);
    return "보안실 인계 " + n(static_cast<std::int64_t>(waiting)) + "대 · 보정 " +
           n(static_cast<std::int64_t>(corrected.size())) + "대 (" + won(sum) + ")";
}

std::string handover_waiting_line(const Park& car) {
    return "티켓 " + n(car.id) + " · " + car.store_name + " · " + stamp_clock(car.in_at) + " 입차 — 보정 기다림";
}

std::string corrected_line(const Park& car) {
    // A car without an exit time gets an empty clock.
    return car.last4 + "  티켓 " + n(car.id) + " · " + car.store_name + " · " + stamp_clock(car.out_at.value_or("")) +
           " 출차 · " + won(car.fee_after);
}

std::vector<Park> cars_to_hand_over(const std::vector<Park>& parked, std::string_view date) {
    std::vector<Park> cars;
    for (const Park& car : parked)
        if (car.biz_in <= date) cars.push_back(car);
    return cars;
}

std::string close_day_title(std::string_view date, bool closed_before) {
    return date_with_weekday(date) + (closed_before ? " 마감 다시 확정" : " 영업 마감");
}

std::string close_day_note(std::size_t cars) {
    // With no cars the note speaks only of fixing the day's figures and printing the summary.
    if (cars == 0) return "남은 차가 없어요. 그날 숫자를 굳히고 요약을 영수증으로 뽑을 수 있어요.";
    return "아직 안 나간 차 " + n(static_cast<std::int64_t>(cars)) +
           "대는 '보안실 인계'로 넘겨요. 보안실 장부를 보고 나중에 보정하면 이 날 마감에 더해져요.";
}

std::string close_day_car_line(const Park& car) {
    std::string out = car.last4 + "  티켓 " + n(car.id) + " · " + car.store_name + " · " + stamp_clock(car.in_at) + " 입차";
    if (!car.loc_short.empty()) out += " · " + car.loc_short;
    return out;
}

std::string close_day_button(std::size_t cars) {
    const std::string label =
        cars > 0 ? "보안실로 " + n(static_cast<std::int64_t>(cars)) + "대 넘기고 마감" : "마감 확정 + 요약 인쇄";
    return label + " (Enter)";
}

std::string day_closed_text(std::string_view date, const DayClosed& closed) {
    std::string out = std::string(date) + " 마감 " + n(closed.version) + "판";
    // The hand-over part is added only when at least one car was handed over.
    if (closed.handed > 0) out += " · 보안실 인계 " + n(closed.handed) + "대";
    return out;
}

std::string handover_dialog_line(const Park& car) {
    return "티켓 " + n(car.id) + " · " + car.store_name + " · " + stamp_clock(car.in_at) + " 입차 (" + car.biz_in + ")";
}

}  // namespace pomi
