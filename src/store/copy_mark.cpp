#include "store/copy_mark.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/file_sync.h"

namespace pomi {
namespace {

constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr std::streamoff kMarkOffset = 48;
constexpr std::size_t kHeaderRead = 52;

bool sqlite_header(const std::array<char, kHeaderRead>& head) {
    return std::memcmp(head.data(), kSqliteMagic, sizeof kSqliteMagic) == 0;
}

std::uint32_t big_endian(const char* at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}

}  // namespace

bool marked_as_copy(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, kHeaderRead> head{};
    if (!in.read(head.data(), head.size())) return false;
    return sqlite_header(head) && big_endian(head.data() + kMarkOffset) == kCopyMark;
}

Status set_copy_mark(const std::filesystem::path& file, bool marked) {
    {
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        std::array<char, kHeaderRead> head{};
        if (!io.read(head.data(), head.size()) || !sqlite_header(head))
            return refuse("사본 표시를 쓰지 못했어요(SQLite 파일이 아니에요)");
        const std::uint32_t value = marked ? kCopyMark : 0;
        const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                               static_cast<char>(value >> 8), static_cast<char>(value)};
        io.seekp(kMarkOffset);
        if (!io.write(bytes, sizeof bytes) || !io.flush()) return refuse("사본 표시를 쓰지 못했어요");
    }
    return platform::flush_file_and_folder(file);
}

}  // namespace pomi
