#pragma once
// Raw print jobs through the system print spooler (CUPS).
#include <expected>
#include <string>
#include <string_view>

#include "platform/write_deadline.h"

namespace pomi::platform {

enum class SpoolError {
    NoPrinter,  // no spooler, or it knows no destination of that name
    Failed,     // the job was refused, sending or finishing it failed, or the deadline passed
};

// Sends `bytes` unchanged as one raw document named `document` to the destination
// `printer`. Success only when the spooler accepted the job and finished its
// document. Every request and wait of the job ends by the deadline, also when
// the spooler accepts the connection and never answers. The spooler is the one
// named by the environment (CUPS_SERVER) or the system's own.
std::expected<void, SpoolError> spool_raw(const std::string& printer, const std::string& document,
                                          std::string_view bytes, WriteDeadline deadline = {});

}  // namespace pomi::platform
