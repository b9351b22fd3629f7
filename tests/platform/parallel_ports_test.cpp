// The parallel ports read from a made sysfs and parport probe tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/parallel_ports.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tp = tarnix::platform;

TEST(ParallelPorts, PresentPortsAreNumberedByMinorAndDescribedByTheirProbe) {
    tarnix::test::TempFolder root;
    for (const char* name : {"lp0", "lp2", "lpx", "lp99", "usb"}) {
        root.mkdir(std::string("sys/class/printer/") + name);
    }
    root.mkdir("proc/sys/dev/parport/parport0");
    root.write("proc/sys/dev/parport/parport0/autoprobe",
               "CLASS:PRINTER;\nMODEL:Cutter 24;\nMANUFACTURER:Acme;\n");
    tp::set_parallel_port_root(root.path());
    const std::vector<tp::ParallelPortEntry> ports = tp::list_parallel_ports();
    tp::set_parallel_port_root({});
    ASSERT_EQ(ports.size(), 2u) << "lp99 would be LPT100";
    EXPECT_EQ(ports[0].number, 1);
    EXPECT_EQ(ports[0].node, "/dev/lp0");
    EXPECT_EQ(ports[0].description, "Acme Cutter 24");
    EXPECT_EQ(ports[1].number, 3);
    EXPECT_EQ(ports[1].description, "Printer Port");
}

TEST(ParallelPorts, TheProbeGivesMakerAndModel) {
    struct Case {
        const char* probe;
        const char* description;
    };
    const Case cases[] = {{"MFG:Acme;MDL:X1;", "Acme X1"},
                          {"MANUFACTURER: Acme ;", "Acme"},
                          {"CLASS:PRINTER;MODEL:X1", "X1"},
                          {"", "Printer Port"},
                          {"MFG;MDL;", "Printer Port"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tp::parallel_port_description(c.probe), c.description) << c.probe;
    }
}

}  // namespace
