// Which device a COM port name opens.
#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace pomi::platform {
namespace {

TEST(ComPortDevice, NumberedPortsMapToSerialDevices) {
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM3", "/dev/ttyS2"},
        {"COM10", "/dev/ttyS9"},
        {"COM256", "/dev/ttyS255"},
        // No port number: nothing to open, so the open error follows.
        {"COM", ""},
        {"COM0", ""},
        {"COM01", ""},
        {"COM3X", ""},
        {"COM-1", ""},
        {"COMPACT-80", ""},
        {"COM99999", ""},
        {"LPT1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(com_port_device(c.name), c.device) << c.name;
}

}  // namespace
}  // namespace pomi::platform
