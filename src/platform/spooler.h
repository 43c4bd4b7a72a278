#pragma once
// Raw print jobs through the system print spooler (CUPS).
#include <expected>
#include <string>
#include <string_view>

namespace pomi::platform {

enum class SpoolError {
    NoPrinter,  // the spooler knows no destination of that name
    Failed,     // the job was refused, or sending or finishing it failed
};

// Sends `bytes` unchanged as one raw document named `document` to the destination
// `printer`. Success only when the job was accepted and its document finished.
// The spooler is the one named by the environment (CUPS_SERVER) or the system's own.
std::expected<void, SpoolError> spool_raw(const std::string& printer, const std::string& document,
                                          std::string_view bytes);

}  // namespace pomi::platform
