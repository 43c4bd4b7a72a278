#pragma once
// The whole content of a file, for comparing in tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pomi::test {

// Every byte of the file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace pomi::test
