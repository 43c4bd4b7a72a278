// The command line that carries a started program's arguments on Windows.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace pomi::platform {
namespace {

// Each argument after the first is quoted only when it is empty or holds a blank or tab.
// Backslashes are doubled only where a quote follows, including the added closing quote: "C:\새
// 폴더\" ends in two backslashes before the quote. Embedded quotes are escaped.
TEST(CommandLine, QuotesWhatTheRunTimeWouldSplitOrUnescape) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"C:\\포미 주차\\pomi.exe"}, "\"C:\\포미 주차\\pomi.exe\""},
        {{"pomi.exe", "--updated"}, "\"pomi.exe\" --updated"},
        {{"pomi.exe", ""}, "\"pomi.exe\" \"\""},
        {{"pomi.exe", "a b", "c\td"}, "\"pomi.exe\" \"a b\" \"c\td\""},
        // Backslashes are literal unless a quote follows them.
        {{"pomi.exe", "C:\\data\\"}, "\"pomi.exe\" C:\\data\\"},
        {{"pomi.exe", "C:\\새 폴더\\"}, "\"pomi.exe\" \"C:\\새 폴더\\\\\""},
        {{"pomi.exe", "say \"hi\""}, "\"pomi.exe\" \"say \\\"hi\\\"\""},
        {{"pomi.exe", "a\\\"b"}, "\"pomi.exe\" \"a\\\\\\\"b\""},
        {{"pomi.exe", "\\\\server\\share"}, "\"pomi.exe\" \\\\server\\share"},
    };
    // The last argument labels a failing case.
    for (const auto& c : cases) EXPECT_EQ(quote_command_line(c.args), c.line) << c.args.back();
}

TEST(CommandLine, ArgumentsAndEnvironmentArriveAsUtf8) {
    const char* argv[] = {"pomi", "--updated"};
    const std::vector<std::string> args = program_arguments(2, argv);
    ASSERT_FALSE(args.empty());
#ifndef _WIN32
    // Only off Windows must the arguments come back exactly as given; on Windows the test checks
    // only that some arguments arrive.
    EXPECT_EQ(args, (std::vector<std::string>{"pomi", "--updated"}));
#endif
    // An unset variable yields no value rather than an empty string.
    EXPECT_FALSE(environment_text("POMI_SURELY_NOT_SET_ANYWHERE").has_value());
}

}  // namespace
}  // namespace pomi::platform
