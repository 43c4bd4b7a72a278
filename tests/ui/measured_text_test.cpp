// A text measured once draws exactly as the widget it stands in for: the
// same item rectangle and the same vertices, in a table cell, after a button
// on the same line, on two lines, in a colour of its own.
#include "ui/measured_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/plain_context.h"
#include "ui/widgets.h"

namespace pomi {
namespace {

struct Drawn {
    ImRect item;
    std::vector<ImDrawVert> vertices;
};

// The last item's rectangle and the window's vertices after `body` (drawn in
// a table cell, after a button on its line when `after_button`).
template <class Body>
Drawn draw(testing::PlainContext& ui, bool in_table, bool after_button, Body&& body) {
    Drawn drawn;
    ui.frame([&] {
        if (in_table && ImGui::BeginTable("##t", 2)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted("x");
            ImGui::TableNextColumn();
        }
        if (after_button) {
            ImGui::Button("button");
            ImGui::SameLine();
        }
        body();
        drawn.item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        if (in_table) ImGui::EndTable();
        const ImDrawList* list = ImGui::GetWindowDrawList();
        drawn.vertices.assign(list->VtxBuffer.begin(), list->VtxBuffer.end());
    });
    return drawn;
}

void expect_same(const Drawn& a, const Drawn& b) {
    EXPECT_EQ(a.item.Min.x, b.item.Min.x);
    EXPECT_EQ(a.item.Min.y, b.item.Min.y);
    EXPECT_EQ(a.item.Max.x, b.item.Max.x);
    EXPECT_EQ(a.item.Max.y, b.item.Max.y);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(ImDrawVert)), 0);
}

struct Case {
    const char* text;
    float size;
    bool bold;
    std::optional<ImU32> color;
    bool in_table;
    bool after_button;
};

TEST(MeasuredText, DrawsAsTheTextWidgets) {
    testing::PlainContext ui;
    const Case cases[] = {
        {"1,234,567원", 22.0f, true, IM_COL32(10, 120, 200, 255), true, false},
        {"1시간\n25분", 17.0f, false, std::nullopt, true, false},
        {"합계", 18.0f, true, std::nullopt, false, true},
        {"", 16.0f, false, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Measured in a frame of its own, as the update step measures before drawing.
        MeasuredText measured;
        ui.frame([&] { measured = measure_text(c.text, c.size, c.bold); });
        const auto widget = [&] {
            if (c.bold)
                bold_text(c.text, c.size, c.color);
            else
                regular_text(c.text, c.size, c.color);
        };
        expect_same(draw(ui, c.in_table, c.after_button, widget),
                    draw(ui, c.in_table, c.after_button, [&] { measured_text_item(measured, c.color); }));
        expect_same(draw(ui, c.in_table, c.after_button,
                         [&] { centred_text_box(c.text, c.size, c.bold, c.color, 40.0f); }),
                    draw(ui, c.in_table, c.after_button, [&] { measured_text_box(measured, c.color, 40.0f); }));
    }
}

TEST(MeasuredText, ATextBeyondTheBoundIsCutAsTheWidgetsCutIt) {
    testing::PlainContext ui;
    const std::string long_text(1000, 'a');
    MeasuredText measured;
    ui.frame([&] { measured = measure_text(long_text, 16.0f, false); });
    EXPECT_LT(measured.text.size(), long_text.size());
    expect_same(draw(ui, false, false, [&] { regular_text(long_text, 16.0f); }),
                draw(ui, false, false, [&] { measured_text_item(measured); }));
}

}  // namespace
}  // namespace pomi
