#pragma once
// The search screen's filter fields as typed, the six quick date ranges, and
// the check that turns the fields into the conditions of a record search.
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/result.h"
#include "store/reports.h"
#include "store/store_row.h"

namespace pomi {

// What the filter controls hold. Nothing of it is checked while it is typed
// or chosen; `check_search_form` reads it when a search runs.
struct SearchForm {
    std::string text;        // the number field: four digits or a part of the plate
    std::string typed_from;  // the period fields as typed ("1122", "20261122", ...)
    std::string typed_to;
    bool by_out = false;       // "출차한 날 기준"
    bool edited_only = false;  // "고친 적 있는 것만"
    std::size_t store_index = 0;   // 0 = all stores, k = the k-th store of the all-stores list
    std::size_t status_index = 0;  // a position of kStatusChoices
    DiscountFilter discount = DiscountFilter::Any;

    bool operator==(const SearchForm&) const = default;
};

// The entries of the status and discount combos; a position is the choice.
inline constexpr std::array<const char*, 5> kStatusChoices = {"상태 전체", "주차 중", "출차", "입차 취소",
                                                              "보안실 인계"};
inline constexpr std::array<const char*, 4> kDiscountChoices = {"할인 전체", "할인 없음", "할인 있음",
                                                                "전액 할인만"};
// The first entry of the store combo; the stores' names follow it.
inline constexpr const char* kAllStoresChoice = "매장 전체";

// The status a position of kStatusChoices stands for; none for 0 and beyond the list.
std::optional<ParkStatus> status_choice(std::size_t index);
// The discount condition of a position of kDiscountChoices (Any beyond the list).
DiscountFilter discount_choice(std::size_t index);
// The closed face of the store combo: "매장 전체" for 0, the k-th store's
// name, or an empty text beyond the list.
std::string store_choice_face(std::size_t index, const std::vector<StoreRow>& all_stores);

// One quick-range button: its label and the dates it puts into the period fields.
struct QuickRange {
    std::string_view label;
    std::string from;  // "YYYY-MM-DD"
    std::string to;

    bool operator==(const QuickRange&) const = default;
};

// "오늘", "어제", "이번 주", "지난주", "이번 달", "지난달" for `today`; weeks
// begin on Monday.
std::array<QuickRange, 6> quick_ranges(std::chrono::year_month_day today);

// A checked form: the conditions for the store and the texts the period
// fields show afterwards.
struct CheckedSearch {
    SearchFilter filter;
    std::string typed_from;
    std::string typed_to;

    bool operator==(const CheckedSearch&) const = default;
};

// Error texts of unreadable period fields.
inline constexpr const char* kFromDateError = "기간 앞 날짜 형식: 1122 또는 20261122";
inline constexpr const char* kToDateError = "기간 뒤 날짜 형식: 1122 또는 20261122";

// Reads the form. A period field that is not blank must be a date of four
// (MMDD of today's year), six (YYMMDD) or eight (YYYYMMDD) digits, else the
// error of that field (the start is checked first). A start alone is a
// one-day search; a filled start writes both dates back as "YYYY-MM-DD"; a
// blank start leaves both typed texts as they are. `store_index` names the
// store of `all_stores` at that position (none when 0 or beyond the list).
Result<CheckedSearch> check_search_form(const SearchForm& form, const std::vector<StoreRow>& all_stores,
                                        std::chrono::year_month_day today);

}  // namespace pomi
