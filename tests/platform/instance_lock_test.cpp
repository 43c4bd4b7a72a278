// The single-instance lock: one holder per session, never inherited by a started program.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pomi::platform {
namespace {

TEST(InstanceLock, TheFirstTakerHoldsItAndAStartedProgramDoesNotInheritIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pomi-lock-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(instance_lock_path(), dir / "Local-PomiParking2.lock");

    EXPECT_TRUE(acquire_single_instance());
    EXPECT_FALSE(acquire_single_instance());  // a second taker, even in the same process

    // A child lists its open files: the lock file is not among them.
    const std::filesystem::path out = dir / "fds.txt";
    const std::string command = "ls -l /proc/self/fd/ > " + out.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::stringstream listing;
    listing << in.rdbuf();
    EXPECT_EQ(listing.str().find("PomiParking2"), std::string::npos) << listing.str();

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_NE(instance_lock_path().filename().string().find("PomiParking2"), std::string::npos);
}

}  // namespace
}  // namespace pomi::platform
