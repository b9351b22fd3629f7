// The vector effect base: source records per leaf object, the point mapper, preview and apply.
#include "operations/effects/vector_effect.h"

#include <cmath>

#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr std::uint32_t kTextGroupAttributes = kAttrNames | kAttrState;                        // 0x110

bool is_container_kind(std::uint32_t kind) {
    return kind == kKindGroup || kind == kKindText || kind == kKindLayer || kind == 19 ||
           kind == 23 || kind == 24;
}

}  // namespace

// ---- the point mapper ----

bool CQB_VemoTranslateCurve::map_checked(double x, double y, double* outX, double* outY) {
    double mx = 0, my = 0;
    if (!MapPoint(x, y, &mx, &my) || !std::isfinite(mx) || !std::isfinite(my)) {
        return false;
    }
    *outX = mx;
    *outY = my;
    return true;
}

void CQB_VemoTranslateCurve::reset_input_bounds() {
    inputMinX = 99999999;
    inputMaxX = -99999999;
    inputMinY = 99999999;
    inputMaxY = -99999999;
}

void CQB_VemoTranslateCurve::translate_list(const CQB_VemoPathList& list) {
    for (const auto& slot : list.subPaths) {
        TranslateSubPath(slot.get());
    }
}

std::unique_ptr<CQB_VemoPathList> CQB_VemoTranslateCurve::TranslatePathList(
    const CQB_VemoPathList* pathList, const Box& box) {
    if (pathList == nullptr) {
        return nullptr;
    }
    boxX1 = box.x1;
    boxY1 = box.y1;
    boxX2 = box.x2;
    boxY2 = box.y2;
    ComputeCenter();
    BeginTranslation();
    reset_input_bounds();
    auto out = std::make_unique<CQB_VemoPathList>();
    output = out.get();
    translate_list(*pathList);
    EndTranslation();
    output = nullptr;
    return out;
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoTranslateCurve::TranslateObject(CQB_VemoObject* object,
                                                                             const Box& box) {
    if (object == nullptr) {
        return nullptr;
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list == nullptr) {
        return nullptr;
    }
    boxX1 = box.x1;
    boxY1 = box.y1;
    boxX2 = box.x2;
    boxY2 = box.y2;
    centerX = ((box.x2 - box.x1) / 2 + box.x1) * kInternalUnitsPerInch;
    centerY = ((box.y2 - box.y1) / 2 + box.y1) * kInternalUnitsPerInch;
    BeginTranslation();
    reset_input_bounds();
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    output = shape->GetPathList();
    translate_list(*list);
    EndTranslation();
    output = nullptr;
    return shape;
}

bool CQB_VemoTranslateCurve::Prepare(CQB_VemoObject*) {
    return true;
}

bool CQB_VemoTranslateCurve::MapPoint(double x, double y, double* outX, double* outY) {
    *outX = x;
    *outY = y;
    return true;
}

bool CQB_VemoTranslateCurve::TranslateSubPath(const CQB_VemoSubPath* sub) {
    if (sub == nullptr) {
        return false;
    }
    const auto& nodes = sub->nodes;
    size_t i = 0;
    while (i < nodes.size() && nodes[i]->kind == kNodeControl) {
        ++i;
    }
    if (i >= nodes.size()) {
        return true;
    }
    MoveTo(nodes[i]->x, nodes[i]->y);
    ++i;
    while (i < nodes.size()) {
        const CQB_VemoPathNode& node = *nodes[i];
        if (node.kind == kNodeControl) {
            if (nodes.size() - i < 3) {
                break;
            }
            const CQB_VemoPathNode& c2 = *nodes[i + 1];
            const CQB_VemoPathNode& end = *nodes[i + 2];
            CurveTo(node.x, node.y, c2.x, c2.y, end.x, end.y);
            i += 3;
        } else {
            LineTo(node.x, node.y);
            ++i;
        }
    }
    const CQB_VemoSubPath* added =
        output->FinishOpenSubPath(sub->closed ? CQB_VemoPathList::kFinishClose : 0);
    if (added != nullptr) {
        inputMinX = std::min(inputMinX, sub->nodeBox.x1);
        inputMaxX = std::max(inputMaxX, sub->nodeBox.x2);
        inputMinY = std::min(inputMinY, sub->nodeBox.y1);
        inputMaxY = std::max(inputMaxY, sub->nodeBox.y2);
    }
    return true;
}

void CQB_VemoTranslateCurve::MoveTo(double x, double y) {
    startX = lastX = x;
    startY = lastY = y;
    double mx = 0, my = 0;
    if (map_checked(x, y, &mx, &my)) {
        lastMappedX = mx;
        lastMappedY = my;
        EmitMoveTo(mx, my);
    }
}

void CQB_VemoTranslateCurve::LineTo(double x, double y) {
    line_to(x, y, 0);
}

void CQB_VemoTranslateCurve::line_to(double x, double y, int depth) {
    double d = std::hypot(x - lastX, y - lastY);
    if (d >= tolerance && depth < kMaxSplitDepth) {
        double midX = (lastX + x) / 2, midY = (lastY + y) / 2;
        line_to(midX, midY, depth + 1);
        line_to(x, y, depth + 1);
        return;
    }
    lastX = x;
    lastY = y;
    double mx = 0, my = 0;
    if (map_checked(x, y, &mx, &my)) {
        lastMappedX = mx;
        lastMappedY = my;
        EmitLineTo(mx, my);
    }
}

void CQB_VemoTranslateCurve::CurveTo(double c1x, double c1y, double c2x, double c2y, double x,
                                     double y) {
    curve_to(c1x, c1y, c2x, c2y, x, y, 0);
}

void CQB_VemoTranslateCurve::curve_to(double c1x, double c1y, double c2x, double c2y, double x,
                                      double y, int depth) {
    double ex = 0, ey = 0;
    bool endMapped = map_checked(x, y, &ex, &ey);
    bool near = endMapped && std::fabs(ex - lastMappedX) + std::fabs(ey - lastMappedY) < tolerance;
    if (near || subdivideCurves == 0 || depth >= kMaxSplitDepth) {
        double m1x = 0, m1y = 0, m2x = 0, m2y = 0;
        bool c1ok = map_checked(c1x, c1y, &m1x, &m1y);
        bool c2ok = map_checked(c2x, c2y, &m2x, &m2y);
        lastX = x;
        lastY = y;
        if (endMapped) {
            lastMappedX = ex;
            lastMappedY = ey;
            if (c1ok && c2ok) {
                EmitCurveTo(m1x, m1y, m2x, m2y, ex, ey);
            }
        }
        return;
    }
    double p0x = lastX, p0y = lastY;
    double aX = (p0x + c1x) / 2, aY = (p0y + c1y) / 2;
    double bX = (p0x + 2 * c1x + c2x) / 4, bY = (p0y + 2 * c1y + c2y) / 4;
    double mX = (p0x + 3 * c1x + 3 * c2x + x) / 8, mY = (p0y + 3 * c1y + 3 * c2y + y) / 8;
    double cX = (c1x + 2 * c2x + x) / 4, cY = (c1y + 2 * c2y + y) / 4;
    double dX = (c2x + x) / 2, dY = (c2y + y) / 2;
    curve_to(aX, aY, bX, bY, mX, mY, depth + 1);
    curve_to(cX, cY, dX, dY, x, y, depth + 1);
}

void CQB_VemoTranslateCurve::ComputeCenter() {
    centerX = ((boxX2 - boxX1) / 2 + boxX1) * kInternalUnitsPerInch;
    centerY = ((boxY2 - boxY1) / 2 + boxY1) * kInternalUnitsPerInch;
}

bool CQB_VemoTranslateCurve::BeginTranslation() {
    return true;
}

bool CQB_VemoTranslateCurve::EndTranslation() {
    return true;
}

void CQB_VemoTranslateCurve::EmitMoveTo(double x, double y) {
    if (output->openSubPath != nullptr) {
        output->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    output->MoveTo(x, y, 0);
}

void CQB_VemoTranslateCurve::EmitLineTo(double x, double y) {
    output->LineTo(x, y);
}

void CQB_VemoTranslateCurve::EmitCurveTo(double c1x, double c1y, double c2x, double c2y, double x,
                                         double y) {
    CQB_VemoSubPath* open = output->openSubPath;
    if (open == nullptr || open->nodes.empty()) {
        return;
    }
    open->CurveTo(c1x, c1y, c2x, c2y, x, y);
}

// ---- the effect object ----

CQB_VemoFx::~CQB_VemoFx() = default;

bool CQB_VemoFx::SetSource(CQB_VemoSelectionList* list, int flags) {
    selection = list;
    selectionBox = Box{};
    if (list != nullptr) {
        list->GetBounds(&selectionBox, false);
    }
    referenceBox =
        Box{selectionBox.x1 / kInternalUnitsPerInch, selectionBox.y1 / kInternalUnitsPerInch,
            selectionBox.x2 / kInternalUnitsPerInch, selectionBox.y2 / kInternalUnitsPerInch};
    if (list != nullptr) {
        for (CQB_VemoObject* object : list->objects) {
            AddSource(object, flags);
        }
    }
    return true;
}

void CQB_VemoFx::AddSource(CQB_VemoObject* object, int flags) {
    if (object == nullptr) {
        return;
    }
    if (!object->children.empty()) {
        const std::vector<CQB_VemoObject*> kids = object->ChildPointers();
        for (CQB_VemoObject* child : kids) {
            AddSource(child, flags);
        }
        return;
    }
    auto record = std::make_unique<CQB_VemoFxSource>();
    record->input = object->GetEffectivePathList(kEffectiveAll);
    if ((flags & kSourceFlatten) != 0) {
        record->flattened = std::make_unique<CQB_VemoPathList>();
        if (record->input != nullptr) {
            record->flattened->AppendCopiesFrom(record->input, CQB_VemoSubPath::kCloneResetBase);
        }
        record->flattened->FlattenAll(kFlattenTolerance, 1, false);
        record->input = record->flattened.get();
    }
    for (auto& entry : sources) {
        if (entry.first == object) {
            entry.second = std::move(record);
            return;
        }
    }
    sources.emplace_back(object, std::move(record));
}

void CQB_VemoFx::ClearResults() {
    for (auto& entry : sources) {
        entry.second->result.reset();
    }
}

void CQB_VemoFx::TranslateAll(CQB_VemoTranslateCurve& mapper) {
    for (auto& entry : sources) {
        entry.second->result = mapper.TranslatePathList(entry.second->input, referenceBox);
    }
}

bool CQB_VemoFx::Compute() {
    return true;
}

bool CQB_VemoFx::SmoothResults() {
    for (auto& entry : sources) {
        if (entry.second->result) {
            entry.second->result->FitCurves();
        }
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoFx::BuildPreviewGroup(std::uint32_t copyFlags) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (auto& entry : sources) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        if (entry.second->result) {
            shape->SetPathsFrom(*entry.second->result, 0);
        }
        if (copyFlags != 0) {
            entry.first->CopyAttributesTo(shape.get(), copyFlags);
        }
        group->AdoptChild(std::move(shape));
    }
    return group;
}

std::unique_ptr<CQB_VemoObjectShape> CQB_VemoFx::replacement_shape(CQB_VemoObject& source,
                                                                   const CQB_VemoFxSource& record) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    if (record.result) {
        shape->SetPathsFrom(*record.result, 0);
    }
    shape->MergeZList(source);
    shape->MergeZ2List(source);
    return shape;
}

bool CQB_VemoFx::Apply(void*) {
    createdObjects.clear();
    std::vector<std::pair<CQB_VemoObject*, CQB_VemoObject*>> texts;  // text -> its new group
    CQB_VemoPage* firstPage = sources.empty() ? nullptr : sources.front().first->page;
    for (auto& entry : sources) {
        CQB_VemoObject* source = entry.first;
        std::unique_ptr<CQB_VemoObjectShape> owned = replacement_shape(*source, *entry.second);
        CQB_VemoObjectShape* shape = owned.get();
        shape->SetIdFromFile(source->GetId());
        source->CopyAttributesTo(shape, kAttrPlainShape);
        OnShapeCreated(shape);
        CQB_VemoObject* parent = source->parent;
        if (parent != nullptr && parent->GetKind() == kKindText) {
            CQB_VemoObject* group = nullptr;
            for (auto& text : texts) {
                if (text.first == parent) {
                    group = text.second;
                }
            }
            if (group == nullptr) {
                group = new CQB_VemoObjectGroup();
                createdObjects.push_back(group);
                texts.emplace_back(parent, group);
            }
            if (group->AppendChild(shape)) {
                owned.release();
                createdObjects.push_back(shape);
            }
        } else if (parent != nullptr) {
            int index = parent->IndexOfChild(source);
            if (parent->InsertChild(shape, index)) {
                owned.release();
                createdObjects.push_back(shape);
                if (source->RemoveFromParent()) {
                    delete source;
                }
            }
        }
    }
    for (auto& [text, group] : texts) {
        text->CopyAttributesTo(group, kTextGroupAttributes);
        group->SetIdFromFile(text->GetId());
        CQB_VemoObject* parent = text->parent;
        bool placed = false;
        if (parent != nullptr) {
            int index = parent->IndexOfChild(text);
            placed = parent->InsertChild(group, index);
            if (placed && text->RemoveFromParent()) {
                delete text;
            }
        }
        if (!placed) {
            std::erase(createdObjects, group);
            for (const auto& child : group->children) {
                std::erase(createdObjects, child.get());
            }
            delete group;
        }
    }
    OnApplied(firstPage);
    return true;
}

bool CQB_VemoFx::Noop() {
    return true;
}

void CQB_VemoFx::RemoveEmptyContainers(CQB_VemoObject* object) {
    while (object != nullptr && is_container_kind(object->GetKind()) &&
           object->children.empty()) {
        CQB_VemoObject* parent = object->parent;
        if (parent == nullptr || !object->RemoveFromParent()) {
            return;
        }
        delete object;
        object = parent;
    }
}

void CQB_VemoFx::OnShapeCreated(CQB_VemoObjectShape*) {}

void CQB_VemoFx::OnApplied(CQB_VemoPage*) {}
