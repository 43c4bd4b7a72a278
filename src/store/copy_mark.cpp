/*
 * Reads and writes the copy mark, a big-endian 32-bit value at offset 48 of an SQLite file's
 * header. It works either through the handle an open connection (sql::Db) already holds, or by
 * opening the file by its path. Every path reads the first 52 bytes, requires the 16-byte SQLite
 * magic at the start, then compares or overwrites the 4 mark bytes. Writing by path ends by
 * flushing both the file and its folder.
 */
#include "store/copy_mark.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "platform/error_text.h"
#include "platform/file_sync.h"
#include "platform/open_file.h"
#include "store/sqlite.h"

namespace pomi {
namespace {

constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr long kMarkOffset = 48;
constexpr const char* kMarkNotWritten = "사본 표시를 쓰지 못했어요: ";
// 52 bytes reach exactly past the mark: offset 48 plus its 4 bytes.
constexpr std::size_t kHeaderRead = 52;

bool sqlite_header(const std::array<char, kHeaderRead>& head) {
    // sizeof counts the trailing NUL, so all 16 bytes are compared, the NUL included.
    return std::memcmp(head.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
}

std::uint32_t big_endian(const char* at) {
    std::uint32_t v = 0;
    // Most significant byte first: bytes 00 00 01 F4 give 500.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}

std::array<char, 4> mark_bytes(bool marked) {
    // Clearing writes 0, the value the field holds in files that were never marked.
    const std::uint32_t value = marked ? kCopyMark : 0;
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

}  // namespace

bool marked_as_copy(sql::Db& db) {
    std::array<char, kHeaderRead> head{};
    return db.read_file_bytes(0, head) && sqlite_header(head) && big_endian(head.data() + kMarkOffset) == kCopyMark;
}

Status clear_copy_mark(sql::Db& db) {
    std::array<char, kHeaderRead> head{};
    if (Status read = db.read_file_bytes(0, head); !read) return fail(read.error().wrapped(kMarkNotWritten));
    if (!sqlite_header(head)) return refuse(std::string(kMarkNotWritten) + "SQLite 파일이 아니에요");
    if (Status written = db.write_file_bytes(kMarkOffset, mark_bytes(false)); !written)
        return fail(written.error().wrapped(kMarkNotWritten));
    return ok();
}

bool marked_as_copy(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, kHeaderRead> head{};
    // A file shorter than 52 bytes fails this read and counts as unmarked.
    if (!in.read(head.data(), head.size())) return false;
    return sqlite_header(head) && big_endian(head.data() + kMarkOffset) == kCopyMark;
}

Status set_copy_mark(const std::filesystem::path& file, bool marked) {
    // A failure of the system says its own kind (no permission, read-only,
    // disk full, in use): only a file that reads but is no SQLite file is
    // refused as such.
    const auto system_failure = [] {
        // errno is zeroed before each call, so a failure that set no errno reports EIO instead of
        // some earlier code.
        const int error = errno != 0 ? errno : EIO;
        return fail(platform::error_text(std::error_code(error, std::generic_category())).wrapped(kMarkNotWritten));
    };
    errno = 0;
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> io(platform::open_file(file, "r+b"), &std::fclose);
    if (!io) return system_failure();
    std::array<char, kHeaderRead> head{};
    errno = 0;
    // A short read with no stream error means the file ends before the mark, so it is refused as
    // no SQLite file, not as a system failure.
    if (std::fread(head.data(), 1, head.size(), io.get()) != head.size()) {
        if (std::ferror(io.get())) return system_failure();
        return refuse(std::string(kMarkNotWritten) + "SQLite 파일이 아니에요");
    }
    if (!sqlite_header(head)) return refuse(std::string(kMarkNotWritten) + "SQLite 파일이 아니에요");
    const std::array<char, 4> bytes = mark_bytes(marked);
    errno = 0;
    if (std::fseek(io.get(), kMarkOffset, SEEK_SET) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), io.get()) != bytes.size() ||
        std::fflush(io.get()) != 0)
        return system_failure();
    // fflush only hands the bytes to the system; this call makes them, and the folder entry, reach
    // the disk.
    return platform::flush_file_and_folder(file);
}

}  // namespace pomi
