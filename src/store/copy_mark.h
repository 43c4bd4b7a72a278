#pragma once
// The mark every copy the program makes carries in its own header: a copy
// put back in place of the records may find a write-ahead log of the file it
// replaced beside it, and SQLite would play that log into it. The mark lets
// the start tell such a copy from the records' own file before SQLite reads
// either.
//
// The mark is the header's suggested cache size (the 4 bytes at offset 48)
// set to kCopyMark pages, a field this program's files otherwise leave at 0.
// An older program opens a marked copy as any other file; SQLite takes the
// field as the size of its page cache, and kCopyMark pages of 4 KiB are the
// 2 MiB SQLite uses anyway.
#include <cstdint>
#include <filesystem>

#include "core/src/result.h"

namespace pomi {

namespace sql {
class Db;
}  // namespace sql

inline constexpr std::uint32_t kCopyMark = 500;

// Whether `file` is an SQLite file whose header carries the copy mark; false
// for anything that cannot be read or is no SQLite file.
bool marked_as_copy(const std::filesystem::path& file);

// Sets (or, with `marked` false, clears) the mark in the header of `file`
// and flushes the file to the disk. Only for a file no connection holds and
// with no log beside it: a fresh copy under its temporary name, or a copy
// about to be opened as the records. A file that is no SQLite file is left
// untouched and refused.
Status set_copy_mark(const std::filesystem::path& file, bool marked);

// The same for the file a connection has just opened, read and cleared
// through the handle SQLite opened it with, before SQLite has read it: the
// mark that goes is that of the file the connection will use, whatever its
// path names by now.
bool marked_as_copy(sql::Db& db);
Status clear_copy_mark(sql::Db& db);

}  // namespace pomi
