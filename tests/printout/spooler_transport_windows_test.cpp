// Printing through the Windows spooler: a printer that is not installed is named
// in the error, whatever script its name is written in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "printout/printer_transport.h"

namespace pomi {
namespace {

TEST(SpoolerTransportWindows, APrinterThatIsNotInstalledIsNamedInTheError) {
    // The spooler's answer, not the booth's 5-second limit, is under test: a
    // busy machine may take longer to look the name up (Wine asks CUPS).
    const WriteDeadline patient{std::chrono::minutes(2), std::chrono::milliseconds(10)};
    for (const std::string name : {"POS-80", "없는 프린터"}) {
        const Status sent = send_to_printer({" " + name + " ", 9600}, "abc", patient);
        ASSERT_FALSE(sent.has_value()) << name;
        EXPECT_EQ(sent.error().text(), "윈도우 프린터 '" + name + "' 를 못 찾았어요");
    }
}

}  // namespace
}  // namespace pomi
