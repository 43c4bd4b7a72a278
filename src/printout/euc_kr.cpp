/*
 * Turns UTF-8 into CP949 bytes for the printer. ASCII passes through byte for byte, and each other
 * code point goes through the platform converter on its own. A result that is not a lead/trail
 * pair is replaced by a decimal numeric reference. Every kept character is one or two bytes, so
 * the byte count equals the printed columns.
 */
#include "printout/euc_kr.h"

#include "core/src/text.h"

namespace pomi {

namespace {

// Code page 949 writes every non-ASCII character as a lead byte 81-FE and a trail byte 41-FE.
bool is_two_byte_code(const std::string& bytes) {
    if (bytes.size() != 2) return false;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x41 && trail <= 0xFE;
}

}  // namespace

std::string euc_kr_open_error(std::string_view detail) {
    return "인쇄 글자 변환기(CP949)를 열지 못했어요: " + std::string(detail);
}

Result<EucKrEncoder> EucKrEncoder::open() {
    auto converter = platform::CharsetEncoder::open("CP949");
    if (!converter) return refuse(euc_kr_open_error(converter.error().text()));
    return EucKrEncoder(std::move(*converter));
}

void EucKrEncoder::append(std::string& out, std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = next_code_point(utf8, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const std::string bytes = converter_.encode(cp);
        // Anything other than a valid pair, such as a character CP949 lacks, becomes ASCII
        // &#digits; and still prints.
        if (is_two_byte_code(bytes)) {
            out += bytes;
        } else {
            out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
        }
    }
}

Result<std::string> encode_euc_kr(std::string_view utf8) {
    auto encoder = EucKrEncoder::open();
    if (!encoder) return fail(encoder.error());
    std::string out;
    encoder->append(out, utf8);
    return out;
}

}  // namespace pomi
