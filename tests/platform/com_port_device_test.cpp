// Which device a COM port name opens.
#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace pomi::platform {
namespace {

// The device of port number n on this system.
std::string device_of(int n) {
#ifdef _WIN32
    return "\\\\.\\COM" + std::to_string(n);
#else
    return "/dev/ttyS" + std::to_string(n - 1);
#endif
}

TEST(ComPortDevice, NumberedPortsMapToSerialDevices) {
    const struct {
        const char* name;
        std::string device;
    } cases[] = {
        {"COM1", device_of(1)},
        {"COM3", device_of(3)},
        {"COM10", device_of(10)},
        {"COM256", device_of(256)},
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
