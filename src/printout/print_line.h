#pragma once
// One printed line and the printout a layout returns.
#include <cstdint>
#include <string>
#include <vector>

namespace pomi {

struct PrintLine {
    std::string text;          // UTF-8, without a line break
    std::uint8_t align = 0;    // 0 left, 1 centre; sent as the argument of ESC a
    bool bold = false;
    bool double_size = false;  // double width and double height
};

// The lines of one printout, first line printed first.
using Printout = std::vector<PrintLine>;

// Appends each text as a line of its own, all left-aligned in one print mode.
inline void add_left_lines(Printout& printout, std::vector<std::string> texts, bool bold = false,
                           bool double_size = false) {
    for (std::string& text : texts) printout.push_back({std::move(text), 0, bold, double_size});
}

}  // namespace pomi
