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
#include "ui/wrapped_text.h"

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
    if (a.vertices.empty()) return;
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

// A paragraph broken into lines once draws as the toolkit's wrapped text: the
// same item and vertices in a narrow column, at several widths, and again
// after the width changed.
TEST(WrappedText, DrawsAsTheWrappedTextWidget) {
    testing::PlainContext ui;
    const std::string texts[] = {
        "주차권 1시간 · 12건 · 36,000원 · 공예관 7건, 패션 5건",
        "12-11 09:40 1234 · 12,000원 → 0원 · 전액 할인(영수증 분실) · 이미 나갔는데 처리가 늦음",
        "띄어쓰기가전혀없는아주긴한줄의글자는한글자씩이라도줄을바꿔요",
        "two  blanks   between words and a trailing one ",
        "",
    };
    for (const std::string& text : texts) {
        WrappedText wrapped(text);
        for (const float width : {90.0f, 240.0f, 700.0f, 240.0f}) {
            for (const bool bold : {false, true}) {
                SCOPED_TRACE(text + " at " + std::to_string(width) + (bold ? " bold" : ""));
                const auto in_column = [width](auto&& body) {
                    return [width, body] {
                        ImGui::BeginChild("##column", ImVec2(width, 400.0f));
                        body();
                        ImGui::EndChild();
                    };
                };
                // The child window's own draw list holds the text.
                const auto drawn = [&](auto&& body) {
                    Drawn d;
                    ui.frame([&] {
                        in_column([&] {
                            body();
                            d.item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                            const ImDrawList* list = ImGui::GetWindowDrawList();
                            d.vertices.assign(list->VtxBuffer.begin(), list->VtxBuffer.end());
                        })();
                    });
                    return d;
                };
                expect_same(drawn([&] {
                                ImGui::PushTextWrapPos(0.0f);
                                if (bold)
                                    bold_text(text, 15.0f, IM_COL32(90, 90, 90, 255));
                                else
                                    regular_text(text, 15.0f, IM_COL32(90, 90, 90, 255));
                                ImGui::PopTextWrapPos();
                            }),
                            drawn([&] { wrapped.draw(15.0f, bold, IM_COL32(90, 90, 90, 255)); }));
            }
        }
    }
}

}  // namespace
}  // namespace pomi
