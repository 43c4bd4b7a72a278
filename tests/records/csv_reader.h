#pragma once
// Reads a CSV file back with Python's csv module, the way a spreadsheet
// import would, so the tests check what another program makes of the bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pomi::test {

using CsvRows = std::vector<std::vector<std::string>>;

// The rows of the file as Python's csv.reader sees them after decoding UTF-8
// with its byte-order mark ("utf-8-sig"). Fails the test when Python does.
inline CsvRows python_csv_rows(const std::filesystem::path& file) {
    const std::string command =
        "python3 -c 'import csv, json, sys; "
        "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding=\"utf-8-sig\", newline=\"\")))))' '" +
        file.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    const nlohmann::json rows = nlohmann::json::parse(out, nullptr, false);
    if (!rows.is_array()) {
        ADD_FAILURE() << "not a list of rows: " << out;
        return {};
    }
    CsvRows result;
    for (const auto& row : rows) result.push_back(row.get<std::vector<std::string>>());
    return result;
}

// The file's bytes.
inline std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pomi::test
