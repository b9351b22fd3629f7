// The path-data text of a project file's sub-path ("pts"): its writer, its parser and the two
// rules of coordinate offsets that keep the stored numbers from showing the geometry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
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
    // The points of a text are numbered from 0.
    static constexpr std::size_t kFirstPoint = 0;
};

// The keyed offsets of the older project versions (2 to 4), from the list key `k` ("emx"), the
// path key `s` ("s") and the path number `p` ("i"), all unsigned 32-bit.
inline constexpr std::uint32_t kKeyedYMask = 0xFFF;
// Keys are drawn as (r mod 32768) + kKeyedListKeyAddend and (r mod 4096) + kKeyedPathKeyAddend.
inline constexpr std::uint32_t kKeyedListKeyAddend = 4099;
inline constexpr std::uint32_t kKeyedPathKeyAddend = 263;

struct KeyedOffsets {
    std::uint32_t k = 0;
    std::uint32_t s = 0;
    std::uint32_t p = 0;
    // Off, every offset is 0 (a reader whose version applies the offsets only for some keys).
    bool applied = true;
    // The offsets of point `q`, counted from 1 over every point written, control points too:
    // x = ((q << (k & 15)) & 0xFFF) + (((k << (p mod 32)) + 2s) & 0x7FF),
    // y = (((k + s) >> (q & 15)) & 0xFFF) + (((s << (p mod 32)) + 2k) & kKeyedYMask).
    double x(std::size_t q) const;
    double y(std::size_t q) const;
    static constexpr std::size_t kFirstPoint = 1;
};

// Draws the keys of KeyedOffsets; they hide the numbers, they are not secret.
class KeyedOffsetKeys {
public:
    // Seeded from the system's random device.
    KeyedOffsetKeys();
    explicit KeyedOffsetKeys(std::uint32_t seed) : random_(seed) {}
    std::uint32_t list_key() {
        return static_cast<std::uint32_t>(random_() % 32768u) + kKeyedListKeyAddend;
    }
    std::uint32_t path_key() {
        return static_cast<std::uint32_t>(random_() % 4096u) + kKeyedPathKeyAddend;
    }

private:
    std::minstd_rand random_;
};

// Longest number the parser reads; a longer one is an error.
inline constexpr std::size_t kMaxPathNumberChars = 127;

// Appends the text of `sub_path` from its base positions: "M", "L" and "C" commands ending in
// " Z;" or " ;". Numbers are the shortest fixed-notation digits that read back to the same
// double (with an exponent only where the fixed form would be longer than the parser reads).
// Nothing is written for a sub-path without nodes.
// `Offsets` is PathDataOffsets or KeyedOffsets.
template <class Offsets = PathDataOffsets>
void write_path_data(const CQB_VemoSubPath& sub_path, const Offsets& offsets, std::string& out);

// Where version 3's reader differs: a text that ends where the y number of a pair is due is
// broken (the later versions read that y as 0), and "Z" closes only a sub-path whose ends meet.
enum class PathTextRules { kLater, kVersion3 };

// Parses one text into `list`: a sub-path still open at the end stays in the list's open slot.
// Answers the last sub-path begun (null when none was); on an error `status` becomes 1, null is
// answered, and what was built stays.
template <class Offsets = PathDataOffsets>
CQB_VemoSubPath* parse_path_data(CQB_VemoPathList& list, std::string_view text,
                                 const Offsets& offsets, std::int32_t& status,
                                 PathTextRules rules = PathTextRules::kLater);

// One number pair of a text from `pos`, which moves past it; false for a badly ended or
// overlong number.
bool parse_path_pair(std::string_view text, std::size_t& pos, double& x, double& y,
                     PathTextRules rules);

extern template void write_path_data(const CQB_VemoSubPath&, const PathDataOffsets&, std::string&);
extern template void write_path_data(const CQB_VemoSubPath&, const KeyedOffsets&, std::string&);
extern template CQB_VemoSubPath* parse_path_data(CQB_VemoPathList&, std::string_view,
                                                 const PathDataOffsets&, std::int32_t&,
                                                 PathTextRules);
extern template CQB_VemoSubPath* parse_path_data(CQB_VemoPathList&, std::string_view,
                                                 const KeyedOffsets&, std::int32_t&, PathTextRules);

// Formats a double as the path data writes it; answers the number of characters (at most 400).
std::size_t format_path_number(double value, char* buffer, std::size_t size);

}  // namespace tarnix::formats
