/*
 * Draws a plain ImGui table that fills a headless window, as the baseline for screen frame costs.
 * The table data is laid out whole, or only the rows in view when it is clipped.
 * `frames_side_by_side` times a screen's window and the plain window in alternating turns and
 * reports the median processor time of a frame of each. `money_table` supplies uniform figures to
 * fill the plain table.
 */
#include "plain_table.h"

#include <imgui.h>

#include "goal_line.h"
#include "thread_cpu.h"

namespace bench {
namespace {

// Passing begin and end pointers draws each text at its stored length without building a new
// string.
void cell_texts(const std::vector<std::string>& row) {
    for (const std::string& text : row) {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
}

void draw_table(const PlainTable& table) {
    const ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(view->Pos);
    ImGui::SetNextWindowSize(view->Size);
    ImGui::Begin("##plain", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    // The column count comes from the first row. An empty table still gets one column, since
    // BeginTable needs at least one.
    const int columns = table.cells.empty() ? 1 : static_cast<int>(table.cells.front().size());
    const ImGuiTableFlags flags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg |
                                  (table.clipped ? ImGuiTableFlags_ScrollY : ImGuiTableFlags_None);
    if (ImGui::BeginTable("##table", columns, flags)) {
        const int rows = static_cast<int>(table.cells.size());
        if (table.clipped) {
            ImGuiListClipper clipper;
            clipper.Begin(rows, table.row_height);
            // Each Step hands over a range of row indices to lay out. Rows outside the view are
            // skipped, so their cells never build vertices.
            while (clipper.Step()) {
                for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
                    // row_height is passed as the row's least height in both branches, so clipped
                    // and unclipped rows keep the same spacing.
                    ImGui::TableNextRow(ImGuiTableRowFlags_None, table.row_height);
                    cell_texts(table.cells[static_cast<std::size_t>(r)]);
                }
            }
        } else {
            for (const std::vector<std::string>& row : table.cells) {
                ImGui::TableNextRow(ImGuiTableRowFlags_None, table.row_height);
                cell_texts(row);
            }
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

}  // namespace

std::unique_ptr<pomi::HeadlessWindow> plain_table_window(pomi::FontSet& fonts, pomi::InputLayer& input,
                                                         const PlainTable& table, ImVec2 size) {
    // The draw callback holds `table` by reference, so the table must outlive the returned window.
    return std::make_unique<pomi::HeadlessWindow>(
        fonts, input, [&table](pomi::FrameContext&) { draw_table(table); }, size);
}

int frame_vertices(const pomi::HeadlessWindow& window) {
    const ImDrawData* data = window.draw_data();
    // Before any frame has drawn there is no draw data, and the count is 0.
    return data == nullptr ? 0 : data->TotalVtxCount;
}

PlainTable money_table(int rows, int columns) {
    PlainTable table;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string>& row = table.cells.emplace_back();
        // The lead digit cycles through 1 to 9. Row 0, column 0 gives "1,234,567", and row 1,
        // column 0 gives 1 + 7 % 9 = 8, so "8,234,567".
        for (int c = 0; c < columns; ++c) row.push_back(std::to_string(1 + (r * 7 + c) % 9) + ",234,567");
    }
    return table;
}

FramePair frames_side_by_side(pomi::HeadlessWindow& subject, pomi::HeadlessWindow& plain, int rounds, int frames) {
    std::vector<double> a, b;
    const auto run = [frames](pomi::HeadlessWindow& window, std::vector<double>& into) {
        for (int i = 0; i < frames; ++i) {
            const double start = thread_cpu_ms();
            window.frame();
            into.push_back(thread_cpu_ms() - start);
        }
    };
    // Each round runs the subject's frames and then the plain window's, so any load change over
    // the run falls on both series alike.
    for (int round = 0; round < rounds; ++round) {
        run(subject, a);
        run(plain, b);
    }
    // The medians, at index size/2 of the sorted times, become subject_ms and plain_ms, whose
    // quotient is ratio().
    return FramePair{percentile(a, 0.5), percentile(b, 0.5)};
}

}  // namespace bench
