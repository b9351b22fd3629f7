// Undo items of the sub-path drawn with the pen tool (kinds 16 to 19): the first sub-path of the
// object being drawn before and after a step, kept as point-list text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "document/undo/undo_item.h"

struct CQB_VemoSubPath;

// Kind 16 (17 for the node tool editing the path being drawn): undo and redo both put the
// recorded sub-path back and let the pen go on from its last node.
class CQB_UndoActionItem_Vemo_DrawBezierPath : public CQB_UndoActionItem_Vemo {
public:
    CQB_UndoActionItem_Vemo_DrawBezierPath();
    // Records the object's first sub-path from its nodes' base positions.
    explicit CQB_UndoActionItem_Vemo_DrawBezierPath(CQB_VemoObject* drawn);
    ~CQB_UndoActionItem_Vemo_DrawBezierPath() override;

    void Undo(CQB_VemoDocument& document, Pass& pass) override;
    void Redo(CQB_VemoDocument& document, Pass& pass) override;
    void WriteXml(CQB_XmlWriter& writer, Pass& pass) override;
    bool ReadXml(_xmlNode* element, Pass& pass) override;
    void ReleaseObject() override;

    // The element's "pts" as a new sub-path; null when absent, empty or malformed.
    static std::unique_ptr<CQB_VemoSubPath> ReadPointList(_xmlNode* element);

    CQB_VemoObject* object = nullptr;
    std::unique_ptr<CQB_VemoSubPath> before;
    std::unique_ptr<CQB_VemoSubPath> after;

protected:
    explicit CQB_UndoActionItem_Vemo_DrawBezierPath(Kind_t item_kind);
    // Puts the sub-path into the object's emptied path list and makes the object the pen-drawing
    // object; answers the object, null when nothing was applied.
    CQB_VemoObject* put_back(CQB_VemoDocument& document, Pass& pass,
                             std::unique_ptr<CQB_VemoSubPath>& sub_path);

private:
    // Puts one side back and lets the pen go on from its last node.
    void continue_from(CQB_VemoDocument& document, Pass& pass,
                       std::unique_ptr<CQB_VemoSubPath>& side);
};

class CQB_UndoActionItem_Vemo_DrawBezierPathEdit : public CQB_UndoActionItem_Vemo_DrawBezierPath {
public:
    CQB_UndoActionItem_Vemo_DrawBezierPathEdit();
    explicit CQB_UndoActionItem_Vemo_DrawBezierPathEdit(CQB_VemoObject* drawn);
};

// Kind 18 (19): records that are only read. Undo continues from the end and pulls the handle
// that follows the last node onto it; redo only continues from the end.
class CQB_UndoActionItem_Vemo_DrawBezierSmoothPath : public CQB_UndoActionItem_Vemo_DrawBezierPath {
public:
    CQB_UndoActionItem_Vemo_DrawBezierSmoothPath();

    void Undo(CQB_VemoDocument& document, Pass& pass) override;
    void Redo(CQB_VemoDocument& document, Pass& pass) override;

protected:
    explicit CQB_UndoActionItem_Vemo_DrawBezierSmoothPath(Kind_t item_kind);
};

class CQB_UndoActionItem_Vemo_DrawBezierSmoothPathEdit
    : public CQB_UndoActionItem_Vemo_DrawBezierSmoothPath {
public:
    CQB_UndoActionItem_Vemo_DrawBezierSmoothPathEdit();
};

namespace tarnix::document {

// Longest number of a point list; a longer run makes the list unusable.
inline constexpr std::size_t kMaxPointListNumberChars = 127;

// Appends the point-list text of the sub-path's base positions ("M", "L" and "C" commands ending
// in " Z;" or " ;"); nothing for a null or empty sub-path.
void WritePointList(const CQB_VemoSubPath* sub_path, std::string& out);
// Parses a point list into a new sub-path; null when the text is malformed. An empty text gives
// an empty sub-path.
std::unique_ptr<CQB_VemoSubPath> ParsePointList(std::string_view text);

}  // namespace tarnix::document
