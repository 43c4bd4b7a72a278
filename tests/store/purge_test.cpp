/*
 * Checks the store's deletions against a clock the fixture pins: the automatic purge of records
 * and audit rows older than a retention window, run whole or in time-bounded slices, the master's
 * deletion of a date range, and the wipe of every record. Each test seeds park and audit rows
 * straight into the database through the fixture's helpers, calls one store method, then counts
 * rows with SQL and reads the audit row the deletion wrote about itself. Triggers that raise an
 * abort are created mid-test to make one step fail. They show that a failed deletion leaves every
 * table as it was and no transaction open.
 */
#include <chrono>
#include <limits>
#include <regex>
#include <string>

#include "park_rows.h"
#include "store_fixture.h"

namespace pomi::test {
namespace {

class PurgeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Pins now so that a keep of 365 days puts the purge's cutoff at 2025-12-11, since 2026
        // has no leap day.
        set_now("2026-12-11 10:00:00");
    }
    std::int64_t add(ParkRow r) { return insert_park_row(db(), r); }
    // Builds a finished record entered at in_at; a "void" row has out_at reset, so the tests see
    // that cancelled rows are judged by their entry date alone.
    ParkRow settled(const std::string& in_at, const std::string& status = "out") {
        ParkRow r;
        r.in_at = in_at;
        r.status = status;
        if (status == "void") r.out_at.reset();
        return r;
    }
    // Writes an audit row stamped `at`, tied to park_id or, given nullopt, to no record, so the
    // audit cutoff can be checked apart from the records.
    void audit_at(const std::string& at, std::optional<std::int64_t> park_id) {
        ASSERT_TRUE(db().run("INSERT INTO audit(at, who, what, park_id) VALUES(?1,'근무자','입차',?2)",
                             {sql::text(at), park_id ? sql::integer(*park_id) : sql::null()}));
    }
    bool exists(std::int64_t id) { return s().park_by_id(id).has_value(); }
    // The audit rows of one kind, oldest first, as "who|after".
    std::vector<std::string> rows_of(const std::string& what) {
        std::vector<std::string> out;
        auto st = db().prepare("SELECT who, before, after, reason FROM audit WHERE what=?1 ORDER BY id");
        EXPECT_TRUE(st && st->bind(1, std::string_view(what)));
        // Each row joins who, before, after and reason with '|', with '?' wherever column_text
        // yields nothing; the loop ends when step yields false or fails.
        while (st && st->step().value_or(false))
            out.push_back(st->column_text(0).value_or("?") + "|" + st->column_text(1).value_or("?") + "|" +
                          st->column_text(2).value_or("?") + "|" + st->column_text(3).value_or("?"));
        return out;
    }
};

TEST_F(PurgeTest, OldFinishedRecordsAndOldAuditRowsGoParkedCarsStay) {
    const auto old_out = add(settled("2025-12-10 09:00:00"));
    const auto cutoff_out = add(settled("2025-12-11 09:00:00"));
    const auto old_void = add(settled("2025-12-10 09:00:00", "void"));
    const auto old_parked = add(parked("2020-01-01 09:00:00"));
    ParkRow handed = parked("2020-01-02 09:00:00");
    handed.status = "handover";
    const auto old_handed = add(handed);
    audit_at("2025-12-10 23:59:59", old_out);
    audit_at("2020-01-01 09:00:00", old_parked);
    audit_at("2025-12-11 00:00:00", cutoff_out);
    audit_at("2025-12-09 08:00:00", std::nullopt);
    const auto audit_before = count("SELECT count(*) FROM audit");

    // With the cutoff at 2025-12-11, old_out and old_void go; cutoff_out, entered on the cutoff
    // day itself, stays, and the parked and handover rows stay whatever their age, so the count is
    // 2.
    EXPECT_EQ(s().purge_old(365), 2);
    EXPECT_FALSE(exists(old_out));
    EXPECT_FALSE(exists(old_void));  // cancelled: by its entry date
    EXPECT_TRUE(exists(cutoff_out));
    EXPECT_TRUE(exists(old_parked));
    EXPECT_TRUE(exists(old_handed));
    // Audit rows go by their own stamp: the three before 2025-12-11 are deleted, even old_parked's
    // row whose record is kept, while the row at 00:00:00 of the cutoff day stays.
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE at<'2025-12-11'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE park_id=" + std::to_string(old_parked)), 0);
    EXPECT_EQ(rows_of("기록 지움"), (std::vector<std::string>{"자동||2025-12-11 이전 · 기록 2건 · 정정 기록 3건|"}));
    // Three old audit rows removed and the purge's own row added.
    EXPECT_EQ(count("SELECT count(*) FROM audit"), audit_before - 3 + 1);

    // Nothing left to delete: no audit row.
    EXPECT_EQ(s().purge_old(365), 0);
    EXPECT_EQ(rows_of("기록 지움").size(), 1u);

    // Only audit rows to delete: the row says 0 records.
    set_now("2027-12-12 10:00:00");
    EXPECT_EQ(s().purge_old(365), 1);  // cutoff_out is now old enough too
    audit_at("2026-01-01 00:00:00", old_parked);
    // 2027-12-12 less 365 days is 2026-12-12; the row just added is older than that and no record
    // is, so a row is still written, saying 0 records.
    EXPECT_EQ(s().purge_old(365), 0);
    EXPECT_EQ(rows_of("기록 지움").back(), "자동||2026-12-12 이전 · 기록 0건 · 정정 기록 1건|");
}

TEST_F(PurgeTest, PurgingMostOfTheTableKeepsTheRestExactlyAsItWas) {
    // Old enough: nine of every ten records and their audit rows.
    for (int i = 0; i < 90; ++i) audit_at("2025-01-01 09:00:00", add(settled("2025-01-01 09:00:00")));
    const auto kept_out = add(settled("2026-12-01 09:00:00"));
    ParkRow recent_void = settled("2026-12-01 10:00:00", "void");  // no biz_out: kept by its entry date
    const auto kept_void = add(recent_void);
    const auto kept_parked = add(parked("2020-01-01 09:00:00"));
    for (int i = 0; i < 7; ++i) add(settled("2025-02-01 09:00:00"));
    add(settled("2025-03-01 09:00:00", "void"));  // old and cancelled: goes by its entry date
    audit_at("2026-12-01 09:00:00", kept_out);
    audit_at("2026-12-01 09:00:00", std::nullopt);
    const auto before = [&](std::int64_t id) { return s().park_by_id(id); };
    // Snapshots of the kept rows, compared after the purge to show that every field is left as it
    // was.
    const auto out_row = before(kept_out), void_row = before(kept_void), parked_row = before(kept_parked);

    // 90 + 7 + 1 old rows make 98; kept_void is recent and kept_parked is still parked, so both
    // stay beside kept_out.
    EXPECT_EQ(s().purge_old(365), 98);
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 3);
    EXPECT_EQ(s().park_by_id(kept_out), out_row);
    EXPECT_EQ(s().park_by_id(kept_void), void_row);
    EXPECT_EQ(s().park_by_id(kept_parked), parked_row);
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE at<'2025-12-11'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE park_id=" + std::to_string(kept_out)), 1);
    EXPECT_EQ(rows_of("기록 지움"), (std::vector<std::string>{"자동||2025-12-11 이전 · 기록 98건 · 정정 기록 90건|"}));
    // The tables and their indexes are whole and the next ticket follows the highest id left.
    auto check = db().prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check && check->step().value_or(false));
    EXPECT_EQ(check->column_text(0), "ok");
    // The eight old rows added after kept_parked had higher ids; getting kept_parked + 1 shows
    // that those removed ids are not held on to.
    EXPECT_EQ(add(settled("2026-12-11 09:00:00")), kept_parked + 1);
    EXPECT_EQ(s().parked_cars().size(), 1u);
    EXPECT_FALSE(db().in_transaction());
}

TEST_F(PurgeTest, PurgeThatCannotPutTheKeptRowsBackLosesNothing) {
    for (int i = 0; i < 9; ++i) add(settled("2025-01-01 09:00:00"));
    const auto kept = add(settled("2026-12-01 09:00:00"));
    const auto kept_row = s().park_by_id(kept);
    // Only the put-back inserts rows here, so this refuses exactly that step.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON parks BEGIN SELECT RAISE(ABORT, 'locked for the test'); END");

    // The refused put-back makes the whole purge report 0 and roll back, so all ten rows are still
    // there and the kept one is unchanged.
    EXPECT_EQ(s().purge_old(365), 0);
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 10);
    EXPECT_EQ(s().park_by_id(kept), kept_row);
    EXPECT_FALSE(db().in_transaction());

    exec("DROP TRIGGER refuse");
    EXPECT_EQ(s().purge_old(365), 9);  // the set-aside table from the failed try is gone
    EXPECT_EQ(s().park_by_id(kept), kept_row);
}

TEST_F(PurgeTest, PurgeIsAllOrNothingWithItsAuditRow) {
    struct Case {
        const char* what;
        const char* trigger;
        bool sliced;
    };
    // Each case refuses one audit step, either deleting old audit rows or writing the purge's own
    // row, once for the whole purge and once for a single slice.
    const Case cases[] = {
        {"audit rows cannot be deleted", "BEFORE DELETE ON audit", false},
        {"its own audit row cannot be written", "BEFORE INSERT ON audit", false},
        {"sliced, audit rows cannot be deleted", "BEFORE DELETE ON audit", true},
        {"sliced, its own audit row cannot be written", "BEFORE INSERT ON audit", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied each round so that counts start from five old records, each with an audit row,
        // and one recent record.
        exec("DELETE FROM parks; DELETE FROM audit;");
        for (int i = 0; i < 5; ++i) audit_at("2025-01-01 09:00:00", add(settled("2025-01-01 09:00:00")));
        add(settled("2026-12-01 09:00:00"));
        exec(std::string("CREATE TRIGGER refuse ") + c.trigger +
             " BEGIN SELECT RAISE(ABORT, 'locked for the test'); END");
        if (c.sliced) {
            // A slice that fails reports done with nothing removed, so a loop run until done ends
            // here.
            const PurgeStep step = s().purge_old_step(365, std::chrono::milliseconds(50));
            EXPECT_TRUE(step.done);
            EXPECT_EQ(step.records + step.audit_rows, 0);
        } else {
            EXPECT_EQ(s().purge_old(365), 0);
        }
        // Six records and five audit rows mean that nothing moved in either table, whichever step
        // was refused.
        EXPECT_EQ(count("SELECT count(*) FROM parks"), 6);
        EXPECT_EQ(count("SELECT count(*) FROM audit"), 5);
        EXPECT_FALSE(db().in_transaction());
        exec("DROP TRIGGER refuse");
    }
}

TEST_F(PurgeTest, SlicedPurgeRemovesWhatTheWholeOneDoesAndCountsEachRunInOneRow) {
    // More than one batch of each kind, old and recent mixed.
    exec("BEGIN");
    // i % 3 == 0 makes 200 recent and 400 old records, i % 5 == 0 makes 120 recent and 480 old
    // audit rows, and every seventh record is void.
    for (int i = 0; i < 600; ++i) {
        const auto id = add(settled(i % 3 == 0 ? "2026-12-01 09:00:00" : "2025-01-01 09:00:00",
                                    i % 7 == 0 ? "void" : "out"));
        audit_at(i % 5 == 0 ? "2026-12-01 09:00:00" : "2025-01-01 09:00:00", id);
    }
    add(parked("2020-01-01 09:00:00"));
    exec("COMMIT");
    // Counted from the rows themselves: kept_parks is the 200 recent records plus the one parked
    // car, so old_parks is 400 and old_audit is 480.
    const auto kept_parks = count("SELECT count(*) FROM parks WHERE biz_in>='2025-12-11' OR status='in'");
    const auto kept_audit = count("SELECT count(*) FROM audit WHERE at>='2025-12-11'");
    const auto old_parks = count("SELECT count(*) FROM parks") - kept_parks;
    const auto old_audit = count("SELECT count(*) FROM audit") - kept_audit;

    // What the run's rows say: each counts what its run removed, as it stands after every slice.
    const auto said = [&] {
        std::vector<std::pair<std::int64_t, std::int64_t>> counts;
        for (const std::string& row : rows_of("기록 지움")) {
            // Static, so the pattern is built once; a row that does not match fails the test and
            // adds no pair.
            static const std::regex kRow("자동\\|\\|2025-12-11 이전 · 기록 ([0-9]+)건 · 정정 기록 ([0-9]+)건\\|");
            std::smatch found;
            EXPECT_TRUE(std::regex_match(row, found, kRow)) << row;
            if (found.size() == 3) counts.emplace_back(std::stoll(found[1]), std::stoll(found[2]));
        }
        return counts;
    };
    std::int64_t records = 0, audit_rows = 0;
    int slices = 0;
    // A run stopped after two slices (its connection closed) keeps the row
    // that counts them; the next run, on another connection, counts the rest
    // in one row of its own.
    {
        // A second connection to the same file stands for a run that stops; leaving the block
        // closes it partway through the purge.
        auto stopped = Store::open_existing(dir.path() / "data");
        ASSERT_TRUE(stopped.has_value()) << stopped.error().text();
        for (; slices < 2; ++slices) {
            const PurgeStep step = stopped->purge_old_step(365, std::chrono::milliseconds(0));  // one batch a slice
            ASSERT_FALSE(step.done);
            records += step.records;
            audit_rows += step.audit_rows;
            // After each slice the run still has just one row, its numbers rewritten to the
            // running totals rather than one row per slice.
            EXPECT_EQ(said(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{records, audit_rows}}));
        }
    }
    // Goes on with the fixture's connection until a step says done; the cap of 100 slices stops
    // the test if done never comes.
    for (PurgeStep step; !step.done; ++slices) {
        ASSERT_LT(slices, 100);
        step = s().purge_old_step(365, std::chrono::milliseconds(0));
        records += step.records;
        audit_rows += step.audit_rows;
        // This second run adds exactly one row of its own and keeps to it across all its slices.
        EXPECT_EQ(said().size(), 2u);
    }
    EXPECT_GE(slices, 4);
    EXPECT_EQ(records, old_parks);
    EXPECT_EQ(audit_rows, old_audit);
    EXPECT_EQ(count("SELECT count(*) FROM parks"), kept_parks);
    EXPECT_EQ(count("SELECT count(*) FROM audit WHERE what!='기록 지움'"), kept_audit);
    const auto rows = said();
    ASSERT_EQ(rows.size(), 2u);
    // The two rows split the totals between the runs, with no removed row counted twice.
    EXPECT_EQ(rows[0].first + rows[1].first, old_parks);
    EXPECT_EQ(rows[0].second + rows[1].second, old_audit);
    // A run that finds nothing old writes nothing.
    EXPECT_TRUE(s().purge_old_step(365, std::chrono::milliseconds(50)).done);
    EXPECT_EQ(said().size(), 2u);
    EXPECT_FALSE(db().in_transaction());
}

TEST_F(PurgeTest, KeepDaysIsClampedAndThePurgeAlwaysRuns) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t keep_days;
        const char* cutoff;
    };
    // 36500 days (the longest retention there is) before 2026-12-11 is 1927-01-05.
    const Case cases[] = {
        {7, "2026-11-11"},      {0, "2026-11-11"},      {-5, "2026-11-11"},         {min, "2026-11-11"},
        {30, "2026-11-11"},     {31, "2026-11-10"},     {36500, "1927-01-05"},      {36501, "1927-01-05"},
        {96'000'000, "1927-01-05"}, {max, "1927-01-05"},
    };
    // Each case removes only the 1900 row, so the purge runs for any keep_days. Values under 30,
    // down to zero, negatives and the minimum, act as 30 (2026-11-11); 31 moves the cutoff back a
    // day, and anything over 36500, up to the maximum, gives the same cutoff as 36500.
    for (const Case& c : cases) {
        exec("DELETE FROM parks; DELETE FROM audit;");
        const auto ancient = add(settled("1900-01-01 09:00:00"));
        EXPECT_EQ(s().purge_old(c.keep_days), 1) << c.keep_days;
        EXPECT_FALSE(exists(ancient));
        EXPECT_EQ(rows_of("기록 지움"),
                  (std::vector<std::string>{std::string("자동||") + c.cutoff + " 이전 · 기록 1건 · 정정 기록 0건|"}))
            << c.keep_days;
    }
}

TEST_F(PurgeTest, DeleteRangeTakesFinishedRecordsOrAllAndTheClosingsOfTheRange) {
    struct Case {
        bool include_parked;
        std::int64_t deleted;
        const char* after;
    };
    // Without parked cars only the finished out_in and void_in count (2); with them, the parked
    // and handover rows add two more and the audit text notes it.
    for (const Case c : {Case{false, 2, "2026-11-10 ~ 2026-11-20 · 2건"},
                         Case{true, 4, "2026-11-10 ~ 2026-11-20 · 4건 (주차 중 포함)"}}) {
        exec("DELETE FROM parks; DELETE FROM audit; DELETE FROM closings;");
        ParkRow before_range = settled("2026-11-09 23:00:00");
        before_range.out_at = "2026-11-10 01:00:00";  // settled inside the range, entered before it
        const auto kept_before = add(before_range);
        const auto out_in = add(settled("2026-11-10 09:00:00"));
        const auto void_in = add(settled("2026-11-20 09:00:00", "void"));
        const auto parked_in = add(parked("2026-11-15 09:00:00"));
        ParkRow handed = parked("2026-11-16 09:00:00");
        handed.status = "handover";
        const auto handed_in = add(handed);
        const auto kept_after = add(settled("2026-11-21 09:00:00"));
        for (auto id : {kept_before, out_in, void_in, parked_in, handed_in, kept_after})
            audit_at("2026-11-22 09:00:00", id);
        for (const char* day : {"2026-11-09", "2026-11-10", "2026-11-20", "2026-11-21"})
            exec(std::string("INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after) "
                             "VALUES('day','") + day + "','" + day + "',1,'x',0)");

        // Records are chosen by entry date, both end days included: kept_before, entered on 11-09
        // but settled on 11-10, stays, and so does kept_after from 11-21.
        auto n = s().delete_range("2026-11-10", "2026-11-20", c.include_parked);
        ASSERT_TRUE(n.has_value()) << n.error().text();
        EXPECT_EQ(*n, c.deleted);
        EXPECT_FALSE(exists(out_in));
        EXPECT_FALSE(exists(void_in));
        EXPECT_EQ(exists(parked_in), !c.include_parked);
        EXPECT_EQ(exists(handed_in), !c.include_parked);
        EXPECT_TRUE(exists(kept_before));
        EXPECT_TRUE(exists(kept_after));
        // All six audit rows are recent, so only those of deleted records go, and none is left
        // pointing at a missing record.
        EXPECT_EQ(count("SELECT count(*) FROM audit WHERE park_id IS NOT NULL"), 6 - c.deleted);
        EXPECT_EQ(count("SELECT count(*) FROM audit WHERE park_id IS NOT NULL AND park_id NOT IN (SELECT id FROM parks)"), 0);
        // Closings on the range's two end days go; the ones a day outside it stay.
        EXPECT_EQ(count("SELECT count(*) FROM closings"), 2);
        EXPECT_EQ(count("SELECT count(*) FROM closings WHERE from_date IN ('2026-11-09','2026-11-21')"), 2);
        // The master's deletion writes one row naming the range and the count, with no cutoff date
        // in it.
        EXPECT_EQ(rows_of("기록 지움"), (std::vector<std::string>{std::string("마스터||") + c.after + "|"}));
        EXPECT_FALSE(db().in_transaction());
    }
}

TEST_F(PurgeTest, NextTicketFollowsTheHighestRemainingId) {
    const auto a = add(settled("2026-11-01 09:00:00"));
    add(settled("2026-11-10 09:00:00"));
    add(settled("2026-11-11 09:00:00"));
    // Removes the two newest records; the next insert then takes a + 1 rather than an id past the
    // removed ones.
    ASSERT_TRUE(s().delete_range("2026-11-10", "2026-11-11", false).has_value());
    EXPECT_EQ(add(settled("2026-12-11 09:00:00")), a + 1);
}

TEST_F(PurgeTest, FailedDeletionChangesNothing) {
    const auto id = add(settled("2026-11-10 09:00:00"));
    audit_at("2026-11-10 09:00:00", id);
    exec("INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after) "
         "VALUES('day','2026-11-10','2026-11-10',1,'x',0)");
    const auto audit_rows = count("SELECT count(*) FROM audit");

    // A deletion that fails, and the audit row that says what went failing:
    // either undoes the whole deletion.
    for (const char* trigger :
         {"CREATE TRIGGER refuse BEFORE DELETE ON closings BEGIN SELECT RAISE(ABORT, 'locked for the test'); END",
          "CREATE TRIGGER refuse BEFORE INSERT ON audit BEGIN SELECT RAISE(ABORT, 'locked for the test'); END"}) {
        SCOPED_TRACE(trigger);
        exec(trigger);
        auto range = s().delete_range("2026-11-01", "2026-11-30", true);
        ASSERT_FALSE(range.has_value());
        // The error text is the trigger's raise message as it stands, with no prefix added.
        EXPECT_EQ(range.error().text(), "locked for the test");
        // wipe_all meets the same trigger and fails the same way, so it too deletes closings and
        // writes an audit row inside one undoable step.
        auto wipe = s().wipe_all();
        ASSERT_FALSE(wipe.has_value());
        EXPECT_EQ(wipe.error().text(), "locked for the test");

        // The record, its audit row and the closing all survive both failed calls, under either
        // trigger.
        EXPECT_TRUE(exists(id));
        EXPECT_EQ(count("SELECT count(*) FROM audit"), audit_rows);
        EXPECT_EQ(count("SELECT count(*) FROM closings"), 1);
        EXPECT_FALSE(db().in_transaction());
        exec("DROP TRIGGER refuse");
    }
}

TEST_F(PurgeTest, WipeAllLeavesOnlyItsAuditRowAndTicketsRestartAtOne) {
    // Wiping an empty store still writes its row, with 0 for both counts.
    auto empty = s().wipe_all();
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, 0);
    EXPECT_EQ(rows_of("기록 전부 지움"), (std::vector<std::string>{"마스터|0건|0건|시험 끝"}));

    for (int i = 0; i < 3; ++i) add(settled("2026-11-10 09:00:00"));
    // Ties an audit row to ticket 1; the wipe removes it along with the first wipe's row, leaving
    // only its own.
    audit_at("2026-11-10 09:00:00", 1);
    exec("INSERT INTO closings(kind, from_date, to_date, version, closed_at, total_after) "
         "VALUES('day','2026-11-10','2026-11-10',1,'x',0)");
    auto wiped = s().wipe_all();
    ASSERT_TRUE(wiped.has_value());
    EXPECT_EQ(*wiped, 3);
    EXPECT_EQ(count("SELECT count(*) FROM parks"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM closings"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM audit"), 1);
    EXPECT_EQ(rows_of("기록 전부 지움"), (std::vector<std::string>{"마스터|3건|0건|시험 끝"}));
    EXPECT_EQ(count("SELECT count(*) FROM stores"), 3);  // configuration stays

    const StoreRow store = s().stores(false).front();
    auto ticket = s().insert_entry("1234", "", store, "", "2026-12-11 10:00:00");
    ASSERT_TRUE(ticket.has_value());
    // Ticket numbering restarts at 1 once no record is left.
    EXPECT_EQ(*ticket, 1);
}

}  // namespace
}  // namespace pomi::test
