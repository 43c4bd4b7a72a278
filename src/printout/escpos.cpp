#include "printout/escpos.h"

#include <mutex>

#include "core/src/text.h"
#include "printout/euc_kr.h"

namespace pomi {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
constexpr char kGs = 0x1D;

void add(std::string& out, std::initializer_list<char> bytes) { out.append(bytes); }

// C0 controls (line breaks and tabs too), DEL and the C1 controls U+0080-U+009F.
bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// The text without control characters: a text from the database or the settings
// never reaches the printer as a command (a stored ESC p would open the cash
// drawer); the only line ends are the layout's own.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        if (!is_control(cp)) out.append(text.substr(start, pos - start));
    }
    return out;
}

// The bytes that reach the paper for a text.
void append_printed(EucKrEncoder& encoder, std::string& out, std::string_view text) {
    encoder.append(out, printable(text));
}

}  // namespace

std::size_t printed_columns(std::string_view text) {
    static std::mutex lock;
    // Opened once and never closed, so no thread meets a closed converter at exit.
    static EucKrEncoder* const encoder = [] {
        auto opened = EucKrEncoder::open();
        return opened ? new EucKrEncoder(std::move(*opened)) : nullptr;
    }();
    if (encoder == nullptr) {
        // Nothing can be printed then; a character outside ASCII counts as a two-byte code.
        std::size_t columns = 0;
        const std::string kept = printable(text);
        for (std::size_t pos = 0; pos < kept.size();) columns += next_code_point(kept, pos) < 0x80 ? 1 : 2;
        return columns;
    }
    std::string bytes;
    const std::lock_guard<std::mutex> hold(lock);
    append_printed(*encoder, bytes, text);
    return bytes.size();
}

Result<std::string> render_escpos(const Printout& printout) {
    auto encoder = EucKrEncoder::open();
    if (!encoder) return fail(encoder.error());

    std::string out;
    add(out, {kEsc, '@', kFs, '&'});
    for (const PrintLine& line : printout) {
        const char mode = static_cast<char>((line.bold ? 0x08 : 0x00) | (line.double_size ? 0x30 : 0x00));
        const char kanji_mode = line.double_size ? 0x0C : 0x00;
        add(out, {kEsc, 'a', static_cast<char>(line.align), kEsc, '!', mode, kFs, '!', kanji_mode});
        append_printed(*encoder, out, line.text);
        out += '\n';
    }
    add(out, {kEsc, '!', 0x00, kFs, '!', 0x00, kEsc, 'd', 0x04, kGs, 'V', 0x42, 0x00});
    return out;
}

}  // namespace pomi
