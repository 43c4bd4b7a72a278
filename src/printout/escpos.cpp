#include "printout/escpos.h"

#include "printout/euc_kr.h"

namespace pomi {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
constexpr char kGs = 0x1D;

void add(std::string& out, std::initializer_list<char> bytes) { out.append(bytes); }

}  // namespace

Result<std::string> render_escpos(const Printout& printout) {
    auto encoder = EucKrEncoder::open();
    if (!encoder) return fail(encoder.error());

    std::string out;
    add(out, {kEsc, '@', kFs, '&'});
    for (const PrintLine& line : printout) {
        const char mode = static_cast<char>((line.bold ? 0x08 : 0x00) | (line.double_size ? 0x30 : 0x00));
        const char kanji_mode = line.double_size ? 0x0C : 0x00;
        add(out, {kEsc, 'a', static_cast<char>(line.align), kEsc, '!', mode, kFs, '!', kanji_mode});
        encoder->append(out, line.text);
        out += '\n';
    }
    add(out, {kEsc, '!', 0x00, kFs, '!', 0x00, kEsc, 'd', 0x04, kGs, 'V', 0x42, 0x00});
    return out;
}

}  // namespace pomi
