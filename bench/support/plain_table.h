#pragma once
// The yardstick of the screens' frame benchmarks: a plain ImGui table, one
// text per cell, in a headless window of the same size, and the same-run
// comparison of a screen's frames with its frames.
#include <functional>
#include <string>
#include <vector>

#include "ui/headless_window.h"

namespace bench {

struct PlainTable {
    // cells[row][column]; every row is laid out, or only those in view when clipped.
    std::vector<std::vector<std::string>> cells;
    bool clipped = false;   // a scrolling table that lays out the rows in view (ImGuiListClipper)
    float row_height = 0.0f;  // the rows' least height
};

// A headless window of `size` that draws `table` filling it.
std::unique_ptr<pomi::HeadlessWindow> plain_table_window(pomi::FontSet& fonts, pomi::InputLayer& input,
                                                         const PlainTable& table, ImVec2 size);

// The vertices the window's last frame drew.
int frame_vertices(const pomi::HeadlessWindow& window);

// `rows` rows of `columns` cells of money figures ("1,234,567").
PlainTable money_table(int rows, int columns);

// The processor time of a frame of each window, measured in turns (`rounds`
// of `frames` frames each), so that both see the same load: the medians.
struct FramePair {
    double subject_ms = 0.0;
    double plain_ms = 0.0;
    double ratio() const { return plain_ms > 0.0 ? subject_ms / plain_ms : 0.0; }
};
FramePair frames_side_by_side(pomi::HeadlessWindow& subject, pomi::HeadlessWindow& plain, int rounds, int frames);

}  // namespace bench
