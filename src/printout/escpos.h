#pragma once
// ESC/POS byte stream of a printout, text in EUC-KR.
#include <string>

#include "core/src/result.h"
#include "printout/print_line.h"

namespace pomi {

// The complete job: initialise, Korean double-byte mode, each line with its
// justification and print modes, then reset, feed four lines and cut partially.
// Control characters inside the texts are dropped, so the only commands in the
// stream are the layout's own.
// Fails only when the EUC-KR converter cannot be opened.
Result<std::string> render_escpos(const Printout& printout);

}  // namespace pomi
