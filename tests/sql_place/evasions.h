// What the check must find however the SQL is written (not built).
(void)store.db().exec("select count(*) from parks");
(void)store.db().exec("SELE" "CT count(*) FROM parks");
(void)store.db().exec("DELETE	FROM parks");
(void)store.db().exec("DELETE\tFROM parks");
const char* two_lines = "UPDATE parks "
                        "SET memo = 1";
const char* raw = R"sql(
  DELETE FROM parks
)sql";
#include "tests/support/store_access.h"
sql::Db& connection = test::StoreAccess::db(store);
(void)db.exec("SELECT*FROM parks");
(void)db.exec("DELETE/**/FROM parks");
const char* both[] = {"//", "DELETE FROM parks"};
(void)db.exec("REPLACE INTO settings VALUES(1, 2)");
(void)db.exec("DROP INDEX parks_plate");
const char* three_lines = "DELE"
                          "TE"
                          " FROM parks";
const char* quoted = "\"//\" DELETE FROM parks";
const char* slashes = "a\\"; // SELECT * FROM a comment: comment_only
