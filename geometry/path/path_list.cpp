// Path list: ownership, building, shapes, bounds, transforms, copies, nesting and hit tests.
#include "geometry/path/path_list.h"

#include <algorithm>

#include "core/text/color.h"
#include "geometry/path/curve_fitter.h"
#include "geometry/path/path_list_owner.h"

using tarnix::geometry::Box;
using tarnix::geometry::NodeVector;
using tarnix::geometry::SubPathRelease;
using tarnix::geometry::SubPathSlot;

namespace {

constexpr double kFitStep = 0.03;
constexpr double kFitTolerance = 0.2;

tarnix::geometry::CurveFitterFactory& fitter_factory() {
    static tarnix::geometry::CurveFitterFactory factory;
    return factory;
}

}  // namespace

namespace tarnix::geometry {

void set_curve_fitter_factory(CurveFitterFactory factory) {
    fitter_factory() = std::move(factory);
}

const CurveFitterFactory& curve_fitter_factory() {
    return fitter_factory();
}

}  // namespace tarnix::geometry

CQB_VemoPathList::~CQB_VemoPathList() {
    CQB_VemoPathList::Clear();
}

void CQB_VemoPathList::notify_owner() {
    if (owner && !referenceOnly) {
        owner->UpdateBoundsFromPaths();
    }
}

void CQB_VemoPathList::recompute_unions(bool zero_when_empty) {
    if (subPaths.empty()) {
        if (zero_when_empty) {
            nodeBoxUnion = Box{};
            exactBoxUnion = Box{};
        }
        return;
    }
    nodeBoxUnion = subPaths.front()->nodeBox;
    exactBoxUnion = subPaths.front()->exactBox;
    for (size_t i = 1; i < subPaths.size(); ++i) {
        nodeBoxUnion.widen(subPaths[i]->nodeBox);
        exactBoxUnion.widen(subPaths[i]->exactBox);
    }
}

void CQB_VemoPathList::Clear() {
    for (auto& slot : subPaths) {
        if (slot.get() == openSubPath) {
            openSubPath = nullptr;
        }
    }
    subPaths.clear();
    nestingStale = 1;
    building_.reset();
    openSubPath = nullptr;
    nodeBoxUnion = Box{};
    exactBoxUnion = Box{};
}

bool CQB_VemoPathList::RemoveSubPathAt(size_t index) {
    return RemoveSubPath(index < subPaths.size() ? subPaths[index].get() : nullptr);
}

bool CQB_VemoPathList::erase_sub_path(CQB_VemoSubPath* subPath) {
    if (!subPath) {
        return false;
    }
    auto it = std::find_if(subPaths.begin(), subPaths.end(),
                           [&](const SubPathSlot& slot) { return slot.get() == subPath; });
    if (it == subPaths.end()) {
        return false;
    }
    if (openSubPath == subPath) {
        openSubPath = nullptr;
    }
    subPaths.erase(it);
    // An empty list has no outline left: both unions become the empty box.
    recompute_unions(true);
    return true;
}

bool CQB_VemoPathList::RemoveSubPath(CQB_VemoSubPath* subPath) {
    if (!erase_sub_path(subPath)) {
        return false;
    }
    nestingStale = 1;
    notify_owner();
    return true;
}

void CQB_VemoPathList::ClassifyNesting() {
    nestingStale = 0;
    for (auto& s : subPaths) {
        s->nestingState = kNestingOuter;
    }
    if (subPaths.size() == 1) {
        subPaths.front()->nestingState = kNestingSole;
        return;
    }
    for (auto& s : subPaths) {
        for (auto& t : subPaths) {
            if (t.get() != s.get() && t->nestingState != kNestingInner) {
                s->ContainsSubPath(t.get());
            }
        }
    }
}

void CQB_VemoPathList::RemoveInnerSubPaths() {
    if (nestingStale) {
        ClassifyNesting();
    }
    std::erase_if(subPaths, [&](const SubPathSlot& slot) {
        if (slot->nestingState != kNestingInner) {
            return false;
        }
        if (slot.get() == openSubPath) {
            openSubPath = nullptr;
        }
        return true;
    });
}

void CQB_VemoPathList::add_slot(SubPathSlot slot) {
    if (!slot) {
        return;
    }
    CQB_VemoSubPath* s = slot.get();
    s->DropLeadingControls();
    if (referenceOnly) {
        s->referencingList = this;
    } else {
        s->owningList = this;
    }
    subPaths.push_back(std::move(slot));
    if (subPaths.size() == 1) {
        nodeBoxUnion = s->nodeBox;
        exactBoxUnion = s->exactBox;
    } else if (!s->nodeBox.is_zero()) {
        nodeBoxUnion.widen(s->nodeBox);
        exactBoxUnion.widen(s->exactBox);
    }
    nestingStale = 1;
}

void CQB_VemoPathList::AddSubPath(std::unique_ptr<CQB_VemoSubPath> subPath) {
    add_slot(SubPathSlot(subPath.release(), SubPathRelease{true}));
}

void CQB_VemoPathList::AddReference(CQB_VemoSubPath* subPath) {
    add_slot(SubPathSlot(subPath, SubPathRelease{false}));
}

int CQB_VemoPathList::AppendCopiesFrom(const CQB_VemoPathList* other, int cloneOptions) {
    if (!other) {
        return 0;
    }
    for (const auto& s : other->subPaths) {
        if (auto copy = s->Clone(cloneOptions)) {
            AddSubPath(std::move(copy));
        }
    }
    nestingStale = 1;
    if (cloneOptions & kCopySkipInner) {
        RemoveInnerSubPaths();
    }
    notify_owner();
    return static_cast<int>(other->subPaths.size());
}

bool CQB_VemoPathList::AddCloneOf(const CQB_VemoPathList* other, size_t index, int cloneOptions) {
    if (!other) {
        return false;
    }
    bool added = false;
    if (index < other->subPaths.size()) {
        if (auto copy = other->subPaths[index]->Clone(cloneOptions)) {
            AddSubPath(std::move(copy));
            added = true;
        }
    }
    nestingStale = 1;
    if (cloneOptions & kCopySkipInner) {
        RemoveInnerSubPaths();
    }
    notify_owner();
    return added;
}

void CQB_VemoPathList::CopyEffectivePathsTo(CQB_VemoPathListReference* target, int options) {
    if (!target) {
        return;
    }
    bool skip_inner = (options & kCopySkipInner) != 0;
    if (skip_inner && nestingStale) {
        ClassifyNesting();
    }
    CQB_Color stamp = tarnix::geometry::default_stroke_stamp();
    if (owner && !referenceOnly) {
        stamp.SetRgb(1, 1, 1);
        owner->GetStrokeColor(&stamp);
    }
    for (auto& s : subPaths) {
        if (skip_inner && s->nestingState == kNestingInner) {
            continue;
        }
        s->colour = stamp;
        target->AddReference(s.get());
    }
}

CQB_VemoSubPath* CQB_VemoPathList::FinishOpenSubPath(int options) {
    CQB_VemoSubPath* open = openSubPath;
    if (!open) {
        return nullptr;
    }
    if (options & kFinishClose) {
        open->Close();
    } else if (options & kFinishCloseIfEndsMeet) {
        open->CloseIfEndsMeet();
    } else if (options & kFinishDetach) {
        // Nobody takes the sub-path here; DetachOpenSubPath is the way to keep it.
        DetachOpenSubPath();
        return nullptr;
    }
    release_open();
    notify_owner();
    return open;
}

std::unique_ptr<CQB_VemoSubPath> CQB_VemoPathList::DetachOpenSubPath() {
    if (!building_) {
        openSubPath = nullptr;
        return nullptr;
    }
    openSubPath = nullptr;
    return std::move(building_);
}

void CQB_VemoPathList::release_open() {
    if (building_) {
        AddSubPath(std::move(building_));
    }
    openSubPath = nullptr;
}

CQB_VemoSubPath* CQB_VemoPathList::start_open(std::unique_ptr<CQB_VemoSubPath> subPath) {
    building_ = std::move(subPath);
    openSubPath = building_.get();
    return openSubPath;
}

CQB_VemoSubPath* CQB_VemoPathList::MoveTo(double x, double y, int options) {
    FinishOpenSubPath(options);
    CQB_VemoSubPath* open = start_open(std::make_unique<CQB_VemoSubPath>());
    open->MoveTo(x, y);
    return open;
}

CQB_VemoSubPath* CQB_VemoPathList::BeginSubPathWithNode(std::unique_ptr<CQB_VemoPathNode> node,
                                                        int options) {
    FinishOpenSubPath(options);
    CQB_VemoSubPath* open = start_open(std::make_unique<CQB_VemoSubPath>());
    if (node) {
        open->StartWithNode(std::move(node));
    }
    return open;
}

void CQB_VemoPathList::LineTo(double x, double y) {
    if (openSubPath) {
        if (!openSubPath->nodes.empty()) {
            openSubPath->LineTo(x, y);
        }
        return;
    }
    start_open(std::make_unique<CQB_VemoSubPath>())->MoveTo(x, y);
}

void CQB_VemoPathList::AddNode(std::unique_ptr<CQB_VemoPathNode> node) {
    if (!node) {
        return;
    }
    if (openSubPath && !openSubPath->nodes.empty()) {
        openSubPath->AppendNodeWithBounds(std::move(node));
        return;
    }
    if (openSubPath) {
        openSubPath->CloseIfEndsMeet();
        release_open();
        notify_owner();
    }
    start_open(std::make_unique<CQB_VemoSubPath>())->StartWithNode(std::move(node));
}

void CQB_VemoPathList::QuadTo(double cx, double cy, double x, double y) {
    if (!openSubPath) {
        return;
    }
    double px = 0, py = 0;
    if (CQB_VemoPathNode* last = openSubPath->LastNode()) {
        px = last->x;
        py = last->y;
    }
    double c1x = px + 2.0 / 3.0 * (cx - px), c1y = py + 2.0 / 3.0 * (cy - py);
    openSubPath->CurveTo(c1x, c1y, c1x + (x - px) / 3, c1y + (y - py) / 3, x, y);
}

void CQB_VemoPathList::finish_open_for_shape(bool close_always) {
    if (!openSubPath) {
        return;
    }
    if (close_always) {
        openSubPath->Close();
    } else {
        openSubPath->CloseIfEndsMeet();
    }
    release_open();
    notify_owner();
}

void CQB_VemoPathList::add_finished_shape(std::unique_ptr<CQB_VemoSubPath> subPath) {
    subPath->Close();
    AddSubPath(std::move(subPath));
    openSubPath = nullptr;
    notify_owner();
}

void CQB_VemoPathList::AddRectangle(double x1, double y1, double x2, double y2) {
    finish_open_for_shape(false);
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(x1, y1);
    s->LineTo(x2, y1);
    s->LineTo(x2, y2);
    s->LineTo(x1, y2);
    add_finished_shape(std::move(s));
}

void CQB_VemoPathList::AddRoundedRectangle(double x1, double y1, double x2, double y2, double rx,
                                           double ry) {
    finish_open_for_shape(false);
    ry = std::min(ry, (y2 - y1) / 2);
    rx = std::min(rx, (x2 - x1) / 2);
    double ex = rx * CQB_VemoSubPath::kCircleHandle, ey = ry * CQB_VemoSubPath::kCircleHandle;
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->MoveTo(x1, y1 + ry);
    s->CurveTo(x1, y1 + ry - ey, x1 + rx - ex, y1, x1 + rx, y1);
    s->LineTo(x2 - rx, y1);
    s->CurveTo(x2 - rx + ex, y1, x2, y1 + ry - ey, x2, y1 + ry);
    s->LineTo(x2, y2 - ry);
    s->CurveTo(x2, y2 - ry + ey, x2 - rx + ex, y2, x2 - rx, y2);
    s->LineTo(x1 + rx, y2);
    s->CurveTo(x1 + rx - ex, y2, x1, y2 - ry + ey, x1, y2 - ry);
    add_finished_shape(std::move(s));
}

CQB_VemoSubPath* CQB_VemoPathList::AddCircle(const Box& box) {
    finish_open_for_shape(false);
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->SetCircle(box);
    CQB_VemoSubPath* added = s.get();
    add_finished_shape(std::move(s));
    return added;
}

void CQB_VemoPathList::AddEllipse(const Box& box) {
    finish_open_for_shape(true);
    double rx = (box.x2 - box.x1) / 2, ry = (box.y2 - box.y1) / 2;
    double cx = box.x1 + rx, cy = box.y1 + ry;
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->SetEllipse(cx, cy, rx, ry);
    add_finished_shape(std::move(s));
}

void CQB_VemoPathList::UpdateBounds() {
    for (auto& s : subPaths) {
        s->UpdateBounds();
    }
    recompute_unions(false);
}

void CQB_VemoPathList::RefreshBoundsAndNotify() {
    recompute_unions(true);
    if (owner && !referenceOnly) {
        owner->UpdateBoundsFromPaths();
        owner->RelayTextOnPath();
    }
}

void CQB_VemoPathList::ComputeExactBounds(Box* box) const {
    *box = Box{};
    bool first = true;
    for (const auto& s : subPaths) {
        Box b;
        s->ComputeExactBaseBounds(&b);
        if (first) {
            *box = b;
            first = false;
        } else {
            box->widen(b);
        }
    }
}

void CQB_VemoPathList::Translate(double dx, double dy) {
    for (auto& s : subPaths) {
        s->Translate(dx, dy);
    }
    recompute_unions(true);
    notify_owner();
}

void CQB_VemoPathList::OffsetAndFlipBase(double dx, double dy, double height, bool flip) {
    if (subPaths.empty()) {
        return;
    }
    for (auto& s : subPaths) {
        s->OffsetAndFlipBase(dx, dy, height, flip);
    }
    recompute_unions(true);
    notify_owner();
}

void CQB_VemoPathList::TransformBase(const CQB_Matrix3x3& matrix) {
    for (auto& s : subPaths) {
        s->TransformBase(matrix);
    }
    recompute_unions(false);
}

void CQB_VemoPathList::Transform(const CQB_Matrix3x3& matrix) {
    for (auto& s : subPaths) {
        s->TransformFromBase(matrix);
    }
    recompute_unions(false);
}

void CQB_VemoPathList::ProjectFromBase(const CQB_Matrix3x3& matrix) {
    for (auto& s : subPaths) {
        s->ProjectFromBase(matrix);
    }
    recompute_unions(false);
}

void CQB_VemoPathList::RefreshNodes() {
    for (auto& s : subPaths) {
        for (auto& n : s->nodes) {
            n->x0 = n->x;
            n->y0 = n->y;
        }
    }
}

void CQB_VemoPathList::FlattenAll(double step, double scale, bool split) {
    for (auto& s : subPaths) {
        NodeVector points;
        double length = s->FlattenToPoints(&points, step, scale, split);
        s->length = length;
        s->DeleteNodes();
        for (auto& p : points) {
            s->AppendNode(std::move(p));
        }
    }
}

bool CQB_VemoPathList::FitCurves() {
    const auto& factory = tarnix::geometry::curve_fitter_factory();
    if (!factory) {
        return false;
    }
    for (auto& s : subPaths) {
        std::unique_ptr<tarnix::geometry::CurveFitter> fitter = factory();
        if (!fitter) {
            return false;
        }
        std::unique_ptr<CQB_VemoSubPath> flat = s->FlattenBaseToLines(kFitStep, 1);
        if (!flat) {
            continue;
        }
        std::unique_ptr<CQB_VemoSubPath> fitted = fitter->FitPolyline(flat->nodes, kFitTolerance);
        flat.reset();
        if (fitted) {
            fitted->MoveNodesTo(s.get());
        }
    }
    return true;
}

bool CQB_VemoPathList::HasMultiNodeSubPath() const {
    return std::any_of(subPaths.begin(), subPaths.end(),
                       [](const SubPathSlot& s) { return s->nodes.size() > 1; });
}

bool CQB_VemoPathList::HitTest(double x, double y, int options) {
    bool skip_inner = (options & kHitTestSkipInner) != 0;
    if (skip_inner && nestingStale) {
        ClassifyNesting();
    }
    double tolerance = (options & kHitTestWideTolerance) ? 5 : 4;
    int count = 0;
    for (auto& s : subPaths) {
        if (skip_inner && s->nestingState == kNestingInner) {
            continue;
        }
        if (!s->closed) {
            if (s->HitTestOutline(x, y, 1, nullptr, tolerance, 0)) {
                return true;
            }
            continue;
        }
        if (options & kHitTestFillOnly) {
            auto* list = dynamic_cast<CQB_VemoPathList*>(s->owningList);
            int fill = 0;
            if (list && list->owner) {
                list->owner->GetFillType(&fill);
            }
            if (fill == 0) {
                return s->HitTestOutline(x, y, 1, nullptr, tolerance, 0);
            }
        }
        if (s->ContainsPoint(x, y)) {
            ++count;
        }
    }
    return (count & 1) != 0;
}

bool CQB_VemoPathList::HitTestSegments(double x, double y, double zoom, CQB_VemoPathHit* hit,
                                       double tolerance, int options) {
    if ((options & kHitTestSkipInner) && nestingStale) {
        ClassifyNesting();
    }
    for (auto& s : subPaths) {
        if (s->HitTestOutline(x, y, zoom, hit, tolerance, options)) {
            return true;
        }
    }
    return false;
}

void CQB_VemoPathListReference::Clear() {
    subPaths.clear();
}

bool CQB_VemoPathListReference::RemoveSubPath(CQB_VemoSubPath* subPath) {
    return erase_sub_path(subPath);
}

void CQB_VemoPathListReference::RemoveInnerSubPaths() {
    ClassifyNesting();
    std::erase_if(subPaths,
                  [](const SubPathSlot& slot) { return slot->nestingState == kNestingInner; });
}

int MarkClosedSubPaths(CQB_VemoPathList* list) {
    int closed = 0;
    for (auto& s : list->subPaths) {
        if (s->CloseIfEndsMeet()) {
            ++closed;
        }
    }
    return closed;
}

size_t CountPathListNodes(const CQB_VemoPathList& list) {
    size_t count = 0;
    for (const auto& s : list.subPaths) {
        count += s->nodes.size();
    }
    return count;
}

size_t CountPathListAnchors(const CQB_VemoPathList& list) {
    size_t count = 0;
    for (const auto& s : list.subPaths) {
        size_t points = 0;
        for (const auto& n : s->nodes) {
            if (!n->IsControl()) {
                ++points;
            }
        }
        count += (s->closed && points > 0) ? points - 1 : points;
    }
    return count;
}
