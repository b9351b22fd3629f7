// CQB_VemoLineStyle and CQB_VemoLineStyleSet: dash patterns, the built-in styles and the user's
// custom strokes kept in "custom_strokes.xml".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "platform/gdi/win_types.h"

// Lengths alternate dash, gap, dash, ...; only the first `count` (at most 10) are used.
struct CQB_VemoLineStyle {
    static constexpr int kMaxLengths = 32;
    static constexpr int kMaxCount = 10;
    // The shortest dash or gap, in internal units: shorter lengths from files would make a dash
    // walk take billions of steps.
    static constexpr double kMinLength = 0.01;
    // The most dashes and gaps one sub-path is cut into; the rest of it is drawn whole.
    static constexpr int kMaxPiecesPerSubPath = 100000;

    double lengths[kMaxLengths] = {};
    std::uint8_t custom = 0;
    std::int32_t count = 0;

    // Same custom flag, same count and the same used lengths.
    bool IsSameStyle(const CQB_VemoLineStyle& other) const;
};

struct CQB_VemoLineStyleSet {
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> styles;
    CQB_FilePath folder;
    std::int32_t reserved = 0;
};

// The program-wide registry; the program uses its first set.
extern std::vector<std::unique_ptr<CQB_VemoLineStyleSet>> g_line_style_sets;

// Counts the lengths up to the first one that is not a finite number of at least kMinLength
// (at most 10) and pairs an odd count up by repeating the last length.
void NormalizeDashPattern(CQB_VemoLineStyle& style);
// A dash style from an importer's list of lengths: an odd list is repeated once to make it even,
// then only the first kMaxCount lengths are kept; each is raised to `min_length` when smaller (or
// not a number). False, with `out` untouched, for an empty list.
bool DashStyleFromLengths(const double* lengths, std::size_t count, double min_length,
                          CQB_VemoLineStyle& out);
// The pattern as a horizontal line across the middle of the rectangle, 4 pixels in from each end.
void DrawPreview(const CQB_VemoLineStyle& style, win::HDC dc, const win::RECT& rect);
// A new empty set when the registry has none; null otherwise.
CQB_VemoLineStyleSet* AddLineStyleSet();
// The program's line style set, or null.
CQB_VemoLineStyleSet* GetFreeLineStyleSet();
void ClearLineStyleSets();
// Replaces the set's styles with the six built-in ones.
bool LoadBuiltIns(CQB_VemoLineStyleSet& set);
const CQB_VemoLineStyle* FindEqual(const CQB_VemoLineStyleSet& set, const CQB_VemoLineStyle& style);
// Writes the custom styles to "custom_strokes.xml" in the set's folder; false when the file
// cannot be written (an existing file is then left as it was).
bool SaveCustomStrokes(const CQB_VemoLineStyleSet& set);
// Appends the custom styles of the set's file; false (set unchanged) when it cannot be read.
bool LoadCustomStrokes(CQB_VemoLineStyleSet& set);

namespace tarnix::document {

inline constexpr const wchar_t* kCustomStrokesFileName = L"custom_strokes.xml";

// The dashes DrawPreview draws, as (from x, to x) pairs on its line.
std::vector<std::pair<int, int>> line_style_preview_dashes(const CQB_VemoLineStyle& style,
                                                           const win::RECT& rect);
// The custom styles of a custom-strokes document; false when it is not XML with an element.
bool read_custom_strokes(const void* bytes, std::size_t size,
                         std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles);

}  // namespace tarnix::document
