// What happens to a dialog after its frame: kept, closed, or replaced by the
// completed confirmation of a reason.
#include "app/modal_layer.h"

#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

namespace pomi {
namespace {

class ModalLayerTest : public test::AppFixture {};

ReasonDialog fix_time_dialog() {
    return ReasonDialog{"입차 시각 고침", {"입차를 늦게 넣음"}, "", "0930", ReasonKind::FixEntryTime{"0930", 7}};
}

TEST_F(ModalLayerTest, DialogGoesBackOnlyWhileItStaysOpenAndNothingReplacedIt) {
    EXPECT_TRUE(end_dialog_frame(app(), PickCarDialog{"1234", {}}, true));
    EXPECT_TRUE(std::holds_alternative<PickCarDialog>(*app().ui.dialog));

    app().ui.dialog.reset();
    EXPECT_FALSE(end_dialog_frame(app(), PickCarDialog{"1234", {}}, false));
    EXPECT_FALSE(app().ui.dialog);

    // Something placed another dialog while this one was drawn: that one stays.
    app().ui.dialog = HandoverDialog{};
    EXPECT_FALSE(end_dialog_frame(app(), PickCarDialog{"1234", {}}, true));
    EXPECT_TRUE(std::holds_alternative<HandoverDialog>(*app().ui.dialog));
}

TEST_F(ModalLayerTest, ReasonConfirmationIsCompletedWithTheDialogsKindAtTheEndOfTheQueue) {
    app().actions = {Action::ConfirmReason{"시각 잘못 넣음", std::nullopt}, Action::Digit{'5'}};
    // The dialog stays until the confirmation is carried out (a refused one keeps it).
    EXPECT_TRUE(end_dialog_frame(app(), fix_time_dialog(), false));
    ASSERT_TRUE(app().ui.dialog);
    EXPECT_TRUE(std::holds_alternative<ReasonDialog>(*app().ui.dialog));
    app().ui.dialog.reset();
    ASSERT_EQ(app().actions.size(), 2u);
    EXPECT_EQ(app().actions[0], Action(Action::Digit{'5'}));
    EXPECT_EQ(app().actions[1],
              Action(Action::ConfirmReason{"시각 잘못 넣음", ReasonKind::FixEntryTime{"0930", 7}}));

    // A confirmation already carrying its kind is left alone.
    app().actions = {Action::ConfirmReason{"x", ReasonKind::VoidEntry{3}}};
    EXPECT_TRUE(end_dialog_frame(app(), fix_time_dialog(), true));
    EXPECT_EQ(app().actions.size(), 1u);
}

TEST_F(ModalLayerTest, PlaceholderUnderAnotherDialogIsDroppedAndClosesIt) {
    app().actions = {Action::ConfirmReason{"x", std::nullopt}};
    EXPECT_FALSE(end_dialog_frame(app(), PickCarDialog{"1234", {}}, true));
    EXPECT_TRUE(app().actions.empty());
    EXPECT_FALSE(app().ui.dialog);
}

}  // namespace
}  // namespace pomi
