// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace tarnix::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::wstring wpath() const;
    // `path()/relative` as UTF-8 and as wide text.
    std::string at(const std::string& relative) const { return path_ + "/" + relative; }
    std::wstring wat(const std::string& relative) const;
    // Writes a file (parents must exist).
    void write(const std::string& relative, const std::string& contents) const;
    std::string read(const std::string& relative) const;
    void mkdir(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace tarnix::test
