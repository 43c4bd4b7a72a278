// The shared widgets in a bare ImGui context: sizes, clicks and what the
// number field stores.
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include "tests/ui/plain_context.h"

namespace pomi {
namespace {

using testing::PlainContext;

// Midpoint of a rectangle, used as a click point well inside a widget.
ImVec2 centre(const ImRect& r) { return (r.Min + r.Max) * 0.5f; }

// Must be read right after the widget call, before another item replaces the last item.
ImRect last_item() { return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()); }

TEST(WidgetsTest, ButtonTakesItsExactSizeAndLabelSizeFollowsTheHeight) {
    // The label size steps at a height of 50: 56 and 50 both give 19, while 49.9 drops to 16.
    EXPECT_EQ(themed_button_text_size(56.0f), 19.0f);
    EXPECT_EQ(themed_button_text_size(50.0f), 19.0f);
    EXPECT_EQ(themed_button_text_size(49.9f), 16.0f);

    PlainContext ui;
    ImRect fixed;
    ImRect natural;
    int clicks = 0;
    auto draw = [&] {
        // A width of 120 forces the exact width; the second button passes 0, so its label sets the
        // width while the height stays 44.
        if (themed_button(0, "확인", true, 120.0f, 56.0f)) ++clicks;
        fixed = last_item();
        themed_button(0, "지움", false, 0.0f, 44.0f);
        natural = last_item();
    };
    ui.frame(draw);
    EXPECT_FLOAT_EQ(fixed.GetWidth(), 120.0f);
    EXPECT_FLOAT_EQ(fixed.GetHeight(), 56.0f);
    EXPECT_FLOAT_EQ(natural.GetHeight(), 44.0f);
    EXPECT_GT(natural.GetWidth(), 0.0f);

    ui.click(centre(fixed), draw);
    EXPECT_EQ(clicks, 1);
    // A press that ends away from the button is no click.
    ui.mouse(centre(fixed), true);
    ui.frame(draw);
    ui.mouse(ImVec2(1500, 800), false);
    ui.frame(draw);
    EXPECT_EQ(clicks, 1);
}

TEST(WidgetsTest, ChipWithADotMovesItsLabelClearOfTheDotsRing) {
    PlainContext ui;
    // The ring of a chosen chip (radius kChipDotRingRadius round the dot 18 in, 2 thick) stays 4 clear of the label.
    EXPECT_GE(toggle_label_offset(true) - (18.0f + kChipDotRingRadius + 1.0f), 4.0f);

    ImRect plain;
    ImRect dotted;
    int clicks = 0;
    auto draw = [&] {
        themed_toggle(1, "A동", false);
        plain = last_item();
        if (themed_toggle(1, "B동", true, IM_COL32(255, 0, 0, 255))) ++clicks;
        dotted = last_item();
    };
    ui.frame(draw);
    EXPECT_GE(plain.GetHeight(), 40.0f);
    // The dotted chip is wider than the plain one only by the extra label offset plus the
    // difference in label widths, so the dot adds no width of its own.
    EXPECT_NEAR(dotted.GetWidth() - plain.GetWidth(),
                toggle_label_offset(true) - toggle_label_offset(false) + text_size("B동", 16.0f, true).x -
                    text_size("A동", 16.0f, true).x,
                0.01f);
    ui.click(centre(dotted), draw);
    EXPECT_EQ(clicks, 1);
}

TEST(WidgetsTest, UserTextIsNeitherAFormatNorAnIdentityMarker) {
    // Names typed by users: "###" would otherwise merge two identities, "%n" be read as a format.
    PlainContext ui;
    testing::WidgetFinder finder;
    int first = 0;
    int second = 0;
    auto draw = [&] {
        // Both labels end in "###x"; a click on B counts only for the second, so the two toggles
        // keep distinct identities, and the finder sees the full text as the label.
        if (themed_toggle(0, "A동###x", false)) ++first;
        if (themed_toggle(0, "B동###x", false)) ++second;
        // This button also adds to first, so first staying 0 shows the format-like label caused no
        // spurious click.
        if (painted_button("%s%n%d", ButtonLook{})) ++first;
        regular_text("%s%n", 16.0f);
    };
    ui.frame(draw);
    ASSERT_TRUE(finder.has("A동###x"));
    ASSERT_TRUE(finder.has("%s%n%d"));
    ui.click(finder.centre("B동###x"), draw);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(WidgetsTest, NumberFieldStoresZeroForWhatIsNotANonNegativeNumber) {
    struct Case {
        const char* typed;
        std::int64_t stored;
    };
    // Surrounding spaces and a leading plus are accepted; a minus, a letter, empty text, an inner
    // space or a value past the int64 range all store 0, while exactly INT64_MAX is kept.
    const Case cases[] = {
        {"42", 42},   {" 42 ", 42}, {"+7", 7}, {"-5", 0}, {"4a", 0},
        {"", 0},      {"1 2", 0},   {"99999999999999999999", 0},
        {"9223372036854775807", INT64_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(number_field_value(c.typed), c.stored) << c.typed;
}

TEST(WidgetsTest, TypingALetterIntoANumberFieldStoresZeroAtOnce) {
    PlainContext ui;
    // Starting at 60 makes the stored 0 visible as a change.
    std::int64_t value = 60;
    ImRect field;
    auto draw = [&] {
        number_field("기본 시간", value, "분");
        field = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    };
    ui.frame(draw);
    // The field sits right of the label; click near the group's right end, left of the unit.
    const ImVec2 inside(field.Max.x - text_size("분", 15.0f, false).x - 40.0f, centre(field).y);
    ui.click(inside, draw);
    ImGui::GetIO().AddInputCharacter('x');
    ui.frame(draw);
    // The value is stored in the same frame the character is typed in, without waiting for the
    // field to lose focus.
    EXPECT_EQ(value, 0);
    ImGui::GetIO().AddInputCharacter('5');
    ui.frame(draw);
    EXPECT_EQ(value, 5);
    EXPECT_FLOAT_EQ(field.GetHeight(), 34.0f);
}

TEST(WidgetsTest, FrameWrapsItsContentInItsMarginsAndCountsAsOneItem) {
    PlainContext ui;
    ImRect outer;
    ImVec2 content_at;
    ImVec2 next_at;
    ui.frame([&] {
        const ImVec2 start = ImGui::GetCursorScreenPos();
        {
            // With margins of 16 left and right and 10 top and bottom, the 100 x 50 content gives
            // an outer size of 132 x 70.
            Frame frame(FrameStyle{.fill = IM_COL32(1, 2, 3, 255), .border = IM_COL32(4, 5, 6, 255),
                                   .border_width = 1.0f, .rounding = 12.0f,
                                   .margin = ImVec4(16, 10, 16, 10)});
            content_at = ImGui::GetCursorScreenPos() - start;
            ImGui::Dummy(ImVec2(100, 50));
            outer = frame.end();
        }
        next_at = ImGui::GetCursorScreenPos() - start;
    });
    EXPECT_FLOAT_EQ(content_at.x, 16.0f);
    EXPECT_FLOAT_EQ(content_at.y, 10.0f);
    EXPECT_FLOAT_EQ(outer.GetWidth(), 132.0f);
    EXPECT_FLOAT_EQ(outer.GetHeight(), 70.0f);
    // The cursor moves past the whole frame plus one item spacing, so the frame behaves as a
    // single item.
    EXPECT_FLOAT_EQ(next_at.y, 70.0f + ImGui::GetStyle().ItemSpacing.y);
}

// Draws only the figure, so the card's size comes from its margins and the figure alone.
void card_body(std::string_view, std::string_view figure, ImU32, const ThemePalette&) {
    regular_text(figure, 30.0f);
}

TEST(WidgetsTest, SummaryCardSensesClicksAnywhereOnIt) {
    PlainContext ui;
    ImRect card;
    int clicks = 0;
    auto draw = [&] {
        if (summary_card(0, "합계", "3/12", IM_COL32(0, 0, 0, 255), false, card_body)) ++clicks;
        card = last_item();
    };
    ui.frame(draw);
    // The margin, not the figure.
    ui.click(card.Min + ImVec2(4, 4), draw);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace pomi
