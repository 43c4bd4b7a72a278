#pragma once
// The schema of pomi-parking.db: the stored file format of version 1, the
// first upgrade step (file_version.cpp). A later change of the format is a
// new numbered step there, never an edit of this text: files made by an
// earlier program are brought forward by the steps they lack.
//
// parks_handover holds every column a park is read with (kParkColumns), for
// the cars waiting for the security office only: the whole waiting list,
// read at every start, comes from this small index without a look-up in the
// table, however many years of records the table holds.

namespace pomi {

// The settings of every store connection, run at every open: write-ahead
// log, and every commit on the disk before it counts.
inline constexpr const char* kConnectionPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

inline constexpr const char* kSchemaBatch = R"SQL(-- 포미 주차 2판 기록 구조. 시각 = PC 지역 'YYYY-MM-DD HH:MM:SS', 돈 = 원, 시간 = 분.
CREATE TABLE IF NOT EXISTS stores (
    id          INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    sort        INTEGER NOT NULL DEFAULT 0,
    active      INTEGER NOT NULL DEFAULT 1,
    color       INTEGER NOT NULL DEFAULT 0,
    base_min    INTEGER NOT NULL,
    base_fee    INTEGER NOT NULL,
    unit_min    INTEGER NOT NULL,
    unit_fee    INTEGER NOT NULL,
    grace_min   INTEGER NOT NULL DEFAULT 3,
    free_min    INTEGER NOT NULL DEFAULT 0,
    base_always INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS discount_kinds (
    id       INTEGER PRIMARY KEY,
    store_id INTEGER NOT NULL,
    name     TEXT NOT NULL,
    mode     TEXT NOT NULL,
    minutes  INTEGER NOT NULL DEFAULT 0,
    sort     INTEGER NOT NULL DEFAULT 0,
    active   INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS locations (
    id     INTEGER PRIMARY KEY,
    name   TEXT NOT NULL,
    short  TEXT NOT NULL,
    sort   INTEGER NOT NULL DEFAULT 0,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS full_reasons (
    id     INTEGER PRIMARY KEY,
    name   TEXT NOT NULL,
    sort   INTEGER NOT NULL DEFAULT 0,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS parks (
    id            INTEGER PRIMARY KEY,
    last4         TEXT NOT NULL,
    plate         TEXT NOT NULL,
    status        TEXT NOT NULL DEFAULT 'in',
    store_id_in   INTEGER NOT NULL,
    store_id      INTEGER NOT NULL,
    store_name    TEXT NOT NULL,
    loc_short     TEXT NOT NULL DEFAULT '',
    in_at         TEXT NOT NULL,
    out_at        TEXT,
    out_manual    INTEGER NOT NULL DEFAULT 0,
    biz_in        TEXT NOT NULL,
    biz_out       TEXT,
    park_min      INTEGER NOT NULL DEFAULT 0,
    fee_base      INTEGER NOT NULL DEFAULT 0,
    fee_extra     INTEGER NOT NULL DEFAULT 0,
    fee_before    INTEGER NOT NULL DEFAULT 0,
    discount_min  INTEGER NOT NULL DEFAULT 0,
    discount_amt  INTEGER NOT NULL DEFAULT 0,
    full_discount INTEGER NOT NULL DEFAULT 0,
    full_reason   TEXT NOT NULL DEFAULT '',
    fee_after     INTEGER NOT NULL DEFAULT 0,
    pay_method    TEXT NOT NULL DEFAULT '',
    discounts     TEXT NOT NULL DEFAULT '[]',
    policy_json   TEXT NOT NULL DEFAULT '',
    edited        INTEGER NOT NULL DEFAULT 0,
    corrected     INTEGER NOT NULL DEFAULT 0,
    memo          TEXT NOT NULL DEFAULT '',
    created_at    TEXT NOT NULL,
    closed_at     TEXT
);
CREATE INDEX IF NOT EXISTS parks_open ON parks(status, last4);
CREATE INDEX IF NOT EXISTS parks_biz_in ON parks(biz_in);
CREATE INDEX IF NOT EXISTS parks_biz_in_at ON parks(biz_in, in_at);
CREATE INDEX IF NOT EXISTS parks_biz_out ON parks(biz_out);
CREATE INDEX IF NOT EXISTS parks_plate ON parks(plate);
CREATE INDEX IF NOT EXISTS parks_full_out ON parks(biz_out) WHERE full_discount=1;
CREATE INDEX IF NOT EXISTS parks_handover ON parks(in_at, id, last4, plate, status, store_id_in, store_id, store_name,
    loc_short, out_at, out_manual, biz_in, biz_out, park_min, fee_base, fee_extra, fee_before, discount_min,
    discount_amt, full_discount, full_reason, fee_after, discounts, edited, memo, corrected) WHERE status='handover';
CREATE TABLE IF NOT EXISTS audit (
    id      INTEGER PRIMARY KEY,
    at      TEXT NOT NULL,
    who     TEXT NOT NULL,
    what    TEXT NOT NULL,
    park_id INTEGER,
    before  TEXT NOT NULL DEFAULT '',
    after   TEXT NOT NULL DEFAULT '',
    reason  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS audit_at ON audit(at);
CREATE INDEX IF NOT EXISTS audit_park ON audit(park_id);
CREATE INDEX IF NOT EXISTS audit_corrections ON audit(at) WHERE what NOT IN ('입차','출차','관리자 로그인','마감 확정','영업 마감');
CREATE TABLE IF NOT EXISTS closings (
    id           INTEGER PRIMARY KEY,
    kind         TEXT NOT NULL,
    from_date    TEXT NOT NULL,
    to_date      TEXT NOT NULL,
    version      INTEGER NOT NULL,
    closed_at    TEXT NOT NULL,
    total_after  INTEGER NOT NULL,
    handover_cnt INTEGER NOT NULL DEFAULT 0,
    totals_json  TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS settings (
    k TEXT PRIMARY KEY,
    v TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
    name        TEXT PRIMARY KEY,
    salt        TEXT NOT NULL,
    hash        TEXT NOT NULL,
    must_change INTEGER NOT NULL DEFAULT 1
);
)SQL";

}  // namespace pomi
