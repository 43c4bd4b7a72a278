#pragma once
// The input of Store::settle_exit, built from the exit dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/src/fee.h"
#include "store/store_row.h"

namespace pomi {

struct ExitRequest {
    // A typed amount (the security office's ledger amount); replaces the
    // computed amount to collect when present.
    std::optional<std::int64_t> amount;
    std::string out_at;                       // exit time stamp
    std::vector<AppliedDiscount> discounts;   // one entry per voucher sheet
    std::string full_reason;                  // reason of a full discount
    std::string reason;                       // reason of a typed time or a second settlement
    StoreRow store;                           // the exit store, whose policy prices the stay
    bool out_manual = false;                  // exit time typed, not taken from the clock
};

}  // namespace pomi
