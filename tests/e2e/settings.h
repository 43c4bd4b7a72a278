#pragma once
// Settings written into a test folder's database before the program starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"

namespace pomi::e2e {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Call as ASSERT_NO_FATAL_FAILURE(write_settings(...)).
inline void write_settings(const std::filesystem::path& data, const Settings& settings) {
    Result<Store> store = Store::open(data);
    ASSERT_TRUE(store) << store.error().text();
    for (const auto& [key, value] : settings) ASSERT_TRUE(store->set_setting(key, value)) << key;
}

// The receipt printer on `device`, with the header the layouts are checked against.
inline Settings printer_settings(const std::string& device) {
    return {{"port", device}, {"head", "포미 빌딩 주차장"}};
}

}  // namespace pomi::e2e
