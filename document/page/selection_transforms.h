// Moving, scaling, turning, aligning and distributing the selection as one unit, its pivot,
// copying it to another page, and the undo items of a selection edit. Positions, sizes and
// rectangles (x1, y1, x2, y2) are in display units.
#pragma once

#include <cstdint>

class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::document {

class UndoAction;

struct DisplayRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Flag of the distribute operations: leave the first selected (key) object where it is.
inline constexpr std::uint32_t kDistributeSkipKey = 0x1;

void BeginEdit(CQB_VemoSelectionList& selection);
void RestoreTransforms(CQB_VemoSelectionList& selection);
void RefreshTopLevelObjects(CQB_VemoSelectionList& selection, std::uint32_t flags);
void PushDownRootTransforms(CQB_VemoSelectionList& selection);
void FlipHorizontal(CQB_VemoSelectionList& selection, double x, double y);
void FlipVertical(CQB_VemoSelectionList& selection, double x, double y);

bool MoveTo(CQB_VemoSelectionList& selection, double x, double y);
void SetLeft(CQB_VemoSelectionList& selection, double x);
void SetTop(CQB_VemoSelectionList& selection, double y);
void NudgeLeft(CQB_VemoSelectionList& selection, double distance);
void NudgeRight(CQB_VemoSelectionList& selection, double distance);
void NudgeUp(CQB_VemoSelectionList& selection, double distance);
void NudgeDown(CQB_VemoSelectionList& selection, double distance);

void AlignLeft(CQB_VemoSelectionList& selection, const DisplayRect& rect);
void AlignRight(CQB_VemoSelectionList& selection, const DisplayRect& rect);
void AlignTop(CQB_VemoSelectionList& selection, const DisplayRect& rect);
void AlignBottom(CQB_VemoSelectionList& selection, const DisplayRect& rect);
void CenterHorizontallyIn(CQB_VemoSelectionList& selection, const DisplayRect& rect);
void CenterVerticallyIn(CQB_VemoSelectionList& selection, const DisplayRect& rect);

void DistributeLeftEdges(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                         std::uint32_t flags);
void DistributeRightEdges(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                          std::uint32_t flags);
void DistributeCentersHorizontally(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                                   std::uint32_t flags);
void DistributeGapsHorizontally(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                                std::uint32_t flags);
void DistributeTopEdges(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                        std::uint32_t flags);
void DistributeBottomEdges(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                           std::uint32_t flags);
void DistributeCentersVertically(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                                 std::uint32_t flags);
void DistributeGapsVertically(CQB_VemoSelectionList& selection, const DisplayRect& rect,
                              std::uint32_t flags);

bool ScaleTo(CQB_VemoSelectionList& selection, double width, double height, bool keep_aspect,
             bool scale_stroke);
bool ScaleToWidth(CQB_VemoSelectionList& selection, double width, bool keep_aspect,
                  bool scale_stroke);
bool ScaleToHeight(CQB_VemoSelectionList& selection, double height, bool keep_aspect,
                   bool scale_stroke);

void SetPivot(CQB_VemoSelectionList& selection, double x, double y);
int GetPivot(CQB_VemoSelectionList& selection, double* x, double* y);
bool Rotate(CQB_VemoSelectionList& selection, double angle);
bool Skew(CQB_VemoSelectionList& selection, double angle_a, double angle_b);
int GetRotateType(const CQB_VemoSelectionList& selection);
std::uint8_t GetKeepAspectRatio(CQB_VemoSelectionList& selection);
void SetKeepAspectRatio(CQB_VemoSelectionList& selection, bool keep);

bool CopyToPage(CQB_VemoSelectionList& selection, CQB_VemoPage* target, bool keep,
                UndoAction* undo);
void RecordTransforms(const CQB_VemoSelectionList& selection, UndoAction* undo);
void RecordAppearances(const CQB_VemoSelectionList& selection, UndoAction* undo);
void RecordProperty(const CQB_VemoSelectionList& selection, UndoAction* undo,
                    std::int32_t property_kind);

}  // namespace tarnix::document
