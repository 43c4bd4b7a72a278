#pragma once
// ESC/POS byte stream of a printout, text in EUC-KR.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/src/result.h"
#include "printout/print_line.h"

namespace pomi {

// The complete job: initialise, Korean double-byte mode, each line with its
// justification and print modes, then reset, feed four lines and cut partially.
// Control characters inside the texts are dropped, so the only commands in the
// stream are the layout's own.
// Fails only when the EUC-KR converter cannot be opened.
Result<std::string> render_escpos(const Printout& printout);

// The columns a text takes on paper as `render_escpos` writes it: one per byte,
// since the printer gives a one-byte character one column and a two-byte EUC-KR
// code ("가", "·", "×") two; a character without a code takes the characters of
// its numeric reference ("&#12345;" eight). Control characters take none.
std::size_t printed_columns(std::string_view text);

}  // namespace pomi
