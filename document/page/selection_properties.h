// What the selected objects share, new values passed to all of them, "select same", the text
// settings of the selection with their undo items, and the derived-object settings readers.
#pragma once

#include <cstdint>
#include <vector>

class CQB_Color;
class CQB_VemoFont;
class CQB_VemoFontCache;
class CQB_VemoGlyphAttributes;
class CQB_VemoGradient;
struct CQB_VemoPatternFill;
class CQB_VemoObject;
class CQB_VemoObjectGroupText;
class CQB_VemoPage;
class CQB_VemoSelectionList;
struct CQB_VemoLatticeSettings;
struct CQB_VemoLineFillSettings;
struct CQB_VemoLineStyle;
struct CQB_VemoPen;
struct CQB_VemoRhinestoneSettings;
struct CQB_VemoTextJustifyOptions;

namespace tarnix::document {

class CutMaterialPreset;
class UndoAction;

// The stone counter the selection needs of the operations layer, which installs it at start.
class RhinestoneCounter {
public:
    virtual ~RhinestoneCounter() = default;
    virtual void Reset() = 0;
    virtual void Visit(CQB_VemoObject* object) = 0;
    // The first and second stone-list totals of the visited objects.
    virtual void Count(int* first, int* second) = 0;
};

// Null until installed; the selection then applies settings and reports no stones.
void set_rhinestone_counter(RhinestoneCounter* counter);
RhinestoneCounter* rhinestone_counter();

// Flags of CollectTexts: which texts are gathered.
enum CollectTextFlag : std::uint32_t {
    kCollectStraight = 1,
    kCollectVertical = 2,
    kCollectOnPath = 4,
    kCollectArched = 8,
};

// The text of a text-on-path group, else null.
CQB_VemoObjectGroupText* TextOfPathGroup(CQB_VemoObject* object);
// The object itself when it is a text, or the text of a text-on-path group; else null.
CQB_VemoObjectGroupText* TextOf(CQB_VemoObject* object);

int CollectTexts(const CQB_VemoSelectionList& selection, std::vector<CQB_VemoObjectGroupText*>& out,
                 std::uint32_t flags);
void ClearTextSelectionFlags(const CQB_VemoSelectionList& selection);

// Common-value queries: 0 shared (written), 1 empty selection, 2 mixed.
int GetCommonFillType(CQB_VemoSelectionList& selection, std::uint32_t* type);
int GetCommonFillColor(CQB_VemoSelectionList& selection, CQB_Color* color);
int GetCommonFillAlpha(CQB_VemoSelectionList& selection, double* alpha);
int GetCommonGradient(CQB_VemoSelectionList& selection, CQB_VemoGradient** gradient);
// Members without a pattern are passed over (the first member's status is not asked), so a
// selection where only the first has one answers 0 with it.
int GetCommonPattern(CQB_VemoSelectionList& selection, CQB_VemoPatternFill** pattern);
int GetCommonStrokeType(CQB_VemoSelectionList& selection, std::uint32_t* type);
int GetCommonStrokeColor(CQB_VemoSelectionList& selection, CQB_Color* color);
int GetCommonStrokeAlpha(CQB_VemoSelectionList& selection, double* alpha);
int GetCommonStrokeWidth(CQB_VemoSelectionList& selection, double* width);
int GetCommonPen(CQB_VemoSelectionList& selection, CQB_VemoPen** pen);
int GetCommonCutDrawType(CQB_VemoSelectionList& selection, std::uint32_t* type);
int GetCommonTool(CQB_VemoSelectionList& selection, std::uint32_t* tool);
int GetCommonStyle(CQB_VemoSelectionList& selection, std::uint32_t* style);
int GetCommonShadowType(CQB_VemoSelectionList& selection, std::uint32_t* type);
int GetCommonShadowSize(CQB_VemoSelectionList& selection, double* size);
int GetCommonShadowMiterLimit(CQB_VemoSelectionList& selection, double* limit);
int GetCommonClipMode(CQB_VemoSelectionList& selection, std::uint32_t* mode);
int GetCommonMaterialPreset(CQB_VemoSelectionList& selection, CutMaterialPreset& preset);
const CQB_VemoLineStyle* GetCommonLineStyle(const CQB_VemoSelectionList& selection);
int GetCommonJustifyOptions(const CQB_VemoSelectionList& selection,
                            CQB_VemoTextJustifyOptions& options);

// Fan-out: every member in order.
void ApplyFillType(CQB_VemoSelectionList& selection, std::uint32_t type);
void ApplyGradient(CQB_VemoSelectionList& selection, const CQB_VemoGradient* gradient);
// Null removes every member's pattern.
void ApplyPattern(CQB_VemoSelectionList& selection, const CQB_VemoPatternFill* pattern);
void SetGradientAxis(CQB_VemoSelectionList& selection, double x1, double y1, double x2, double y2);
void ApplyStrokeType(CQB_VemoSelectionList& selection, std::uint32_t type);
void ApplyPen(CQB_VemoSelectionList& selection, const CQB_VemoPen* pen);
void ApplyCutDrawType(CQB_VemoSelectionList& selection, std::uint32_t type);
void ApplyMaterialPreset(CQB_VemoSelectionList& selection, const CutMaterialPreset* preset);
void ApplyStyle(CQB_VemoSelectionList& selection, std::uint32_t style, bool rebuild);
void ApplyShadowSize(CQB_VemoSelectionList& selection, double size);
void ApplyShadowType(CQB_VemoSelectionList& selection, std::uint32_t type);
void RebuildDerivedObjects(CQB_VemoSelectionList& selection, std::uint32_t flag);
void ApplyLattice(CQB_VemoSelectionList& selection, const CQB_VemoLatticeSettings* settings);
void ApplyLineFill(CQB_VemoSelectionList& selection, const CQB_VemoLineFillSettings* settings);
void ApplyPierce(CQB_VemoSelectionList& selection, const double* size);

// Settings readers: the record keeps the caller's values when nothing is found.
void GetRhinestoneSettings(const CQB_VemoSelectionList& selection,
                           CQB_VemoRhinestoneSettings& settings);
void GetLineFillSettings(const CQB_VemoSelectionList& selection,
                         CQB_VemoLineFillSettings& settings);
void GetLatticeSettings(const CQB_VemoSelectionList& selection, CQB_VemoLatticeSettings& settings);
// Settings naming no stone remove the layouts; `count` takes the visited stones.
bool ApplyRhinestoneSettings(CQB_VemoSelectionList& selection,
                             const CQB_VemoRhinestoneSettings& settings, int* count);

// Select same: the page's selection is rebuilt into `selection` from the whole page.
void SelectSameFillColor(CQB_VemoSelectionList& selection, const CQB_Color& color,
                         CQB_VemoPage* page);
void SelectSameNoFill(CQB_VemoSelectionList& selection, CQB_VemoPage* page);
void SelectSameGradient(CQB_VemoSelectionList& selection, const CQB_VemoGradient& gradient,
                        CQB_VemoPage* page);
// Containers are searched, never chosen.
void SelectSamePattern(CQB_VemoSelectionList& selection, const CQB_VemoPatternFill& pattern,
                       CQB_VemoPage* page);
void SelectSameNoStroke(CQB_VemoSelectionList& selection, CQB_VemoPage* page);
void SelectSameStrokeColor(CQB_VemoSelectionList& selection, const CQB_Color& color,
                           CQB_VemoPage* page);
void SelectSamePen(CQB_VemoSelectionList& selection, const CQB_VemoPen& pen, CQB_VemoPage* page);

// Text settings; with an undo action an edit-text item is added for each text first.
int ApplyFont(CQB_VemoSelectionList& selection, const CQB_VemoFont& font, CQB_VemoFontCache* cache,
              CQB_VemoFontCache* font_list, bool all, UndoAction* undo);
void SetTextSizeMode(CQB_VemoSelectionList& selection, int mode, bool all, UndoAction* undo);
void SetTextFontSize(CQB_VemoSelectionList& selection, double size, bool all, UndoAction* undo);
void SetTextWidthFactor(CQB_VemoSelectionList& selection, double factor, bool all,
                        UndoAction* undo);
void SetTextTracking(CQB_VemoSelectionList& selection, double factor, bool all, UndoAction* undo);
void SetTextBaselineOffset(CQB_VemoSelectionList& selection, double offset, bool all,
                           UndoAction* undo);
void SetTextRotation(CQB_VemoSelectionList& selection, double angle, bool all, UndoAction* undo);
void SetTextSkew(CQB_VemoSelectionList& selection, double angle, bool all, UndoAction* undo);
void SetTextRotateType(CQB_VemoSelectionList& selection, std::uint32_t type, bool all,
                       UndoAction* undo);
void SetTextLineSpacing(CQB_VemoSelectionList& selection, double spacing, UndoAction* undo);
void SetTextJustification(CQB_VemoSelectionList& selection, int value,
                          UndoAction* undo = nullptr);
void SetTextJustifyOptions(CQB_VemoSelectionList& selection,
                           const CQB_VemoTextJustifyOptions& options);
void CollectGlyphAttributes(const CQB_VemoSelectionList& selection,
                            CQB_VemoGlyphAttributes& attributes);

double GetTextPathStartLength(const CQB_VemoSelectionList& selection);
bool SetTextPathStartLength(CQB_VemoSelectionList& selection, double length, UndoAction* undo);
bool SetArchKind(CQB_VemoSelectionList& selection, std::int32_t kind, UndoAction* undo);
bool SetArchAngle(CQB_VemoSelectionList& selection, double angle, UndoAction* undo);
bool SetArchRadius(CQB_VemoSelectionList& selection, double radius, UndoAction* undo);

}  // namespace tarnix::document
