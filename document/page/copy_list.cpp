// Copying the selection and pasting it: plain, shifted, and repeated to fill an area.
#include "document/page/copy_list.h"

#include <algorithm>
#include <cmath>

#include "core/text/wstring.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/object_undo_items.h"

namespace tarnix::document {

namespace {

ClipperBooleans*& installed_booleans() {
    static ClipperBooleans* booleans = nullptr;
    return booleans;
}

constexpr std::uint32_t kAllAttributes = 65535;

}  // namespace

void set_clipper_booleans(ClipperBooleans* booleans) {
    installed_booleans() = booleans;
}

ClipperBooleans* clipper_booleans() {
    return installed_booleans();
}

}  // namespace tarnix::document

using namespace tarnix::document;

CQB_VemoObjectCopyList::CQB_VemoObjectCopyList() = default;

CQB_VemoObjectCopyList::~CQB_VemoObjectCopyList() {
    Clear();
}

void CQB_VemoObjectCopyList::Clear() {
    copies.clear();
}

bool CQB_VemoObjectCopyList::CopySelection(const CQB_VemoSelectionList* selection) {
    offset_x = offset_y = 0;
    if (selection == nullptr) {
        return false;
    }
    Clear();
    for (auto it = selection->objects.rbegin(); it != selection->objects.rend(); ++it) {
        CQB_VemoObject* object = *it;
        std::unique_ptr<CQB_VemoObject> copy = object->Duplicate(kCopyGeometry, kAllAttributes);
        if (copy == nullptr) {
            continue;
        }
        if (object->parent != nullptr) {
            copy->TransformPaths(object->ComputeParentTransform(), kTransformKeep);
        }
        copies.push_back(std::move(copy));
    }
    selection->GetSize(&width, &height);
    selection->GetTopLeft(&left, &top);
    paste_number = 1;
    return true;
}

bool CQB_VemoObjectCopyList::PasteInto(CQB_VemoPage* page, bool shift, UndoAction* undo,
                                       PasteFontSink* fonts) {
    if (page == nullptr) {
        return false;
    }
    if (shift) {
        offset_x += 0.25;
        offset_y += 0.25;
    }
    if (copies.empty()) {
        return true;
    }
    page->selection.Clear();
    CQB_WString suffix;
    suffix.Format(L" (%d)", paste_number);
    tarnix::document::BoundsBatch bounds_once;
    for (const auto& copy : copies) {
        std::unique_ptr<CQB_VemoObject> pasted = copy->Duplicate(kCopyGeometry, kAllAttributes);
        if (pasted == nullptr) {
            continue;
        }
        pasted->RefreshGeometry(0);
        RebuildDerivedObjects(*pasted);
        pasted->name.AppendString(suffix);
        CQB_VemoObject* placed = pasted.get();
        if (!page->AddObject(placed, CQB_VemoPage::kAddLayerColor, nullptr)) {
            continue;
        }
        pasted.release();
        if (shift) {
            placed->SaveTransformState();
            placed->TranslateBy(offset_x, offset_y, 36);
            placed->UpdateBounds();
            placed->SetDraggingDeep(1);
            RebuildDerivedObjects(*placed);
            placed->SetDraggingDeep(0);
        }
        if (fonts != nullptr) {
            fonts->AddFontsOf(*placed);
        }
        page->selection.Add(placed, false, true);
        if (undo != nullptr) {
            undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(placed));
        }
    }
    ++paste_number;
    return true;
}

bool CQB_VemoObjectCopyList::PasteAutoFill(CQB_VemoPage* page, const CQB_VemoAutoFillRecord& fill) {
    std::vector<CQB_VemoObject*> list;
    for (const auto& copy : copies) {
        list.push_back(copy.get());
    }
    double box[4] = {};
    CQB_VemoObject::UnionObjectBounds(list, box);
    const double w = box[2] - box[0], h = box[3] - box[1];
    const double s = fill.spacing_x;
    // Whole rows and columns only; a copy larger than the area gives none.
    double rows_value = std::floor((fill.bottom - fill.top - s) / (h + s));
    double columns_value = std::floor((fill.right - fill.left - s) / (w + s));
    constexpr double kMaxPerSide = 10000;
    int rows =
        std::isfinite(rows_value) ? static_cast<int>(std::clamp(rows_value, 0.0, kMaxPerSide)) : 0;
    int columns = std::isfinite(columns_value)
                      ? static_cast<int>(std::clamp(columns_value, 0.0, kMaxPerSide))
                      : 0;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name = CQB_WString(L"<Fill>");
    for (const auto& copy : copies) {
        double cx = 0, cy = 0;
        copy->GetPosition(&cx, &cy);
        const double dx = cx - box[0], dy = cy - box[1];
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::unique_ptr<CQB_VemoObject> one =
                    copy->Duplicate(kCopyGeometry, kAllAttributes);
                if (one == nullptr) {
                    continue;
                }
                one->SetPosition(fill.left + s + c * (w + s) + dx, fill.top + s + r * (h + s) + dy);
                layer->AdoptChild(std::move(one));
            }
        }
    }
    if (page != nullptr && page->AddObject(layer.get(), 0, nullptr)) {
        layer.release();
    }
    return true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectCopyList::BooleanTwoObjectsWithClipper(
    CQB_VemoObject* first, CQB_VemoObject* second, int operation, bool flag) {
    ClipperBooleans* booleans = clipper_booleans();
    if (booleans == nullptr || first == nullptr || second == nullptr) {
        return nullptr;
    }
    return booleans->BooleanTwo(first, second, operation, flag);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectCopyList::MergeObjectsWithClipper(
    const std::vector<CQB_VemoObject*>& objects, bool flag) {
    ClipperBooleans* booleans = clipper_booleans();
    if (booleans == nullptr || objects.size() < 2) {
        return nullptr;
    }
    return booleans->Merge(objects, flag);
}
