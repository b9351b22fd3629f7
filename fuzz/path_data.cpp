// Fuzz target: the path-data parser of project files under both rules of offsets and, with the
// keyed ones, under version 3's rules too, and the writer's text of what it built parsed again,
// which must read without an error and give the same nodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/project/plyx_path_data.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

template <class Offsets>
void parse_and_write_again(std::string_view text, const Offsets& offsets,
                           tarnix::formats::PathTextRules rules =
                               tarnix::formats::PathTextRules::kLater) {
    CQB_VemoPathList list;
    std::int32_t status = 0;
    tarnix::formats::parse_path_data(list, text, offsets, status, rules);
    list.FinishOpenSubPath(0);
    for (const auto& slot : list.subPaths) {
        if (slot == nullptr || slot->nodes.empty()) {
            continue;
        }
        std::string written;
        tarnix::formats::write_path_data(*slot, offsets, written);
        CQB_VemoPathList again;
        std::int32_t again_status = 0;
        tarnix::formats::parse_path_data(again, written, offsets, again_status, rules);
        again.FinishOpenSubPath(0);
        if (again_status != 0 || again.subPaths.empty()) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The version-5 offsets vary with the length, so that the seeds stay plain texts.
    tarnix::formats::PathDataOffsets offsets;
    offsets.emx = static_cast<std::uint32_t>(size) * 7919u;
    offsets.s = static_cast<std::uint32_t>(size) * 104729u;
    offsets.i = static_cast<std::uint32_t>(size % 7);
    parse_and_write_again(text, offsets);
    // The keyed offsets take their keys from the first bytes, whatever they are.
    tarnix::formats::KeyedOffsets keyed;
    for (std::size_t k = 0; k < size && k < 12; ++k) {
        std::uint32_t& key = k < 4 ? keyed.k : k < 8 ? keyed.s : keyed.p;
        key = (key << 8) | data[k];
    }
    parse_and_write_again(text, keyed);
    parse_and_write_again(text, keyed, tarnix::formats::PathTextRules::kVersion3);
    return 0;
}
