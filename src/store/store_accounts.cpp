// Administrator accounts: salted password hashes in table `users`.
#include "core/src/text.h"
#include "store/file_in_use.h"
#include "store/password.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace pomi {
namespace {

// Every refusal in login uses this one text, so an unknown name, an unreadable row and a wrong
// password all get the same reply.
constexpr const char* kWrongLogin = "아이디나 비밀번호가 틀려요";
// reset_password and delete_account refuse with this when their statement matched no row in users.
constexpr const char* kNoAccount = "없는 계정이에요";

}  // namespace

// Compares the name with "master", ignoring case for ASCII letters only, and needs exactly six
// bytes: "MaStEr" matches, while "master " (seven bytes) does not. It does not trim, so
// add_account trims first.
bool is_master_name(std::string_view name) {
    if (name.size() != 6) return false;
    static constexpr char master[] = "master";
    for (std::size_t i = 0; i < 6; ++i) {
        char c = name[i];
        // Only A–Z are lowered. Any other byte, including each byte of a multi-byte letter, is
        // compared as it stands, so such a letter never matches.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != master[i]) return false;
    }
    return true;
}

// On success the result is the stored must_change flag, with any nonzero value read as true. A
// missing name, a NULL column or a hash that differs from password_hash(salt, password) is a
// refusal, while a database error is a failure.
Result<bool> Store::login(std::string_view name, std::string_view password) {
    auto st = db_->prepare("SELECT salt, hash, must_change FROM users WHERE name=?1");
    if (!st) return fail(std::move(st.error()));
    if (auto b = st->bind(1, name); !b) return fail(std::move(b.error()));
    auto row = st->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return refuse(kWrongLogin);
    const auto salt = st->column_text(0);
    const auto hash = st->column_text(1);
    const auto must_change = st->column_int(2);
    // A NULL salt, hash or flag is treated as a wrong login rather than as an error.
    if (!salt || !hash || !must_change) return refuse(kWrongLogin);
    if (password_hash(*salt, password) != *hash) return refuse(kWrongLogin);
    const bool result = *must_change != 0;
    st = sql::Stmt{};  // done with the row before writing
    // audit discards the write result, so the login still succeeds when its audit row cannot be
    // stored.
    audit(kWhoAdmin, "관리자 로그인", std::nullopt, "", "", "");
    return result;
}

// The length is counted with char_count, and the initial password is refused. The update clears
// must_change and writes its audit row in the same transaction as the change.
Status Store::change_password(std::string_view name, std::string_view new_password) {
    if (char_count(new_password) < 4) return refuse("비밀번호는 4자 이상이어야 해요");
    const std::string initial = initial_password();
    if (new_password == initial) return refuse("처음 비밀번호(" + initial + ")는 다시 쓸 수 없어요");
    const std::string salt = new_salt();
    return with_file_in_use_text(*db_, "비밀번호 변경 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("UPDATE users SET salt=?1, hash=?2, must_change=0 WHERE name=?3",
                          {sql::text(salt), sql::text(password_hash(salt, new_password)), sql::text(std::string(name))});
        if (!st) return st;
        return write_audit(kWhoAdmin, "비밀번호 변경", std::nullopt, "", "", "");
    }));
}

// Gives the account the initial password under a fresh salt and sets must_change=1, so the next
// login reports that the password must be changed.
Status Store::reset_password(std::string_view name) {
    const std::string salt = new_salt();
    const std::string hash = password_hash(salt, initial_password());
    return with_file_in_use_text(*db_, "비밀번호 초기화 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("UPDATE users SET salt=?1, hash=?2, must_change=1 WHERE name=?3",
                          {sql::text(salt), sql::text(hash), sql::text(std::string(name))});
        if (!st) return st;
        // changes() is read straight after the UPDATE. Zero means no account has this name, and
        // the refusal ends the transaction before any audit row is written.
        if (db_->changes() == 0) return refuse(kNoAccount);
        return write_audit(kWhoMaster, "관리자 비밀번호 초기화", std::nullopt, "", name, "");
    }));
}

Status Store::delete_account(std::string_view name) {
    return with_file_in_use_text(*db_, "계정 지우기 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("DELETE FROM users WHERE name=?1", {sql::text(std::string(name))});
        if (!st) return st;
        if (db_->changes() == 0) return refuse(kNoAccount);
        return write_audit(kWhoMaster, "관리자 계정 지움", std::nullopt, name, "", "");
    }));
}

// The name is trimmed first, so both the 1–20 character limit and the master test apply to the
// trimmed text. A new account starts with the initial password and must_change=1.
Status Store::add_account(std::string_view raw_name) {
    const std::string name = trim(raw_name);
    const std::size_t chars = char_count(name);
    if (chars == 0 || chars > 20) return refuse("아이디는 1~20자");
    if (is_master_name(name)) return refuse("master 는 쓸 수 없는 아이디예요");
    const std::string salt = new_salt();
    const std::string hash = password_hash(salt, initial_password());
    return with_file_in_use_text(*db_, "계정 추가 안 됨", sql::in_transaction(*db_, [&]() -> Status {
        auto st = db_->run("INSERT INTO users(name, salt, hash, must_change) VALUES(?1, ?2, ?3, 1)",
                          {sql::text(name), sql::text(salt), sql::text(hash)});
        // The duplicate test must come before the generic failure below. Both look at the same
        // failed run, and only this test gives the specific refusal for a name that already
        // exists.
        if (!st && db_->failed_on_duplicate()) return refuse("'" + name + "' 는 이미 있어요");
        if (!st) return fail(st.error().wrapped("계정 추가 실패: "));
        return write_audit(kWhoMaster, "관리자 계정 추가", std::nullopt, "", name, "");
    }));
}

// Sorted by name. A row with an unreadable column is skipped, and a failed prepare or step ends
// the list early without reporting an error.
std::vector<AdminAccount> Store::accounts() {
    std::vector<AdminAccount> out;
    auto st = db_->prepare("SELECT name, must_change FROM users ORDER BY name");
    if (!st) return out;
    for (;;) {
        auto row = st->step();
        if (!row || !*row) break;
        auto name = st->column_text(0);
        auto must_change = st->column_int(1);
        if (!name || !must_change) continue;
        out.push_back({std::move(*name), *must_change != 0});
    }
    return out;
}

}  // namespace pomi
