// The path-data text of a project file's sub-path ("pts"): its writer, its parser and the
// coordinate offsets that keep the stored numbers from showing the geometry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CQB_VemoPathList;
struct CQB_VemoSubPath;

namespace tarnix::formats {

// The offsets of one sub-path's text: from the path list's "emx", the sub-path's "s" and "i".
struct PathDataOffsets {
    std::uint32_t emx = 0;
    std::uint32_t s = 0;
    std::uint32_t i = 0;
    // Whole numbers below 8192: a per-sub-path and a per-point term of 12 bits each; both are 0
    // when "emx" and "s" are.
    double x(std::size_t point) const;
    double y(std::size_t point) const;
};

// Longest number the parser reads; a longer one is an error.
inline constexpr std::size_t kMaxPathNumberChars = 127;

// Appends the text of `sub_path` from its base positions: "M", "L" and "C" commands ending in
// " Z;" or " ;". Numbers are the shortest fixed-notation digits that read back to the same
// double (with an exponent only where the fixed form would be longer than the parser reads).
// Nothing is written for a sub-path without nodes.
void write_path_data(const CQB_VemoSubPath& sub_path, const PathDataOffsets& offsets,
                     std::string& out);

// Parses one text into `list`: a sub-path still open at the end stays in the list's open slot.
// Answers the last sub-path begun (null when none was); on an error `status` becomes 1, null is
// answered, and what was built stays.
CQB_VemoSubPath* parse_path_data(CQB_VemoPathList& list, std::string_view text,
                                 const PathDataOffsets& offsets, std::int32_t& status);

// Formats a double as the path data writes it; answers the number of characters (at most 400).
std::size_t format_path_number(double value, char* buffer, std::size_t size);

}  // namespace tarnix::formats
