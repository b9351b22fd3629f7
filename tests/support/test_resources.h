// The program's resources with the framework tests' dialogs and pictures over them, as a module.
#pragma once

#include <string>
#include <vector>

#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"

namespace tarnix::test {

// Null with the reason in error when a folder does not compile. The caller frees the module.
inline ::win::HINSTANCE load_framework_test_resources(std::string* error) {
    tarnix::res::ResourcePackWriter writer;
    std::vector<std::string> errors;
    const std::string root = TARNIX_SOURCE_DIR;
    // The tests' pictures stand in for the program's own.
    writer.set_replace_duplicates(true);
    for (const std::string& folder : {root + "/resources", root + "/tests/data/framework"}) {
        if (!tarnix::res::compile_resource_folder(folder, writer, &errors)) {
            *error = errors.empty() ? folder : errors.front();
            return ::win::HINSTANCE();
        }
    }
    auto pack = tarnix::res::ResourcePack::read(writer.finish(), error);
    return pack ? platform::load_resource_module(std::move(pack)) : ::win::HINSTANCE();
}

}  // namespace tarnix::test
