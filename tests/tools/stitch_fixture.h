// Stitch files written for the tests from a scripted list of moves, from the byte layouts alone:
// the PEC section and the PES wrapper around it, and the machine formats. Beside each file goes the
// list it encodes, so a reader's decoding can be compared with what was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnix::test::stitches {

enum class Move { kStitch, kJump, kTrim, kColorChange };

// A relative move in tenths of a millimetre (-2048 to 2047; stitches also -64 to 63 in the
// short form).
struct Step {
    Move move;
    int dx = 0;
    int dy = 0;
};

struct Script {
    // The palette index of each colour block, in order (PEC palette; thread numbers of the HUS,
    // Janome charts for those formats).
    std::vector<std::uint8_t> colours;
    // 0xRRGGBB of each block, for the formats that store colours rather than numbers.
    std::vector<std::uint32_t> rgb;
    std::vector<Step> steps;
};

// The machine formats; HUS and VIP streams go through the test compressor. DST keeps its colours
// in "TC" header fields, XXX and VIP in tables (`rgb`); JEF, SEW and HUS name chart threads
// (`colours`); EXP has none.
enum class Format { kDst, kExp, kXxx, kJef, kSew, kHus, kVip };

// "#PEC0001" and the section; a PES file of the version ("0001", "0060") with its header,
// block names and the section behind them.
std::vector<std::uint8_t> pec_file(const Script& script);
std::vector<std::uint8_t> pes_file(const Script& script, const std::string& version);

// What the script encodes, one line each: "block R G B" for every colour block, then its
// records "S|J|T X1 Y1 X2 Y2", "C" for a colour change closing it and "E" for the end.
std::string encoded_list(const Script& script);

// A machine file of the script, its moves split to the format's reach, and what its reader
// decodes from it, one line each: "block R G B" for every colour block, then its records
// "S|J|M|C X1 Y1 X2 Y2" (stitch, jump, move of its own kind, colour change; the record closing a
// block is "C 0 0 0 0").
std::vector<std::uint8_t> machine_file(const Script& script, Format format);
std::string machine_list(const Script& script, Format format);

// The bytes to `path` and the encoded list to `path` + ".txt".
bool write_stitch_fixture(const std::string& path, const std::vector<std::uint8_t>& bytes,
                          const Script& script);
bool write_machine_fixture(const std::string& path, const Script& script, Format format);

// A flower of three colour blocks (red, green, yellow petals), a few hundred stitches with jumps
// and trims between the petals.
Script flower_script();

// The letters "T", "V" and "L" as runs of stitches, one colour block each, jumps between the
// strokes: JEF chart threads 42, 26 and 48 (red, blue, yellow) and the colours green, purple and
// orange for the formats that store colours.
Script letters_script();

}  // namespace tarnix::test::stitches
