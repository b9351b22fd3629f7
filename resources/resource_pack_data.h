// The resource pack built into the program (dialogs, accelerators, icons from resources/).
#pragma once

#include <cstdint>
#include <span>

namespace tarnix::resources {

// The pack's bytes, for tarnix::res::ResourcePack::read; it lives as long as the program.
std::span<const std::uint8_t> embedded_resource_pack();

}  // namespace tarnix::resources
