// Fuzz target: the resource-pack reader and the decoders of what a pack holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/res/dialog_template.h"
#include "platform/res/menu_template.h"
#include "platform/res/resource_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto pack = tarnix::res::ResourcePack::read(std::span<const std::uint8_t>(data, size), &error);
    if (!pack) {
        return 0;
    }
    for (const auto& entry : pack->entries()) {
        tarnix::res::DialogTemplate dialog;
        tarnix::res::decode_dialog(entry.data, &dialog, &error);
        std::vector<tarnix::res::Accelerator> table;
        tarnix::res::decode_accelerators(entry.data, &table, &error);
        std::vector<tarnix::res::MenuItemTemplate> menu;
        tarnix::res::decode_menu(entry.data, &menu, &error);
    }
    return 0;
}
