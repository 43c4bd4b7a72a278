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
const std::int64_t changes = app.store.db().total_changes();
