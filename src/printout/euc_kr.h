#pragma once
// UTF-8 to EUC-KR as web browsers encode it: the repertoire of code page 949 (all
// 11,172 Hangul syllables), and a decimal numeric character reference "&#N;" for any
// character without a code. Malformed UTF-8 counts as U+FFFD.
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "platform/charset_encoder.h"

namespace pomi {

class EucKrEncoder {
public:
    // Fails only when the system converter cannot be opened.
    static Result<EucKrEncoder> open();

    // Appends the encoded text; never fails.
    void append(std::string& out, std::string_view utf8);

private:
    explicit EucKrEncoder(platform::CharsetEncoder converter) : converter_(std::move(converter)) {}
    platform::CharsetEncoder converter_;
};

// Error text when the converter of the given charset cannot be opened.
std::string euc_kr_open_error(std::string_view detail);

// One-shot form of EucKrEncoder.
Result<std::string> encode_euc_kr(std::string_view utf8);

}  // namespace pomi
