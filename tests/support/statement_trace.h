#pragma once
// The statements a connection runs while the trace lives, by their SQL text:
// proves that a frame reads nothing it need not.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace pomi {

class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, [](unsigned, void* self, void*, void* sql) {
            static_cast<StatementTrace*>(self)->statements.emplace_back(static_cast<const char*>(sql));
            return 0;
        }, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    std::vector<std::string> statements;

private:
    sqlite3* db_;
};

}  // namespace pomi
