#include "platform/command_line.h"

#include <cstddef>
#include <string_view>

namespace pomi::platform {
namespace {

void append_quoted(std::string& out, std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        out += arg;
        return;
    }
    out += '"';
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each one is doubled, and the quote escaped.
        if (c == '"') out.append(backslashes * 2 + 1, '\\');
        else out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // before the closing quote
    out += '"';
}

}  // namespace

std::string quote_command_line(const std::vector<std::string>& args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i == 0) {
            // The program's path is read up to the next quote, without escapes; a path holds no quote.
            line += '"' + args[0] + '"';
            continue;
        }
        line += ' ';
        append_quoted(line, args[i]);
    }
    return line;
}

}  // namespace pomi::platform
