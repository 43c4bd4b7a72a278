#pragma once
// The bytes a printer received, checked against the receipt of a stored record.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "printout/car_layouts.h"
#include "store/store.h"
#include "tests/e2e/printer_pty.h"

namespace pomi::e2e {

// Read as CP949, `bytes` hold the receipt of record `id` in the data folder's
// store, line by line in order (all but its print time, taken when it was
// printed). Gives the decoded text; a failure is recorded in the test.
inline std::string expect_receipt_of_record(const std::filesystem::path& data, std::int64_t id,
                                            const std::string& bytes) {
    Result<Store> store = Store::open(data);
    if (!store) {
        ADD_FAILURE() << store.error().text();
        return {};
    }
    const std::optional<Park> car = store->park_by_id(id);
    if (!car) {
        ADD_FAILURE() << "no record " << id;
        return {};
    }
    const std::string text = from_cp949(bytes);
    EXPECT_FALSE(text.empty()) << bytes.size() << " bytes";
    std::size_t at = 0;
    for (const PrintLine& line : layout_receipt(*car, ShopTexts{"포미 빌딩 주차장", ""}, false)) {
        if (line.text.empty() || line.text.starts_with("발행")) continue;
        const std::size_t found = text.find(line.text, at);
        if (found == std::string::npos) {
            ADD_FAILURE() << "missing receipt line: " << line.text;
            break;
        }
        at = found + line.text.size();
    }
    return text;
}

}  // namespace pomi::e2e
