// The present parallel printer ports: the lp driver's devices, numbered as their minors
// ("/dev/lp0" is port 1), described by the IEEE 1284 identity of what is plugged in.
#pragma once

#include <string>
#include <vector>

namespace tarnix::platform {

struct ParallelPortEntry {
    int number = 0;
    // "/dev/lp0".
    std::string node;
    // "<MANUFACTURER> <MODEL>" of the attached device when it answered the probe, else
    // "Printer Port".
    std::string description;
};

// The folder the ports are read under: the file system's root when empty; tests set a folder
// laid out as "sys/class/printer/lpN" and "proc/sys/dev/parport/parportN/autoprobe".
void set_parallel_port_root(std::string root);
// The present ports by number.
std::vector<ParallelPortEntry> list_parallel_ports();

// The description of a port from its probe text ("KEY:value;" fields); "Printer Port" when it
// names neither maker nor model.
std::string parallel_port_description(const std::string& probe);

}  // namespace tarnix::platform
