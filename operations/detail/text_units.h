// The letters, words or lines of a text, and the break of a plain or vertical text into them;
// shared by the text break and the ungroup command.
#pragma once

#include <cstdint>
#include <vector>

class CQB_VemoObjectGroupText;

namespace tarnix::operations::detail {

struct TextUnit {
    int first = 0;
    int count = 0;
    // The advances of the glyphs before the unit, inches.
    double start = 0;
};

// The units of the text by the break flags; with `every_glyph` each glyph is a unit.
std::vector<TextUnit> text_units(const CQB_VemoObjectGroupText& text, std::uint32_t flags,
                                 bool every_glyph);

// Moves the units' glyphs into texts of the text's class in a "<Text Folder>" appended to the
// text's parent; glyphs of no unit are deleted. The text is deleted when `delete_text` is set,
// else left empty. False, with nothing changed, without a parent, units or only glyphs.
bool break_straight(CQB_VemoObjectGroupText* text, const std::vector<TextUnit>& units,
                    bool delete_text);

}  // namespace tarnix::operations::detail
