// The program's resources with a test folder's dialogs and pictures over them, as a module.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"

namespace tarnix::test {

// The program's resources with a test folder's (tests/data/<folder>) over them, compiled once a
// process for each folder: the sources do not change while tests run, and compiling them was a
// third of every main window test's set-up. Null with the reason in error when a folder does not
// compile (not kept, so each caller hears it).
inline const std::vector<std::uint8_t>* compiled_test_resources(const std::string& test_folder,
                                                                 std::string* error) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::uint8_t>> packs;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = packs.find(test_folder); found != packs.end()) {
        return &found->second;
    }
    tarnix::res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const std::string root = TARNIX_SOURCE_DIR;
    // The tests' pictures stand in for the program's own.
    writer.set_replace_duplicates(true);
    for (const std::string& folder : {root + "/resources", root + "/tests/data/" + test_folder}) {
        if (!tarnix::res::compile_resource_folder(folder, writer, &errors)) {
            *error = errors.empty() ? folder : errors.front();
            return nullptr;
        }
    }
    return &packs.emplace(test_folder, writer.finish()).first->second;
}

// Those resources as a module. Null with the reason in error when a folder does not compile. The
// caller frees the module.
inline ::win::HINSTANCE load_test_resources(const std::string& test_folder, std::string* error) {
    const std::vector<std::uint8_t>* bytes = compiled_test_resources(test_folder, error);
    if (bytes == nullptr) {
        return ::win::HINSTANCE();
    }
    auto pack = tarnix::res::ResourcePack::read(*bytes, error);
    return pack ? platform::load_resource_module(std::move(pack)) : ::win::HINSTANCE();
}

inline ::win::HINSTANCE load_framework_test_resources(std::string* error) {
    return load_test_resources("framework", error);
}

// A test folder's resources (the framework's unless named) as the program's module for one test;
// `error` says why not.
class ScopedProgramResources {
public:
    explicit ScopedProgramResources(const std::string& test_folder = "framework")
        : module_(load_test_resources(test_folder, &error)) {
        platform::set_program_module(module_);
    }
    ~ScopedProgramResources() {
        platform::set_program_module(::win::HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
    }
    ScopedProgramResources(const ScopedProgramResources&) = delete;
    ScopedProgramResources& operator=(const ScopedProgramResources&) = delete;
    explicit operator bool() const { return static_cast<bool>(module_); }

    std::string error;

private:
    ::win::HINSTANCE module_;
};

}  // namespace tarnix::test
