// rescomp's file reading and its write-only-on-change output.
#include "tools/rescomp/file_io.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace tarnix::rescomp {

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

int write_if_changed(const std::string& path, const std::string& text) {
    std::string previous;
    if (read_file(path, previous) && previous == text) {
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        return 1;
    }
    return 0;
}

}  // namespace tarnix::rescomp
