// Temporary folders for tests.
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnix::test {
namespace {

std::wstring to_wide(const std::string& utf8) {
    return std::filesystem::path(utf8).wstring();
}

}  // namespace

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnix-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::wstring TempFolder::wpath() const {
    return to_wide(path_);
}

std::wstring TempFolder::wat(const std::string& relative) const {
    return to_wide(at(relative));
}

void TempFolder::write(const std::string& relative, const std::string& contents) const {
    std::ofstream out(at(relative), std::ios::binary);
    out << contents;
}

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(at(relative), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void TempFolder::mkdir(const std::string& relative) const {
    std::filesystem::create_directories(at(relative));
}

bool TempFolder::exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(at(relative), ec));
}

}  // namespace tarnix::test
