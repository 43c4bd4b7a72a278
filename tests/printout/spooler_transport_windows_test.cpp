// Printing through the Windows spooler: a printer that is not installed is named
// in the error, whatever script its name is written in.
#include <gtest/gtest.h>

#include <string>

#include "printout/printer_transport.h"

namespace pomi {
namespace {

TEST(SpoolerTransportWindows, APrinterThatIsNotInstalledIsNamedInTheError) {
    for (const std::string name : {"POS-80", "없는 프린터"}) {
        const Status sent = send_to_printer({" " + name + " ", 9600}, "abc");
        ASSERT_FALSE(sent.has_value()) << name;
        EXPECT_EQ(sent.error(), "윈도우 프린터 '" + name + "' 를 못 찾았어요");
    }
}

}  // namespace
}  // namespace pomi
