// The fee-policy editor: numbers, checks, the preview and saving.
#include "admin/store_editor.h"
#include "admin_fixture.h"

namespace pomi::test {
namespace {

// Passing std::nullopt loads the default policy for a new store with no store id.
StoreEditor new_store_editor() {
    StoreEditor editor;
    edit_store(editor, std::nullopt);
    return editor;
}

// editor_number turns negative, unreadable, space-split and overflowing text into 0.
// test_box_minutes keeps a negative number such as -5 but turns the other failures into 0.
TEST(StoreEditorFields, NumbersOfTheGridAndTheTestBox) {
    const struct {
        const char* typed;
        std::int64_t field;
        std::int64_t minutes;
    } cases[] = {
        {"60", 60, 60}, {" +15 ", 15, 15}, {"-5", 0, -5}, {"abc", 0, 0}, {"1 0", 0, 0}, {"", 0, 0},
        {"99999999999999999999", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor_number(c.typed), c.field) << c.typed;
        EXPECT_EQ(test_box_minutes(c.typed), c.minutes) << c.typed;
    }
}

// Each price steps up only after three minutes past a boundary. With the default policy 63 minutes
// still costs 5,000 and 64 costs 6,000. With a 30-minute base and 30-minute units, 33 → 2,000, 34
// → 4,000, 63 → 4,000 and 64 → 6,000.
TEST(StoreEditorFields, PreviewAndTestBoxFollowThePolicy) {
    StoreEditor editor = new_store_editor();
    EXPECT_EQ(test_box_fee(editor), "6,000원");
    EXPECT_EQ(preview_line(editor.policy),
              "1분 5,000 · 30분 5,000 · 33분 5,000 · 34분 5,000 · 60분 5,000 · 63분 5,000 · 64분 6,000 · "
              "73분 6,000 · 74분 7,000 · 90분 8,000 · 120분 11,000");

    editor.policy.base_min = 30;
    editor.policy.base_fee = 2000;
    editor.policy.unit_min = 30;
    editor.policy.unit_fee = 2000;
    const std::string line = preview_line(editor.policy);
    for (const char* piece : {"33분 2,000 ·", "34분 4,000 ·", "63분 4,000 ·", "64분 6,000 ·"})
        EXPECT_NE(line.find(piece), std::string::npos) << piece << " in " << line;

    // Typed minutes far beyond any stay still price, at the saturated limit.
    editor.test_minutes = "9223372036854775807";
    // Minutes at the int64 maximum times a huge unit fee would overflow. The fee is capped at the
    // int64 maximum instead.
    editor.policy.unit_fee = 9'000'000'000'000'000'000;
    EXPECT_EQ(test_box_fee(editor), "9,223,372,036,854,775,807원");
    // Negative minutes are priced as the base fee alone, 2,000.
    editor.test_minutes = "-30";
    EXPECT_EQ(test_box_fee(editor), "2,000원");
}

// The checks run in a fixed order, so an empty name is reported before a zero unit. A zero unit is
// refused only while the unit fee is above zero. A Minutes discount needs a name and minutes above
// zero. Emoji and invisible control characters are named by code point. Names may have at most 20
// characters, and fees and minutes have caps.
TEST(StoreEditorFields, PolicyChecksInOrder) {
    const auto policy = [](auto change) {
        FeePolicy p = StoreEditor::new_store_policy();
        p.name = "공예관";
        change(p);
        return p;
    };
    const struct {
        FeePolicy policy;
        std::optional<std::string> problem;
    } cases[] = {
        {policy([](FeePolicy&) {}), std::nullopt},
        {policy([](FeePolicy& p) { p.name = " \u3000 "; }), "매장 이름을 적어 주세요"},
        {policy([](FeePolicy& p) { p.unit_min = 0; }), "추가 단위(분)가 0 이면 단위 요금을 받을 수 없어요"},
        {policy([](FeePolicy& p) { p.unit_min = 0, p.unit_fee = 0; }), std::nullopt},
        {policy([](FeePolicy& p) { p.discounts = {{"쿠폰", DiscountMode::Minutes, 0}}; }),
         "할인 종류 이름·분을 확인하세요"},
        {policy([](FeePolicy& p) { p.discounts = {{" ", DiscountMode::Full, 0}}; }), "할인 종류 이름·분을 확인하세요"},
        {policy([](FeePolicy& p) { p.discounts = {{"쿠폰", DiscountMode::Full, 0}}; }), std::nullopt},
        {policy([](FeePolicy& p) { p.name = ""; p.unit_min = 0; }), "매장 이름을 적어 주세요"},
        {policy([](FeePolicy& p) { p.name = "\U0001F697 손님 \U0001F600"; }),
         "매장 이름: U+1F697 글자(이모지 등)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {policy([](FeePolicy& p) { p.name = "공예관\u202E점"; }),
         "매장 이름: U+202E 글자(보이지 않는 제어 문자)는 쓸 수 없어요 — 지우고 다시 적어 주세요"},
        {policy([](FeePolicy& p) { p.name = std::string(21, 'x'); }), "매장 이름: 20자까지 쓸 수 있어요(지금 21자)"},
        {policy([](FeePolicy& p) { p.base_fee = 9'223'372'036'854'775'807; }),
         "기본 요금: 10,000,000원까지 넣을 수 있어요"},
        {policy([](FeePolicy& p) { p.free_min = 100'001; }), "무료 회차: 100,000분까지 넣을 수 있어요"},
        {policy([](FeePolicy& p) { p.discounts = {{"쿠폰", DiscountMode::Minutes, 100'001}}; }),
         "쿠폰: 100,000분까지 넣을 수 있어요"},
        // Minutes the editor does not show (kept from an earlier mode or an old file) are not checked.
        {policy([](FeePolicy& p) { p.discounts = {{"직원", DiscountMode::Full, 200'000}}; }), std::nullopt},
        {policy([](FeePolicy& p) { p.discounts = {{"확인증", DiscountMode::Input, -5}}; }), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(policy_problem(c.policy), c.problem) << c.policy.name;
}

// Eight additions stop at kMaxDiscountKinds. Removing index 2 drops one kind, while index 99 is
// out of range and changes nothing.
TEST(StoreEditorFields, AtMostSixDiscountKinds) {
    StoreEditor editor = new_store_editor();
    for (int i = 0; i < 8; ++i) add_discount_kind(editor);
    ASSERT_EQ(editor.policy.discounts.size(), kMaxDiscountKinds);
    EXPECT_EQ(editor.policy.discounts[0], (DiscountKind{"할인권 1시간", DiscountMode::Minutes, 60}));
    remove_discount_kind(editor, 2);
    remove_discount_kind(editor, 99);
    EXPECT_EQ(editor.policy.discounts.size(), 5u);
}

class StoreSaveTest : public AdminTest {};

// The first save inserts the store and sets store_id, and the toast shows the name untrimmed. The
// second save updates the same id, and its toast counts the car now parked there. The store count
// goes from three to four.
TEST_F(StoreSaveTest, ANewStoreIsSavedOnceThenUpdated) {
    StoreEditor editor = new_store_editor();
    editor.policy.name = " 새 매장 ";
    editor.color = 0x6D3FC0;
    EXPECT_EQ(save_edited_store(admin, editor, s()).toast->text,
              "' 새 매장 ' 요금 정책을 저장했어요 — 지금 주차 중인 0대도 새 요금으로 계산돼요");
    ASSERT_TRUE(editor.store_id.has_value());
    const std::int64_t id = *editor.store_id;
    EXPECT_EQ(last_audit().what, "요금 정책 저장");

    const StoreRow stored = s().stores(true).back();
    ASSERT_TRUE(s().insert_entry("1234", "", stored, "", "2026-11-22 09:00:00").has_value());
    editor.policy.base_fee = 7000;
    const AdminReply second = save_edited_store(admin, editor, s());
    EXPECT_TRUE(second.refresh_lists);
    EXPECT_EQ(second.toast->text, "' 새 매장 ' 요금 정책을 저장했어요 — 지금 주차 중인 1대도 새 요금으로 계산돼요");
    EXPECT_EQ(editor.store_id, id);
    EXPECT_EQ(s().stores(true).size(), 4u);
    EXPECT_EQ(s().store_by_id(id)->policy, editor.policy);
}

// A kind whose minutes are not shown saves them as they are.
TEST_F(StoreSaveTest, HiddenMinutesAreSavedAsTheyAre) {
    StoreEditor editor = new_store_editor();
    edit_store(editor, s().store_by_id(1));
    editor.policy.discounts = {{"직원", DiscountMode::Full, 200'000}, {"확인증", DiscountMode::Input, 150'000}};
    // Full and Input kinds above the 100,000 cap pass the checks and are stored unchanged.
    const AdminReply saved = save_edited_store(admin, editor, s());
    ASSERT_TRUE(saved.toast.has_value());
    EXPECT_TRUE(saved.toast->text.ends_with("새 요금으로 계산돼요")) << saved.toast->text;
    EXPECT_EQ(s().store_by_id(1)->policy.discounts, editor.policy.discounts);
}

// For each refused table the whole save fails. A new store gets no id, the typed policy stays in
// the editor, and the stored stores and audit rows are unchanged.
TEST_F(StoreSaveTest, AFailedSaveChangesNothing) {
    StoreEditor editor = new_store_editor();
    editor.policy.name = "새 매장";
    edit_store(editor, s().store_by_id(1));
    const StoreEditor typed = [&] {
        StoreEditor e = editor;
        e.policy.name = "바뀐 이름";
        e.policy.discounts.push_back({"쿠폰", DiscountMode::Full, 0});
        return e;
    }();
    const auto stores_before = s().stores(true);
    const std::int64_t rows = audits();

    const struct {
        const char* refused_table;
        bool new_store;
    } cases[] = {{"discount_kinds", false}, {"audit", false}, {"audit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused_table);
        refuse_writes(c.refused_table);
        editor = typed;
        if (c.new_store) editor.store_id.reset();
        EXPECT_EQ(save_edited_store(admin, editor, s()), error("refused"));
        EXPECT_EQ(editor.store_id, c.new_store ? std::nullopt : std::optional<std::int64_t>(1));
        EXPECT_EQ(editor.policy, typed.policy);
        EXPECT_EQ(s().stores(true), stores_before);
        EXPECT_EQ(audits(), rows);
        // Dropping this case's refuse_ trigger means the next case refuses only its own table.
        exec(std::string("DROP TRIGGER refuse_") + c.refused_table);
    }
    // A policy problem is reported before any write, so the stores stay unchanged.
    editor.policy.unit_min = 0;
    EXPECT_EQ(save_edited_store(admin, editor, s()), error("추가 단위(분)가 0 이면 단위 요금을 받을 수 없어요"));
    EXPECT_EQ(s().stores(true), stores_before);
}

// The toggle hides or shows the stored store, not the editor's unsaved name. The button label
// comes from the list read at the start of the frame.
TEST_F(StoreSaveTest, HidingAndShowingTheEditedStore) {
    StoreEditor editor;
    edit_store(editor, s().store_by_id(2));
    editor.policy.name = "저장 안 한 이름";
    EXPECT_EQ(hide_show_label(editor, s().stores(true)), "매장 숨기기");
    EXPECT_TRUE(toggle_store_shown(admin, editor, s(), s().stores(true)).refresh_lists);
    EXPECT_FALSE(s().store_by_id(2)->active);
    EXPECT_EQ(last_audit().what, "매장 숨김");
    EXPECT_EQ(hide_show_label(editor, s().stores(true)), "다시 보이기");
    EXPECT_EQ(store_chip_label(*s().store_by_id(2)), s().store_by_id(2)->policy.name + " (숨김)");

    toggle_store_shown(admin, editor, s(), s().stores(true));
    EXPECT_TRUE(s().store_by_id(2)->active);
    EXPECT_EQ(last_audit().what, "매장 다시 보이기");
    EXPECT_NE(s().store_by_id(2)->policy.name, "저장 안 한 이름");

    // Not in the list read at the start of the frame (saved just now): the button hides.
    EXPECT_EQ(hide_show_label(editor, {}), "매장 숨기기");
    // With no store id there is nothing to toggle, and the reply is empty.
    EXPECT_EQ(toggle_store_shown(admin, new_store_editor(), s(), {}), AdminReply{});  // no store yet
}

}  // namespace
}  // namespace pomi::test
