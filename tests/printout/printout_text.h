#pragma once
// A printout as readable lines for layout tests: "CBD text" = centred, bold, double
// size; "L-- text" = left, plain.
#include <string>
#include <vector>

#include "printout/print_line.h"

namespace pomi::testing {

inline std::vector<std::string> lines_of(const Printout& printout) {
    std::vector<std::string> out;
    for (const PrintLine& line : printout) {
        std::string mark = line.align == 1 ? "C" : line.align == 0 ? "L" : "?";
        mark += line.bold ? "B" : "-";
        mark += line.double_size ? "D" : "-";
        out.push_back(mark + " " + line.text);
    }
    return out;
}

inline const std::string kDashes = "L-- " + std::string(42, '-');

// A run of spaces, for the padding inside expected lines.
inline std::string spaces(std::size_t n) { return std::string(n, ' '); }

}  // namespace pomi::testing
