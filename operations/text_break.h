// Breaking texts apart into a "<Text Folder>" of texts, one per letter, word or line.
#pragma once

#include <cstdint>
#include <vector>

class CQB_VemoObject;
class CQB_VemoObjectGroupText;

namespace tarnix::operations {

// Units of the break; spaces separate words, line breaks separate lines and words.
enum TextBreakFlag : std::uint32_t {
    kBreakLetters = 1,
    kBreakWords = 2,
    kBreakLines = 4,
};

}  // namespace tarnix::operations

// Breaks every text (kind 8) and every text on a path (kind 17, by its text) of the list by its
// layout; locked objects are skipped. True.
bool BreakTexts(const std::vector<CQB_VemoObject*>& objects, std::uint32_t flags);

// A plain or vertical text: each unit becomes a text of the same class where the unit was; the
// folder is appended to the text's parent and the text deleted.
bool BreakStraightText(CQB_VemoObjectGroupText* text, std::uint32_t flags);
// A text on a path: each unit becomes a copy of the whole text on a path that keeps only the
// unit's glyphs, started where the unit started; the folder replaces the text on a path. Line
// mode refuses.
bool BreakPathText(CQB_VemoObjectGroupText* text, std::uint32_t flags);
// An arched text: each unit becomes an arched text turned so that the unit keeps its place on
// the arc; the folder replaces the text. Line mode refuses.
bool BreakArchedText(CQB_VemoObjectGroupText* text, std::uint32_t flags);
