// The removable drives read from a mount table against a made /sys/block tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/removable_drives.h"
#include "tests/support/temp_folder.h"

namespace {

std::string fixture(const std::string& name) {
    const char* root = std::getenv("TARNIX_TEST_DATA");
    std::ifstream in(std::string(root != nullptr ? root : "tests/data") + "/system/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RemovableDrives, MountsOfRemovableDisksAndTheirPartitions) {
    tarnix::test::TempFolder sys;
    struct Disk {
        const char* name;
        const char* removable;
        std::vector<const char*> partitions;
    };
    for (const Disk& disk : {Disk{"sda", "0\n", {"sda2", "sda3"}}, Disk{"sdb", "1\n", {"sdb1"}},
                             Disk{"mmcblk0", "1\n", {"mmcblk0p1"}}, Disk{"sdc", "1\n", {}}}) {
        sys.mkdir(disk.name);
        sys.write(std::string(disk.name) + "/removable", disk.removable);
        for (const char* partition : disk.partitions) {
            sys.mkdir(std::string(disk.name) + "/" + partition);
        }
    }
    const std::string table = fixture("mountinfo-usb");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(tarnix::platform::removable_mounts_from(table, sys.path()),
              (std::vector<std::string>{"/media/ann/CUT STICK", "/media/ann/card",
                                        "/media/ann/whole"}));
    // No /sys/block: nothing counts as removable.
    EXPECT_TRUE(tarnix::platform::removable_mounts_from(table, sys.at("none")).empty());
    EXPECT_TRUE(tarnix::platform::removable_mounts_from("", sys.path()).empty());
}

}  // namespace
