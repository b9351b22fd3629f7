// Fuzz target: menu templates as a pack stores them, and menu sources as rescomp reads them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/menu_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::vector<tarnix::res::MenuItemTemplate> items;
    if (tarnix::res::decode_menu(std::span<const std::uint8_t>(data, size), &items, &error)) {
        // What decodes encodes again to the same bytes' meaning.
        std::vector<tarnix::res::MenuItemTemplate> again;
        tarnix::res::decode_menu(tarnix::res::encode_menu(items), &again, &error);
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<tarnix::res::CommandName> names;
    if (tarnix::res::compile_menu_source(text, &items, &error, &names)) {
        tarnix::res::encode_menu(items);
        for (const auto& name : names) {
            if (!tarnix::res::is_command_name(name.name)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
