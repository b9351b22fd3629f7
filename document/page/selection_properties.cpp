// The selection's property queries, fan-out setters, select same and text settings.
#include "document/page/selection_properties.h"

#include <memory>

#include "core/text/color.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/containers.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/text/arched_text.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/text_undo_items.h"

namespace tarnix::document {

namespace {

RhinestoneCounter* g_rhinestone_counter = nullptr;

constexpr std::uint32_t kFillTypeMixed = 4;
constexpr std::uint32_t kStrokeTypeMixed = 3;
constexpr std::uint32_t kCutDrawMixed = 10;
constexpr std::uint32_t kStyleMixedValue = 4;
constexpr std::uint32_t kShadowMixed = 3;

// The first member's value against every later one; the first difference, or a getter that
// answers mixed, ends with 2 and the mixed value when there is one.
template <class T, class Get, class Same>
int common_value(const CQB_VemoSelectionList& selection, T* out, Get get, Same same,
                 const T* mixed_value) {
    if (selection.objects.empty()) {
        return 1;
    }
    auto mixed = [&] {
        if (mixed_value != nullptr) {
            *out = *mixed_value;
        }
        return 2;
    };
    if (get(*selection.objects.front(), out) == 2) {
        return mixed();
    }
    for (std::size_t i = 1; i < selection.objects.size(); ++i) {
        T value = *out;
        if (get(*selection.objects[i], &value) == 2 || !same(*out, value)) {
            return mixed();
        }
    }
    return 0;
}

template <class T>
bool equal(const T& a, const T& b) {
    return a == b;
}

bool equal_color(const CQB_Color& a, const CQB_Color& b) {
    return a.IsEqual(b);
}

// Pointer values: a later value where the first had none also makes the answer mixed, and
// becomes the result.
template <class T, class Get, class Differ>
int common_pointer(const CQB_VemoSelectionList& selection, T** out, Get get, Differ differ) {
    *out = nullptr;
    if (selection.objects.empty()) {
        return 1;
    }
    if (get(*selection.objects.front(), out) == 2) {
        return 2;
    }
    for (std::size_t i = 1; i < selection.objects.size(); ++i) {
        T* value = nullptr;
        const int code = get(*selection.objects[i], &value);
        if (*out == nullptr && value != nullptr) {
            *out = value;
            return 2;
        }
        if (code == 2) {
            return 2;
        }
        if (*out != nullptr && (value == nullptr || differ(**out, *value))) {
            return 2;
        }
    }
    return 0;
}

bool is_container(const CQB_VemoObject& object) {
    return CQB_VemoObject::IsContainerKind(object.kind);
}

bool selectable(const CQB_VemoObject& object) {
    return object.visible != 0 && object.locked == 0;
}

// Visits the page root's children: a chosen object is added whole, a container that is not
// chosen is searched through its children when `search` allows.
template <class Choose>
void select_same(CQB_VemoSelectionList& selection, CQB_VemoPage* page, bool clear, Choose choose,
                 bool containers_whole) {
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    if (clear) {
        page->selection.Clear();
    }
    auto visit = [&](auto& self, CQB_VemoObject& object) -> void {
        if (!selectable(object)) {
            return;
        }
        if (is_container(object)) {
            if (containers_whole && choose(object)) {
                selection.Add(&object, false, false);
                return;
            }
            for (const auto& child : object.children) {
                self(self, *child);
            }
            return;
        }
        if (choose(object)) {
            selection.Add(&object, false, false);
        }
    };
    for (const auto& child : page->GetRoot()->children) {
        visit(visit, *child);
    }
}

bool fill_color_is(const CQB_VemoObject& object, const CQB_Color& color) {
    std::uint32_t type = 0;
    CQB_Color own;
    return object.GetFillType(&type) == 0 && type == kFillColor && object.GetFillColor(&own) == 0 &&
           own.IsEqual(color);
}

bool stroke_color_is(const CQB_VemoObject& object, const CQB_Color& color) {
    std::uint32_t type = 0;
    CQB_Color own;
    return object.GetStrokeType(&type) == 0 && type == kStrokeColor &&
           object.GetStrokeColor(&own) == 0 && own.IsEqual(color);
}

void add_edit_text_item(CQB_VemoObjectGroupText* text, UndoAction* undo) {
    if (undo != nullptr) {
        undo->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_EditText>(text));
    }
}

// Every member's text in order, each given an edit-text item before `change` runs on it.
template <class Change>
void each_text(CQB_VemoSelectionList& selection, UndoAction* undo, Change change) {
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = TextOf(member)) {
            add_edit_text_item(text, undo);
            change(*text);
        }
    }
}

CQB_VemoObjectGroupTextArch* arched_text(CQB_VemoObject* object) {
    CQB_VemoObjectGroupText* text = AsText(object);
    if (text == nullptr || text->layoutKind != CQB_VemoObjectGroupText::kArch) {
        return nullptr;
    }
    return dynamic_cast<CQB_VemoObjectGroupTextArch*>(text);
}

// Hands each arched text of the selection to `change` after recording it for undo; the first
// text that refuses the value ends the walk with false.
template <class Change>
bool change_arched_texts(CQB_VemoSelectionList& selection, UndoAction* undo, Change change) {
    for (CQB_VemoObject* member : selection.objects) {
        CQB_VemoObjectGroupTextArch* arch = arched_text(member);
        if (arch == nullptr) {
            continue;
        }
        if (undo != nullptr) {
            undo->AppendItem(
                std::make_unique<CQB_UndoActionItem_Vemo_EditTextArchProperties>(arch));
        }
        if (!change(*arch)) {
            return false;
        }
    }
    return true;
}

void collect_texts_of(CQB_VemoObject* object, std::vector<CQB_VemoObjectGroupText*>& out,
                      std::uint32_t flags) {
    if (CQB_VemoObjectGroupText* text = AsText(object)) {
        const bool wanted =
            (text->layoutKind == CQB_VemoObjectGroupText::kPlain && (flags & kCollectStraight)) ||
            (text->layoutKind == CQB_VemoObjectGroupText::kVertical &&
             (flags & kCollectVertical)) ||
            (text->layoutKind == CQB_VemoObjectGroupText::kArch && (flags & kCollectArched));
        if (wanted) {
            out.push_back(text);
        }
        return;
    }
    if (CQB_VemoObjectGroupText* text = TextOfPathGroup(object)) {
        if (flags & kCollectOnPath) {
            out.push_back(text);
        }
        return;
    }
    for (const auto& child : object->children) {
        collect_texts_of(child.get(), out, flags);
    }
}

// Depth first through containers and objects with children; the first record found.
const CQB_VemoRhinestoneSettings* first_rhinestone_settings(const CQB_VemoObject& object) {
    if (!object.children.empty() || is_container(object)) {
        for (const auto& child : object.children) {
            if (const auto* found = first_rhinestone_settings(*child)) {
                return found;
            }
        }
        return nullptr;
    }
    return object.GetRhinestoneSettings();
}

const CQB_VemoObject* first_leaf(const CQB_VemoObject& object) {
    if (object.children.empty()) {
        return &object;
    }
    return first_leaf(*object.children.front());
}

}  // namespace

void set_rhinestone_counter(RhinestoneCounter* counter) {
    g_rhinestone_counter = counter;
}

RhinestoneCounter* rhinestone_counter() {
    return g_rhinestone_counter;
}

CQB_VemoObjectGroupText* TextOfPathGroup(CQB_VemoObject* object) {
    if (object == nullptr || object->kind == kKindText || object->children.size() != 2) {
        return nullptr;
    }
    for (const auto& child : object->children) {
        CQB_VemoObjectGroupText* text = AsText(child.get());
        if (text != nullptr && text->layoutKind == CQB_VemoObjectGroupText::kOnPath) {
            return text;
        }
    }
    return nullptr;
}

CQB_VemoObjectGroupText* TextOf(CQB_VemoObject* object) {
    if (CQB_VemoObjectGroupText* text = AsText(object)) {
        return text;
    }
    return TextOfPathGroup(object);
}

int CollectTexts(const CQB_VemoSelectionList& selection, std::vector<CQB_VemoObjectGroupText*>& out,
                 std::uint32_t flags) {
    out.clear();
    for (CQB_VemoObject* member : selection.objects) {
        collect_texts_of(member, out, flags);
    }
    return static_cast<int>(out.size());
}

void ClearTextSelectionFlags(const CQB_VemoSelectionList& selection) {
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = TextOf(member)) {
            text->selectionActive = 0;
        }
    }
}

int GetCommonFillType(CQB_VemoSelectionList& selection, std::uint32_t* type) {
    selection.mixedFlag = 0;
    const std::uint32_t mixed = kFillTypeMixed;
    return common_value(
        selection, type, [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetFillType(v); },
        equal<std::uint32_t>, &mixed);
}

int GetCommonFillColor(CQB_VemoSelectionList& selection, CQB_Color* color) {
    selection.mixedFlag = 0;
    return common_value(
        selection, color, [](const CQB_VemoObject& o, CQB_Color* v) { return o.GetFillColor(v); },
        equal_color, static_cast<const CQB_Color*>(nullptr));
}

int GetCommonFillAlpha(CQB_VemoSelectionList& selection, double* alpha) {
    selection.mixedFlag = 0;
    return common_value(
        selection, alpha, [](const CQB_VemoObject& o, double* v) { return o.GetFillAlpha(v); },
        equal<double>, static_cast<const double*>(nullptr));
}

int GetCommonGradient(CQB_VemoSelectionList& selection, CQB_VemoGradient** gradient) {
    return common_pointer(
        selection, gradient,
        [](const CQB_VemoObject& o, CQB_VemoGradient** v) { return o.GetGradient(v); },
        [](const CQB_VemoGradient& a, const CQB_VemoGradient& b) { return !a.Equals(b); });
}

int GetCommonPattern(CQB_VemoSelectionList& selection, CQB_VemoPatternFill** pattern) {
    *pattern = nullptr;
    if (selection.objects.empty()) {
        return 1;
    }
    selection.objects.front()->GetPatternFill(pattern);
    for (std::size_t i = 1; i < selection.objects.size(); ++i) {
        CQB_VemoPatternFill* value = nullptr;
        selection.objects[i]->GetPatternFill(&value);
        if (value == nullptr) {
            continue;
        }
        if (*pattern == nullptr) {
            *pattern = value;
            return 2;
        }
        if (value->Differs(**pattern)) {
            return 2;
        }
    }
    return 0;
}

int GetCommonStrokeType(CQB_VemoSelectionList& selection, std::uint32_t* type) {
    selection.mixedFlag = 0;
    const std::uint32_t mixed = kStrokeTypeMixed;
    return common_value(
        selection, type,
        [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetStrokeType(v); },
        equal<std::uint32_t>, &mixed);
}

int GetCommonStrokeColor(CQB_VemoSelectionList& selection, CQB_Color* color) {
    selection.mixedFlag = 0;
    return common_value(
        selection, color, [](const CQB_VemoObject& o, CQB_Color* v) { return o.GetStrokeColor(v); },
        equal_color, static_cast<const CQB_Color*>(nullptr));
}

int GetCommonStrokeAlpha(CQB_VemoSelectionList& selection, double* alpha) {
    selection.mixedFlag = 0;
    return common_value(
        selection, alpha, [](const CQB_VemoObject& o, double* v) { return o.GetStrokeAlpha(v); },
        equal<double>, static_cast<const double*>(nullptr));
}

int GetCommonStrokeWidth(CQB_VemoSelectionList& selection, double* width) {
    selection.mixedFlag = 0;
    return common_value(
        selection, width, [](const CQB_VemoObject& o, double* v) { return o.GetStrokeWidth(v); },
        equal<double>, static_cast<const double*>(nullptr));
}

int GetCommonPen(CQB_VemoSelectionList& selection, CQB_VemoPen** pen) {
    return common_pointer(
        selection, pen, [](const CQB_VemoObject& o, CQB_VemoPen** v) { return o.GetPen(v); },
        [](const CQB_VemoPen& a, const CQB_VemoPen& b) { return a.IsDifferent(b); });
}

int GetCommonCutDrawType(CQB_VemoSelectionList& selection, std::uint32_t* type) {
    const std::uint32_t mixed = kCutDrawMixed;
    return common_value(
        selection, type,
        [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetCutDrawType(v); },
        equal<std::uint32_t>, &mixed);
}

int GetCommonTool(CQB_VemoSelectionList& selection, std::uint32_t* tool) {
    return common_value(
        selection, tool, [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetTool(v); },
        equal<std::uint32_t>, static_cast<const std::uint32_t*>(nullptr));
}

int GetCommonStyle(CQB_VemoSelectionList& selection, std::uint32_t* style) {
    const std::uint32_t mixed = kStyleMixedValue;
    return common_value(
        selection, style, [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetStyle(v); },
        equal<std::uint32_t>, &mixed);
}

int GetCommonShadowType(CQB_VemoSelectionList& selection, std::uint32_t* type) {
    const std::uint32_t mixed = kShadowMixed;
    return common_value(
        selection, type,
        [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetShadowType(v); },
        equal<std::uint32_t>, &mixed);
}

int GetCommonShadowSize(CQB_VemoSelectionList& selection, double* size) {
    return common_value(
        selection, size, [](const CQB_VemoObject& o, double* v) { return o.GetShadowSize(v); },
        equal<double>, static_cast<const double*>(nullptr));
}

int GetCommonShadowMiterLimit(CQB_VemoSelectionList& selection, double* limit) {
    return common_value(
        selection, limit,
        [](const CQB_VemoObject& o, double* v) { return o.GetShadowMiterLimit(v); }, equal<double>,
        static_cast<const double*>(nullptr));
}

int GetCommonClipMode(CQB_VemoSelectionList& selection, std::uint32_t* mode) {
    for (const CQB_VemoObject* member : selection.objects) {
        if (member->kind != kKindGroup) {
            return 1;
        }
    }
    return common_value(
        selection, mode, [](const CQB_VemoObject& o, std::uint32_t* v) { return o.GetClipMode(v); },
        equal<std::uint32_t>, static_cast<const std::uint32_t*>(nullptr));
}

int GetCommonMaterialPreset(CQB_VemoSelectionList& selection, CutMaterialPreset& preset) {
    if (selection.objects.empty()) {
        return 1;
    }
    // A member without a preset stands as a default preset with an empty name.
    if (selection.objects.front()->CopyMaterialPresetTo(preset) == 2) {
        return 2;
    }
    for (std::size_t i = 1; i < selection.objects.size(); ++i) {
        std::unique_ptr<CutMaterialPreset> other = preset.NewDefault();
        if (selection.objects[i]->CopyMaterialPresetTo(*other) == 2 || !other->IsSameAs(preset)) {
            return 2;
        }
    }
    return 0;
}

const CQB_VemoLineStyle* GetCommonLineStyle(const CQB_VemoSelectionList& selection) {
    if (selection.objects.empty()) {
        return nullptr;
    }
    const CQB_VemoLineStyle* first = selection.objects.front()->GetDashStyle();
    for (std::size_t i = 1; i < selection.objects.size(); ++i) {
        if (selection.objects[i]->GetDashStyle() != first) {
            return nullptr;
        }
    }
    return first;
}

int GetCommonJustifyOptions(const CQB_VemoSelectionList& selection,
                            CQB_VemoTextJustifyOptions& options) {
    std::vector<CQB_VemoObjectGroupText*> texts;
    if (CollectTexts(selection, texts, kCollectStraight) == 0) {
        return 1;
    }
    options = texts.front()->justifyOptions;
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const CQB_VemoTextJustifyOptions& other = texts[i]->justifyOptions;
        if (other.adjustMode != options.adjustMode || other.widthMode != options.widthMode ||
            other.lastLineMode != options.lastLineMode ||
            other.customWidth != options.customWidth) {
            return 2;
        }
    }
    return 0;
}

void ApplyFillType(CQB_VemoSelectionList& selection, std::uint32_t type) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetFillType(type);
    }
}

void ApplyGradient(CQB_VemoSelectionList& selection, const CQB_VemoGradient* gradient) {
    // One placement over the whole selection, not one per object.
    CQB_VemoSelectionList::Box box;
    selection.GetBounds(&box, false);
    const double rect[4] = {box.x1, box.y1, box.x2, box.y2};
    for (CQB_VemoObject* member : selection.objects) {
        member->SetGradient(gradient, rect);
    }
}

void ApplyPattern(CQB_VemoSelectionList& selection, const CQB_VemoPatternFill* pattern) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetPatternObject(pattern);
    }
}

void SetGradientAxis(CQB_VemoSelectionList& selection, double x1, double y1, double x2, double y2) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetGradientAxis(x1, y1, x2, y2);
    }
}

void ApplyStrokeType(CQB_VemoSelectionList& selection, std::uint32_t type) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetStrokeType(type);
    }
}

void ApplyPen(CQB_VemoSelectionList& selection, const CQB_VemoPen* pen) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetPen(pen);
    }
}

void ApplyCutDrawType(CQB_VemoSelectionList& selection, std::uint32_t type) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetCutDrawType(type);
    }
}

void ApplyMaterialPreset(CQB_VemoSelectionList& selection, const CutMaterialPreset* preset) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetMaterialPreset(preset);
    }
}

void ApplyStyle(CQB_VemoSelectionList& selection, std::uint32_t style, bool rebuild) {
    if (style == kStyleShadow || style == kStyleShadowBlackout) {
        RefreshTopLevelObjects(selection, 2);
    }
    for (CQB_VemoObject* member : selection.objects) {
        member->SetStyle(style, rebuild);
    }
}

void ApplyShadowSize(CQB_VemoSelectionList& selection, double size) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetShadowSize(size);
    }
}

void ApplyShadowType(CQB_VemoSelectionList& selection, std::uint32_t type) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetShadowType(type, true);
    }
}

void RebuildDerivedObjects(CQB_VemoSelectionList& selection, std::uint32_t flag) {
    for (CQB_VemoObject* member : selection.objects) {
        tarnix::document::RebuildDerivedObjects(*member, flag);
    }
}

void ApplyLattice(CQB_VemoSelectionList& selection, const CQB_VemoLatticeSettings* settings) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetLatticeSettings(settings);
    }
}

void ApplyLineFill(CQB_VemoSelectionList& selection, const CQB_VemoLineFillSettings* settings) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetLineFillSettings(settings);
    }
}

void ApplyPierce(CQB_VemoSelectionList& selection, const double* size) {
    for (CQB_VemoObject* member : selection.objects) {
        member->SetPierceSize(size);
    }
}

void GetRhinestoneSettings(const CQB_VemoSelectionList& selection,
                           CQB_VemoRhinestoneSettings& settings) {
    for (const CQB_VemoObject* member : selection.objects) {
        if (const auto* found = first_rhinestone_settings(*member)) {
            settings = *found;
            return;
        }
    }
}

void GetLineFillSettings(const CQB_VemoSelectionList& selection,
                         CQB_VemoLineFillSettings& settings) {
    if (selection.objects.empty()) {
        return;
    }
    // Only the first leaf reached counts, whether or not it has settings.
    if (const auto* found = first_leaf(*selection.objects.front())->GetLineFillSettings()) {
        settings = *found;
    }
}

void GetLatticeSettings(const CQB_VemoSelectionList& selection, CQB_VemoLatticeSettings& settings) {
    if (selection.objects.empty()) {
        return;
    }
    if (const auto* found = selection.objects.front()->GetLatticeSettings()) {
        settings = *found;
    }
}

bool ApplyRhinestoneSettings(CQB_VemoSelectionList& selection,
                             const CQB_VemoRhinestoneSettings& settings, int* count) {
    RhinestoneCounter* counter = rhinestone_counter();
    if (counter != nullptr) {
        counter->Reset();
        for (CQB_VemoObject* member : selection.objects) {
            counter->Visit(member);
        }
    }
    const bool build = settings.stone != nullptr;
    for (CQB_VemoObject* member : selection.objects) {
        member->SetRhinestoneSettings(build ? &settings : nullptr);
    }
    if (count != nullptr) {
        int first = 0;
        int second = 0;
        if (counter != nullptr) {
            counter->Count(&first, &second);
        }
        *count = first + second;
    }
    return true;
}

void SelectSameFillColor(CQB_VemoSelectionList& selection, const CQB_Color& color,
                         CQB_VemoPage* page) {
    select_same(
        selection, page, selection.quiet == 0,
        [&](const CQB_VemoObject& o) { return fill_color_is(o, color); }, true);
}

void SelectSameNoFill(CQB_VemoSelectionList& selection, CQB_VemoPage* page) {
    select_same(
        selection, page, true,
        [](const CQB_VemoObject& o) {
            std::uint32_t type = 1;
            return o.GetFillType(&type) == 0 && type == kFillNone;
        },
        true);
}

void SelectSameGradient(CQB_VemoSelectionList& selection, const CQB_VemoGradient& gradient,
                        CQB_VemoPage* page) {
    select_same(
        selection, page, true,
        [&](const CQB_VemoObject& o) {
            std::uint32_t type = 0;
            CQB_VemoGradient* own = nullptr;
            return o.GetFillType(&type) == 0 && type == kFillGradient && o.GetGradient(&own) == 0 &&
                   own != nullptr && own->Equals(gradient);
        },
        false);
}

void SelectSamePattern(CQB_VemoSelectionList& selection, const CQB_VemoPatternFill& pattern,
                       CQB_VemoPage* page) {
    select_same(
        selection, page, true,
        [&](const CQB_VemoObject& o) {
            std::uint32_t type = 0;
            CQB_VemoPatternFill* own = nullptr;
            return o.GetFillType(&type) == 0 && type == kFillPattern &&
                   o.GetPatternFill(&own) == 0 && own != nullptr && own->Equals(pattern);
        },
        false);
}

void SelectSameNoStroke(CQB_VemoSelectionList& selection, CQB_VemoPage* page) {
    select_same(
        selection, page, true,
        [](const CQB_VemoObject& o) {
            std::uint32_t type = 1;
            return o.GetStrokeType(&type) == 0 && type == kStrokeNone;
        },
        true);
}

void SelectSameStrokeColor(CQB_VemoSelectionList& selection, const CQB_Color& color,
                           CQB_VemoPage* page) {
    select_same(
        selection, page, true, [&](const CQB_VemoObject& o) { return stroke_color_is(o, color); },
        true);
}

void SelectSamePen(CQB_VemoSelectionList& selection, const CQB_VemoPen& pen, CQB_VemoPage* page) {
    select_same(
        selection, page, true,
        [&](const CQB_VemoObject& o) {
            std::uint32_t type = 0;
            CQB_VemoPen* own = nullptr;
            return o.GetStrokeType(&type) == 0 && type == kStrokePen && o.GetPen(&own) == 0 &&
                   own != nullptr && own->IsEqual(pen);
        },
        false);
}

int ApplyFont(CQB_VemoSelectionList& selection, const CQB_VemoFont& font, CQB_VemoFontCache* cache,
              CQB_VemoFontCache* font_list, bool all, UndoAction* undo) {
    int visited = 0;
    each_text(selection, undo, [&](CQB_VemoObjectGroupText& text) {
        CQB_VemoFont copy;
        copy.Assign(font);
        if (font_list != nullptr) {
            font_list->RemoveObjectFont(&text);
        }
        text.SetFont(copy, cache, all);
        if (font_list != nullptr) {
            font_list->AddObjectFont(&text);
        }
        ++visited;
    });
    return visited;
}

void SetTextSizeMode(CQB_VemoSelectionList& selection, int mode, bool all, UndoAction* undo) {
    for (CQB_VemoObject* member : selection.objects) {
        CQB_VemoObjectGroupText* text = TextOf(member);
        if (text == nullptr) {
            continue;
        }
        // A plain text goes back to mode 0 before the item keeps it.
        if (AsText(member) != nullptr && mode != 0) {
            text->SetSizeMode(0, all);
        }
        add_edit_text_item(text, undo);
        text->SetSizeMode(mode, all);
    }
}

void SetTextFontSize(CQB_VemoSelectionList& selection, double size, bool all, UndoAction* undo) {
    each_text(selection, undo,
              [&](CQB_VemoObjectGroupText& t) { t.SetFontSize(size, all ? 1u : 0u, all); });
}

void SetTextWidthFactor(CQB_VemoSelectionList& selection, double factor, bool all,
                        UndoAction* undo) {
    each_text(selection, undo,
              [&](CQB_VemoObjectGroupText& t) { t.SetWidthFactor(factor, all ? 1u : 0u, all); });
}

void SetTextTracking(CQB_VemoSelectionList& selection, double factor, bool all, UndoAction* undo) {
    each_text(selection, undo, [&](CQB_VemoObjectGroupText& t) { t.SetTracking(factor, all); });
}

void SetTextBaselineOffset(CQB_VemoSelectionList& selection, double offset, bool all,
                           UndoAction* undo) {
    each_text(selection, undo,
              [&](CQB_VemoObjectGroupText& t) { t.SetBaselineOffset(offset, all); });
}

void SetTextRotation(CQB_VemoSelectionList& selection, double angle, bool all, UndoAction* undo) {
    each_text(selection, undo, [&](CQB_VemoObjectGroupText& t) { t.SetRotation(angle, all); });
}

void SetTextSkew(CQB_VemoSelectionList& selection, double angle, bool all, UndoAction* undo) {
    each_text(selection, undo, [&](CQB_VemoObjectGroupText& t) { t.SetSkew(angle, all); });
}

void SetTextRotateType(CQB_VemoSelectionList& selection, std::uint32_t type, bool all,
                       UndoAction* undo) {
    each_text(selection, undo, [&](CQB_VemoObjectGroupText& t) { t.SetRotateType(type, all); });
}

void SetTextLineSpacing(CQB_VemoSelectionList& selection, double spacing, UndoAction* undo) {
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = AsText(member)) {
            add_edit_text_item(text, undo);
            text->SetLineSpacing(spacing);
        }
    }
}

void SetTextJustification(CQB_VemoSelectionList& selection, int value, UndoAction* undo) {
    std::vector<CQB_VemoObjectGroupText*> texts;
    CollectTexts(selection, texts, kCollectStraight | kCollectArched);
    for (CQB_VemoObjectGroupText* text : texts) {
        if (text->GetJustification() == value) {
            continue;
        }
        add_edit_text_item(text, undo);
        text->SetJustification(value);
    }
}

void SetTextJustifyOptions(CQB_VemoSelectionList& selection,
                           const CQB_VemoTextJustifyOptions& options) {
    std::vector<CQB_VemoObjectGroupText*> texts;
    CollectTexts(selection, texts, kCollectStraight);
    for (CQB_VemoObjectGroupText* text : texts) {
        text->SetJustifyOptions(options);
    }
}

void CollectGlyphAttributes(const CQB_VemoSelectionList& selection,
                            CQB_VemoGlyphAttributes& attributes) {
    attributes.glyphs.clear();
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = TextOf(member)) {
            for (int i = 0; i < text->GetGlyphCount(); ++i) {
                attributes.AddGlyph(text->GlyphAt(i));
            }
        }
    }
    attributes.ComputeCommon();
}

double GetTextPathStartLength(const CQB_VemoSelectionList& selection) {
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = TextOfPathGroup(member)) {
            return text->GetStartLength();
        }
    }
    return 0.0;
}

bool SetTextPathStartLength(CQB_VemoSelectionList& selection, double length, UndoAction* undo) {
    for (CQB_VemoObject* member : selection.objects) {
        if (CQB_VemoObjectGroupText* text = TextOfPathGroup(member)) {
            add_edit_text_item(text, undo);
            return text->SetStartLength(length);
        }
    }
    return false;
}

bool SetArchKind(CQB_VemoSelectionList& selection, std::int32_t kind, UndoAction* undo) {
    return change_arched_texts(selection, undo, [kind](CQB_VemoObjectGroupTextArch& arch) {
        arch.SetArchKind(kind, true);
        return true;
    });
}

bool SetArchAngle(CQB_VemoSelectionList& selection, double angle, UndoAction* undo) {
    return change_arched_texts(selection, undo, [angle](CQB_VemoObjectGroupTextArch& arch) {
        return arch.SetArchAngle(angle, true);
    });
}

bool SetArchRadius(CQB_VemoSelectionList& selection, double radius, UndoAction* undo) {
    return change_arched_texts(selection, undo, [radius](CQB_VemoObjectGroupTextArch& arch) {
        return arch.SetArchRadius(radius, true);
    });
}

}  // namespace tarnix::document
