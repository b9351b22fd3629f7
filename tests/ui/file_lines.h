// The non-empty lines of a text file, without their carriage returns.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace tarnix::test {

inline std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A line that ends in a line feed of its own leaves an empty line.
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace tarnix::test
