// What the Fill and stroke section shows for the selection, or for the global appearance style
// when nothing counts as selected: its controls' values kept apart from their windows, and the
// two swatch buttons driven directly.
#pragma once

#include <array>
#include <string>
#include <vector>

class CQB_VemoControlFillButton4;
class CQB_VemoControlStrokeButton4;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;
class CQB_VemoAppearanceStyle;
class CQB_Image;
struct CQB_VemoPatternFill;
struct CQB_VemoLineStyleSet;
struct CQB_VemoPen;

namespace tarnix::ui {

// The section's controls as a person sees them.
// The stroke swatch in the pen kind; without a pen it shows none, and its click still opens the
// pen chooser, where a first pen set can be made.
void show_pen_swatch(CQB_VemoControlStrokeButton4& stroke, const CQB_VemoPen* pen, bool mixed);

struct FillStrokeShown {
    std::vector<std::wstring> fill_types;    // "None", "Color", "Pattern", "Gradient" [, marker]
    int fill_type = 0;                       // 4: the mixed marker
    std::vector<std::wstring> stroke_types;  // "None", "Color", "Pen Color" [, marker]
    int stroke_type = 0;                     // 3: the mixed marker
    bool fill_swatch_enabled = true;
    bool stroke_swatch_enabled = true;
    int fill_opacity = 100;  // percent, box and slider alike
    int stroke_opacity = 100;
    std::wstring width_text;
    std::wstring miter_text;
    std::array<bool, 3> caps{};   // butt, round, square
    std::array<bool, 3> joins{};  // miter, round, bevel
    bool miter_enabled = true;
    int line_style = 0;
    int line_style_count = 0;
    bool line_style_enabled = true;
};

// The marker item that stands for differing types.
inline constexpr const wchar_t* kMixedTypeMarker = L"---------";

// A whole percent of an opacity, cut (0.555 is 55); a hair's allowance keeps 0.29 at 29.
int OpacityPercent(double opacity);

class FillStrokeDisplay {
public:
    FillStrokeDisplay(CQB_VemoControlFillButton4& fill, CQB_VemoControlStrokeButton4& stroke);

    // Fills both type lists from the string table.
    void InitLists();
    // The selection of the page (layers counted by their contents), else the global style.
    void Refresh(CQB_VemoPage* page, const CQB_VemoLineStyleSet* styles);
    void ReadFill(CQB_VemoSelectionList& selection);
    void ReadStroke(CQB_VemoSelectionList& selection);
    // One object's fill and stroke (the eyedropper's sample under the pointer) shown without
    // becoming the current style.
    void ShowSample(CQB_VemoObject& source, bool fill, bool stroke);
    void ShowGlobalStyle();
    // The width and miter texts of the page's selection again (of the global style without
    // one; empty where the selection's values differ): a refused text does not stay.
    void ShowStrokeNumbers(CQB_VemoPage* page);
    // The marker is added once and only removed when present.
    void ShowFillMixed(bool mixed);
    void ShowStrokeMixed(bool mixed);

    const FillStrokeShown& Shown() const { return shown_; }
    FillStrokeShown& Shown() { return shown_; }

private:
    // Reading the selection's values also makes them the current values of `style`.
    void read_fill(CQB_VemoSelectionList& selection, CQB_VemoAppearanceStyle& style);
    void read_stroke(CQB_VemoSelectionList& selection, CQB_VemoAppearanceStyle& style);
    void show_fill_swatch_of_style(const CQB_VemoAppearanceStyle& style);

    CQB_VemoControlFillButton4& fill_;
    CQB_VemoControlStrokeButton4& stroke_;
    FillStrokeShown shown_;
};

// The pattern's picture, when it can be loaded.
bool LoadPatternPicture(CQB_VemoPatternFill& pattern, CQB_Image& picture);

// The selected objects of a selection, a layer counting the objects inside it.
int CountSelectedObjects(const CQB_VemoSelectionList& selection);

}  // namespace tarnix::ui
