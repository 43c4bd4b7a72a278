// What the check of SQL outside src/store must find (not built).
(void)store.db().exec("PRAGMA shrink_memory");
#include <sqlite3.h>
// A comment may say PRAGMA shrink_memory: comment_only
const char* text = "주차 기록 정리";
