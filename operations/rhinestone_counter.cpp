// The rhinestone counter operation and the per-colour stone counts.
#include "operations/rhinestone_counter.h"

#include <memory>

#include "core/text/color.h"
#include "document/derived/rhinestone.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/page/selection_properties.h"

namespace {

// The layout an object carries, or the object itself when it is one.
const CQB_VemoObjectRhinestone* layout_of(const CQB_VemoObject& object) {
    if (const auto* self = dynamic_cast<const CQB_VemoObjectRhinestone*>(&object)) {
        return self;
    }
    return dynamic_cast<const CQB_VemoObjectRhinestone*>(object.rhinestone_object.get());
}

void count_stones_of(const CQB_VemoObject& object, int* first, int* second) {
    if (CQB_VemoObject::IsContainerKind(object.kind) || object.kind == kKindText) {
        for (const auto& child : object.children) {
            count_stones_of(*child, first, second);
        }
        return;
    }
    if (const CQB_VemoObjectRhinestone* layout = layout_of(object)) {
        *first += layout->CountOutlineStones();
        *second += layout->CountFillStones();
    }
}

class SelectionCounter : public tarnix::document::RhinestoneCounter {
public:
    void Reset() override { op_ = std::make_unique<CQB_VemoObjectUtilsRhinestoneCounter>(); }
    void Visit(CQB_VemoObject* object) override {
        if (!op_) {
            Reset();
        }
        op_->AddObject(object, 0);
    }
    void Count(int* first, int* second) override {
        *first = *second = 0;
        if (op_) {
            op_->CountStones(first, second);
        }
    }

private:
    std::unique_ptr<CQB_VemoObjectUtilsRhinestoneCounter> op_;
};

}  // namespace

CQB_VemoObjectUtilsRhinestoneCounter::~CQB_VemoObjectUtilsRhinestoneCounter() = default;

void CQB_VemoObjectUtilsRhinestoneCounter::CountStones(int* first_total, int* second_total) {
    *first_total = 0;
    *second_total = 0;
    for (const CQB_VemoObject* leaf : leafObjects) {
        count_stones_of(*leaf, first_total, second_total);
    }
}

void CountRhinestones(CQB_VemoObject* object, CQB_VemoStoneCount& counts) {
    if (object == nullptr) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            CountRhinestones(child.get(), counts);
        }
        return;
    }
    const CQB_VemoObjectRhinestone* layout = layout_of(*object);
    if (layout == nullptr) {
        return;
    }
    CQB_Color fill = CQB_Color::Black();
    object->GetFillColor(&fill);
    const CQB_VemoRhinestoneSettings* settings = layout->GetRhinestoneSettings();
    const double size = settings != nullptr ? settings->sizemm : 0.0;
    AddStones(counts, fill.ToColorRef(), size, layout->CountStones());
}

void AddStones(CQB_VemoStoneCount& counts, std::uint32_t color, double size, std::int32_t n) {
    counts.colors[color][size] += n;
}

void MergeCounts(CQB_VemoStoneCount& into, const CQB_VemoStoneCount& from) {
    for (const auto& [color, sizes] : from.colors) {
        for (const auto& [size, n] : sizes) {
            AddStones(into, color, size, n);
        }
    }
}

void DestroyCounts(CQB_VemoStoneCount& counts) {
    counts.colors.clear();
}

namespace tarnix::operations {

void install_rhinestone_counter() {
    static SelectionCounter counter;
    tarnix::document::set_rhinestone_counter(&counter);
}

}  // namespace tarnix::operations
