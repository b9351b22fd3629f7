// The selection's transforms, alignment, distribution and undo records.
#include "document/page/selection_transforms.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "document/objects/child_batch.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/selection_undo_items.h"

namespace tarnix::document {

namespace {

// Flags of every interactive move or scale: keep the matrix, leave the ancestors' boxes.
constexpr std::uint32_t kInteractive = 36;
constexpr double kUsableSize = 0.0001;

std::vector<CQB_VemoObject*> distinct_top_levels(const CQB_VemoSelectionList& selection) {
    std::vector<CQB_VemoObject*> out;
    std::set<CQB_VemoObject*> seen;
    for (CQB_VemoObject* member : selection.objects) {
        CQB_VemoObject* top = CQB_VemoObject::GetRootChild(member);
        if (seen.insert(top).second) {
            out.push_back(top);
        }
    }
    return out;
}

// While it lives, the containers of the selected objects take their bounds once, at its end,
// instead of once for every member that changed: a step over many members of one layer stays
// linear in the layer's size.
class ContainerBoundsOnce {
public:
    explicit ContainerBoundsOnce(const CQB_VemoSelectionList& selection) {
        std::set<CQB_VemoObject*> seen;
        for (CQB_VemoObject* member : selection.objects) {
            if (member->parent != nullptr && seen.insert(member->parent).second) {
                batches_.push_back(std::make_unique<ChildBatch>(*member->parent));
            }
        }
    }

private:
    std::vector<std::unique_ptr<ChildBatch>> batches_;
};

tarnix::geometry::Box bounds_of(const CQB_VemoSelectionList& selection) {
    tarnix::geometry::Box box;
    selection.GetBounds(&box, false);
    return box;
}

// One axis of the align and distribute operations.
struct Axis {
    bool horizontal;
    double start(const CQB_VemoObject& o) const {
        double x = 0, y = 0;
        o.GetPosition(&x, &y);
        return horizontal ? x : y;
    }
    double size(const CQB_VemoObject& o) const {
        double w = 0, h = 0;
        o.GetSize(&w, &h);
        return horizontal ? w : h;
    }
    void place(CQB_VemoObject& o, double v) const {
        double x = 0, y = 0;
        o.GetPosition(&x, &y);
        if (horizontal) {
            o.SetPosition(v, y);
        } else {
            o.SetPosition(x, v);
        }
    }
    double lo(const DisplayRect& r) const { return horizontal ? r.x1 : r.y1; }
    double hi(const DisplayRect& r) const { return horizontal ? r.x2 : r.y2; }
};

enum class Spread { kStarts, kEnds, kCenters, kGaps };

void distribute(CQB_VemoSelectionList& selection, const DisplayRect& rect, std::uint32_t flags,
                Axis axis, Spread spread) {
    RefreshTopLevelObjects(selection, 0);
    std::vector<CQB_VemoObject*> copy = selection.objects;
    if ((flags & kDistributeSkipKey) && !copy.empty()) {
        copy.erase(copy.begin());
    }
    std::sort(copy.begin(), copy.end(), [&axis](CQB_VemoObject* a, CQB_VemoObject* b) {
        return axis.horizontal ? a->GetBounds().x1 < b->GetBounds().x1
                               : a->GetBounds().y1 < b->GetBounds().y1;
    });
    const std::size_t n = copy.size();
    if (n < 3) {
        return;
    }
    std::vector<double> size(n);
    for (std::size_t i = 0; i < n; ++i) {
        size[i] = axis.size(*copy[i]);
    }
    const double lo = axis.lo(rect), hi = axis.hi(rect);
    const double steps = static_cast<double>(n - 1);
    switch (spread) {
        case Spread::kStarts: {
            double step = (hi - size[n - 1] - lo) / steps;
            for (std::size_t i = 0; i < n; ++i) {
                axis.place(*copy[i], lo + static_cast<double>(i) * step);
            }
            break;
        }
        case Spread::kEnds: {
            double step = (hi - (size[0] + lo)) / steps;
            axis.place(*copy[n - 1], hi - size[n - 1]);
            for (std::size_t i = n - 1; i-- > 0;) {
                double end = hi - static_cast<double>(n - 1 - i) * step;
                axis.place(*copy[i], end - size[i]);
            }
            break;
        }
        case Spread::kCenters: {
            double step = (hi - size[n - 1] * 0.5 - (size[0] * 0.5 + lo)) / steps;
            axis.place(*copy[0], lo);
            for (std::size_t i = 1; i < n; ++i) {
                double centre = lo + size[0] * 0.5 + static_cast<double>(i) * step;
                axis.place(*copy[i], centre - size[i] * 0.5);
            }
            break;
        }
        case Spread::kGaps: {
            double total = 0;
            for (double s : size) {
                total += s;
            }
            double gap = (hi - lo - total) / steps;
            axis.place(*copy[0], lo);
            for (std::size_t i = 1; i < n; ++i) {
                axis.place(*copy[i], axis.start(*copy[i - 1]) + size[i - 1] + gap);
            }
            break;
        }
    }
    for (CQB_VemoObject* member : selection.objects) {
        RebuildDerivedObjects(*member);
    }
}

enum class Target { kStart, kCenter, kEnd };

void align(CQB_VemoSelectionList& selection, const DisplayRect& rect, Axis axis, Target target) {
    for (CQB_VemoObject* member : selection.objects) {
        const double lo = axis.lo(rect), hi = axis.hi(rect);
        const double size = axis.size(*member);
        double want = lo;
        if (target == Target::kCenter) {
            want = (hi - lo) * 0.5 - size * 0.5 + lo;
        } else if (target == Target::kEnd) {
            want = hi - size;
        }
        if (axis.start(*member) == want) {
            continue;
        }
        if (axis.horizontal) {
            member->SetLeft(want);
        } else {
            member->SetTop(want);
        }
        selection.SetDragging(1);
        RebuildDerivedObjects(*member, kRebuildKeepRhinestones);
        selection.SetDragging(0);
    }
}

void nudge_done(CQB_VemoSelectionList& selection) {
    selection.SetDragging(1);
    if (g_change_counter != 0) {
        for (CQB_VemoObject* member : selection.objects) {
            RebuildDerivedObjects(*member, kRebuildKeepRhinestones);
        }
    }
    selection.SetDragging(0);
}

void record_property_deep(CQB_VemoObject& object, UndoAction& undo, AppearanceProperty property) {
    undo.AppendItem(
        std::make_unique<CQB_UndoActionItem_Vemo_EditObjectAppearanceSimple>(&object, property));
    if (object.IsContainer()) {
        for (auto& child : object.children) {
            record_property_deep(*child, undo, property);
        }
    }
}

}  // namespace

void BeginEdit(CQB_VemoSelectionList& selection) {
    selection.editBegun = 1;
    for (CQB_VemoObject* member : selection.objects) {
        member->SaveTransformState();
    }
}

void RestoreTransforms(CQB_VemoSelectionList& selection) {
    ContainerBoundsOnce once(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->RestoreTransformState();
    }
}

void RefreshTopLevelObjects(CQB_VemoSelectionList& selection, std::uint32_t flags) {
    for (CQB_VemoObject* top : distinct_top_levels(selection)) {
        top->ApplyIdentity(flags);
    }
}

void PushDownRootTransforms(CQB_VemoSelectionList& selection) {
    for (CQB_VemoObject* top : distinct_top_levels(selection)) {
        top->PushTransformToChildren();
    }
}

void FlipHorizontal(CQB_VemoSelectionList& selection, double x, double) {
    PushDownRootTransforms(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->FlipHorizontal(true, x);
    }
}

void FlipVertical(CQB_VemoSelectionList& selection, double, double y) {
    PushDownRootTransforms(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->FlipVertical(true, y);
    }
}

bool MoveTo(CQB_VemoSelectionList& selection, double x, double y) {
    if (selection.editBegun == 0) {
        RefreshTopLevelObjects(selection, 0);
    }
    const tarnix::geometry::Box box = bounds_of(selection);
    ContainerBoundsOnce once(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->TranslateBy(x - box.x1 / kInternalUnitsPerInch, y - box.y1 / kInternalUnitsPerInch,
                            kInteractive);
        member->UpdateBounds();
    }
    return true;
}

void SetLeft(CQB_VemoSelectionList& selection, double x) {
    MoveTo(selection, x, bounds_of(selection).y1 / kInternalUnitsPerInch);
}

void SetTop(CQB_VemoSelectionList& selection, double y) {
    MoveTo(selection, bounds_of(selection).x1 / kInternalUnitsPerInch, y);
}

void NudgeLeft(CQB_VemoSelectionList& selection, double distance) {
    SetLeft(selection, bounds_of(selection).x1 / kInternalUnitsPerInch - distance);
    nudge_done(selection);
}

void NudgeRight(CQB_VemoSelectionList& selection, double distance) {
    SetLeft(selection, bounds_of(selection).x1 / kInternalUnitsPerInch + distance);
    nudge_done(selection);
}

void NudgeUp(CQB_VemoSelectionList& selection, double distance) {
    SetTop(selection, bounds_of(selection).y1 / kInternalUnitsPerInch - distance);
    nudge_done(selection);
}

void NudgeDown(CQB_VemoSelectionList& selection, double distance) {
    SetTop(selection, bounds_of(selection).y1 / kInternalUnitsPerInch + distance);
    nudge_done(selection);
}

void AlignLeft(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{true}, Target::kStart);
}

void AlignRight(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{true}, Target::kEnd);
}

void AlignTop(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{false}, Target::kStart);
}

void AlignBottom(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{false}, Target::kEnd);
}

void CenterHorizontallyIn(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{true}, Target::kCenter);
}

void CenterVerticallyIn(CQB_VemoSelectionList& selection, const DisplayRect& rect) {
    align(selection, rect, Axis{false}, Target::kCenter);
}

void DistributeLeftEdges(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{true}, Spread::kStarts);
}

void DistributeRightEdges(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{true}, Spread::kEnds);
}

void DistributeCentersHorizontally(CQB_VemoSelectionList& s, const DisplayRect& r,
                                   std::uint32_t f) {
    distribute(s, r, f, Axis{true}, Spread::kCenters);
}

void DistributeGapsHorizontally(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{true}, Spread::kGaps);
}

void DistributeTopEdges(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{false}, Spread::kStarts);
}

void DistributeBottomEdges(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{false}, Spread::kEnds);
}

void DistributeCentersVertically(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{false}, Spread::kCenters);
}

void DistributeGapsVertically(CQB_VemoSelectionList& s, const DisplayRect& r, std::uint32_t f) {
    distribute(s, r, f, Axis{false}, Spread::kGaps);
}

bool ScaleTo(CQB_VemoSelectionList& selection, double width, double height, bool keep_aspect,
             bool scale_stroke) {
    if (selection.editBegun == 0) {
        RefreshTopLevelObjects(selection, 0);
    }
    const tarnix::geometry::Box box = bounds_of(selection);
    const double w = (box.x2 - box.x1) / kInternalUnitsPerInch;
    const double h = (box.y2 - box.y1) / kInternalUnitsPerInch;
    const bool w_usable = w > kUsableSize, h_usable = h > kUsableSize;
    if (keep_aspect) {
        if (width != w) {
            if (w_usable) {
                height = h / w * width;
            } else {
                width = w;
                height = h;
            }
        } else if (h_usable) {
            width = w / h * height;
        }
    }
    const double sx = w_usable ? width / w : 1;
    const double sy = h_usable ? height / h : 1;
    ContainerBoundsOnce once(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->StretchBy(sx, sy, kInteractive);
        member->UpdateBounds();
        if (scale_stroke) {
            member->MultiplyStrokeWidth((sx + sy) * 0.5);
        }
    }
    return true;
}

bool ScaleToWidth(CQB_VemoSelectionList& selection, double width, bool keep_aspect,
                  bool scale_stroke) {
    const tarnix::geometry::Box box = bounds_of(selection);
    return ScaleTo(selection, width, (box.y2 - box.y1) / kInternalUnitsPerInch, keep_aspect,
                   scale_stroke);
}

bool ScaleToHeight(CQB_VemoSelectionList& selection, double height, bool keep_aspect,
                   bool scale_stroke) {
    const tarnix::geometry::Box box = bounds_of(selection);
    return ScaleTo(selection, (box.x2 - box.x1) / kInternalUnitsPerInch, height, keep_aspect,
                   scale_stroke);
}

void SetPivot(CQB_VemoSelectionList& selection, double x, double y) {
    selection.pivotX = x;
    selection.pivotY = y;
    for (CQB_VemoObject* member : selection.objects) {
        member->SetRotationCenter(x, y);
    }
}

int GetPivot(CQB_VemoSelectionList& selection, double* x, double* y) {
    if (selection.objects.size() == 1) {
        return selection.objects.front()->GetRotationCenter(x, y);
    }
    if (selection.objects.empty()) {
        return 0;
    }
    const tarnix::geometry::Box box = bounds_of(selection);
    const double x1 = box.x1 / kInternalUnitsPerInch, y1 = box.y1 / kInternalUnitsPerInch;
    const double x2 = box.x2 / kInternalUnitsPerInch, y2 = box.y2 / kInternalUnitsPerInch;
    const double cx = x1 + (x2 - x1) * 0.5, cy = y1 + (y2 - y1) * 0.5;
    double px = *x, py = *y;
    switch (selection.pivotMode) {
        case 0:
            px = selection.pivotX;
            py = selection.pivotY;
            break;
        case 1:
            px = x1, py = y1;
            break;
        case 2:
            px = cx, py = y1;
            break;
        case 3:
            px = x2, py = y1;
            break;
        case 4:
            px = x1, py = cy;
            break;
        case 5:
            px = cx, py = cy;
            break;
        case 6:
            px = x2, py = cy;
            break;
        case 7:
            px = x1, py = y2;
            break;
        case 8:
            px = cx, py = y2;
            break;
        case 9:
            px = x2, py = y2;
            break;
        default:
            break;
    }
    *x = px;
    *y = py;
    selection.pivotX = px;
    selection.pivotY = py;
    return 2;
}

bool Rotate(CQB_VemoSelectionList& selection, double angle) {
    ContainerBoundsOnce once(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->RotateSkew(angle, angle, 0, 0, kInteractive);
        member->UpdateBounds();
    }
    return true;
}

bool Skew(CQB_VemoSelectionList& selection, double angle_a, double angle_b) {
    if (selection.objects.size() == 1) {
        return selection.objects.front()->Skew(angle_a, angle_b);
    }
    ContainerBoundsOnce once(selection);
    for (CQB_VemoObject* member : selection.objects) {
        member->RotateSkew(angle_a, angle_b, 0, 0, kInteractive);
        member->UpdateBounds();
    }
    return true;
}

int GetRotateType(const CQB_VemoSelectionList& selection) {
    if (selection.objects.empty()) {
        return 0;
    }
    std::uint32_t first = 0;
    selection.objects.front()->GetRotateType(&first);
    for (CQB_VemoObject* member : selection.objects) {
        std::uint32_t type = 0;
        member->GetRotateType(&type);
        if (type != first) {
            return kRotateMixed;
        }
    }
    return static_cast<int>(first);
}

std::uint8_t GetKeepAspectRatio(CQB_VemoSelectionList& selection) {
    selection.mixedFlag = 0;
    if (selection.objects.empty()) {
        return 1;
    }
    const bool first = selection.objects.front()->GetKeepAspectRatio();
    for (CQB_VemoObject* member : selection.objects) {
        if (member->GetKeepAspectRatio() != first) {
            selection.mixedFlag = 1;
        }
    }
    return first ? 1 : 0;
}

void SetKeepAspectRatio(CQB_VemoSelectionList& selection, bool keep) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetKeepAspectRatio(keep);
    }
}

bool CopyToPage(CQB_VemoSelectionList& selection, CQB_VemoPage* target, bool keep,
                UndoAction* undo) {
    if (target == nullptr || selection.page == nullptr || selection.objects.empty()) {
        return false;
    }
    CQB_VemoObjectCopyList copies;
    copies.CopySelection(&selection);
    copies.PasteInto(target, false, undo, nullptr);
    if (!keep) {
        selection.page->DeleteObjects(nullptr, undo);
    }
    copies.Clear();
    return true;
}

void RecordTransforms(const CQB_VemoSelectionList& selection, UndoAction* undo) {
    if (undo == nullptr) {
        return;
    }
    for (CQB_VemoObject* member : selection.objects) {
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectTransform>(member));
    }
}

void RecordAppearances(const CQB_VemoSelectionList& selection, UndoAction* undo) {
    if (undo == nullptr) {
        return;
    }
    for (CQB_VemoObject* member : selection.objects) {
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditObjectAppearance>(member));
    }
}

void RecordProperty(const CQB_VemoSelectionList& selection, UndoAction* undo,
                    std::int32_t property_kind) {
    if (undo == nullptr) {
        return;
    }
    for (CQB_VemoObject* member : selection.objects) {
        record_property_deep(*member, *undo, static_cast<AppearanceProperty>(property_kind));
    }
}

}  // namespace tarnix::document
