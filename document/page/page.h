// CQB_VemoPage: one page of a document: its object tree, selection, guide lines, canvas and
// registration-mark settings, and the edits that add and remove objects with undo items.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/page/guide_lines.h"
#include "document/page/preview_snap.h"
#include "document/page/selection_list.h"
#include "document/page/tiling.h"

class CQB_VemoObject;
class CQB_VemoObjectGlyph;
class CQB_VemoObjectGroup;
class CQB_VemoObjectGroupText;
class CQB_VemoObjectRoot;

namespace tarnix::document {
class DocumentContext;
class UndoAction;
// The fonts a deleted text used; the font list implements it.
class FontUseList {
public:
    virtual ~FontUseList() = default;
    virtual void RemoveFontsOf(const CQB_VemoObject& object) = 0;
};
}  // namespace tarnix::document

// The guides default that the main window takes from the settings.
extern std::uint8_t g_page_guides_default;

class CQB_VemoPage {
public:
    // Flags of AddObject.
    enum AddFlag : std::uint32_t { kAddLayerColor = 1, kAddToSelectedLayer = 2 };
    // Flags of RemoveEmptyContainers.
    enum EmptyFlag : std::uint32_t { kEmptyGroups = 1, kEmptyLayers = 2, kEmptyTexts = 4 };

    explicit CQB_VemoPage(tarnix::document::DocumentContext* owning_document);
    virtual ~CQB_VemoPage();
    CQB_VemoPage(const CQB_VemoPage&) = delete;
    CQB_VemoPage& operator=(const CQB_VemoPage&) = delete;

    virtual void AddPendingObject(CQB_VemoObject* object, int list);
    virtual void ClearPendingObjects(bool delete_them);

    void Reset();
    void SetName(const CQB_WString& new_name);
    void SetColor(const CQB_Color& new_color);
    std::unique_ptr<CQB_VemoPage> Duplicate() const;
    bool CopyObjectsFrom(const CQB_VemoPage* source);
    void RenumberObjects();
    void SetCanvasObject(std::unique_ptr<CQB_VemoObject> canvas);
    // The photographed sheet the camera scan laid on the page: drawn with it, copied with it,
    // kept for the session only (no project file stores it). Null for none.
    CQB_VemoObjectGroup* GetScanResult() const { return scan_result_.get(); }
    // Deletes the result the page had and keeps the new one (none with null).
    void SetScanResult(std::unique_ptr<CQB_VemoObjectGroup> result);
    static bool ContainsClipModeP(const CQB_VemoObject* object);
    static bool ContainsClipModeM(const CQB_VemoObject* object);

    // The page takes the object when the answer is true.
    bool AddObject(CQB_VemoObject* object, std::uint32_t flags, tarnix::document::UndoAction* undo);
    // Glyphs typed or pasted in one go, as AddObject one by one; the page keeps what it takes and
    // the count of those comes back.
    int AddGlyphs(std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs, std::uint32_t flags,
                  tarnix::document::UndoAction* undo);
    // Deletes the object, and the groups and layers it leaves empty; with an undo action the
    // action keeps what was deleted. An object without a parent is not the page's: false.
    bool DeleteObject(CQB_VemoObject* object, tarnix::document::FontUseList* fonts,
                      tarnix::document::UndoAction* undo);
    void DeleteObjects(tarnix::document::FontUseList* fonts, tarnix::document::UndoAction* undo);
    int RemoveEmptyContainers(CQB_VemoObject* object, std::uint32_t flags,
                              tarnix::document::UndoAction* undo);
    bool DuplicateInPlace(CQB_VemoObject* object, tarnix::document::UndoAction* undo);
    int InsertObjectBehind(CQB_VemoObject* object, CQB_VemoObject* reference);
    bool MoveSelectionInto(CQB_VemoObject* container, CQB_VemoObject* reference);
    bool GroupSelection();
    void ReleaseSelectionForTextToPath();
    void ResetSelection(bool select_all);
    CQB_VemoObject* SelectNextObject(int direction);
    // Points in display units, tolerances in internal units.
    CQB_VemoObject* FindObjectAt(double x, double y, double tol_x, double tol_y);
    int SelectAllAt(double x, double y, double tol_x, double tol_y);
    // Into `list`, the page's selection when null.
    int SelectObjectsCrossingLine(double x1, double y1, double x2, double y2,
                                  CQB_VemoSelectionList* list);
    // The eraser tool; both need the boolean utility the operations layer installs.
    int MergeWithObjectBelow(CQB_VemoObject* object);
    int EraseWithObject(CQB_VemoObject* eraser, bool mode_flag, tarnix::document::UndoAction* undo);
    // The eraser's inverse: the first visible, unlocked layer the outline overlaps is cut down to
    // what lies inside the outline. 1 when a layer was cut, 0 when nothing overlaps.
    int KeepInsideShape(CQB_VemoObject* outline);

    CQB_VemoObjectRoot* GetRoot() const { return root.get(); }
    // Refills the snap index's guideline pointers from `guides`; called after every change of
    // the lists, so the index never points at a deleted line.
    void RefreshGuideSnap();

    CQB_WString name;
    CQB_Color color;
    std::unique_ptr<CQB_VemoGuidelineList> guides;
    CQB_VemoSnapIndex snap_index;
    // The guideline a ruler drag is moving; one of `guides`, or null.
    CQB_VemoGuideline* dragged_guide = nullptr;
    CQB_VemoSelectionList selection;
    std::unique_ptr<CQB_VemoObject> canvas_object;
    CQB_VemoTilingSettings tiling;
    std::unique_ptr<CQB_VemoObjectRoot> root;
    std::int32_t regmark_kind = 0;  // 0 none "n", 1 rectangle "r", 2 four points "a"
    double four_point_marks[8] = {};
    double rect_margins[4] = {};
    std::uint8_t use_segments[2] = {0, 0};
    double segment_sizes[2] = {0, 0};
    std::int32_t layer_color_index = 0;
    std::uint32_t id = 0;
    tarnix::document::DocumentContext* document;
    std::uint8_t canvas_flag = 0;
    // With the canvas flag: how far the last imported SVG's content lay inside its canvas, in
    // inches (left, top, right, bottom).
    double canvas_margins[4] = {};
    std::uint8_t guides_flag;
    std::vector<CQB_VemoObject*> pending[3];

private:
    std::unique_ptr<CQB_VemoObjectGroup> scan_result_;
    // A glyph goes into the single selected text, or a new text made by its layout kind.
    bool add_glyph(CQB_VemoObjectGlyph* glyph, std::uint32_t flags,
                   tarnix::document::UndoAction* undo);
    // Null when a path text finds no guide; `guide` then names the selected guide object.
    std::unique_ptr<CQB_VemoObjectGroupText> new_text_for(const CQB_VemoObjectGlyph& glyph,
                                                          CQB_VemoObject** guide);
};

// The layer colour the page hands out at `index` (wrapping after 17).
CQB_Color PageLayerColor(int index);
