// Design object identity, the shared counters, copying, clearing and lookup by id.
#include "document/objects/object.h"

#include <algorithm>

#include "core/draw/draw_context.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/child_batch.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"

std::uint32_t g_next_object_id = 1;
std::uint32_t g_change_counter = 0;
double g_default_shadow_size = 0.05;
std::uint8_t g_default_keep_aspect_ratio = 0;

void SetDefaultShadowSize(double size) {
    g_default_shadow_size = size;
}

namespace {

CQB_Color default_grey() {
    CQB_Color grey;
    grey.red = grey.green = grey.blue = 136.0 / 255.0;
    return grey;
}

// The stroke's alpha, cap, join and miter, read from one object and set on another through the
// caller's holders: a getter that answers nothing (an empty container) passes the last value on.
void pass_stroke_finish(const CQB_VemoObject& from, CQB_VemoObject& to, double& value,
                        std::uint32_t& code) {
    from.GetStrokeAlpha(&value);
    to.SetStrokeAlpha(value);
    from.GetStrokeCap(&code);
    to.SetStrokeCap(code);
    from.GetStrokeJoin(&code);
    to.SetStrokeJoin(code);
    from.GetStrokeMiter(&value);
    to.SetStrokeMiter(value);
}

}  // namespace

CQB_VemoObject::CQB_VemoObject()
    : fill_color(default_grey()),
      stroke_color(default_grey()),
      keep_aspect_ratio(g_default_keep_aspect_ratio),
      shadow_size(g_default_shadow_size),
      id(g_next_object_id++) {
    path_list.owner = &path_owner;
}

CQB_VemoObject::~CQB_VemoObject() {
    tarnix::document::ForgetDeferredBounds(*this);
    CQB_VemoObject::ClearContents();
    kind = kKindObject;
    tool_data.reset();
    thumbnail.reset();
    // The job map owns the per-job substitutes.
    for (auto& entry : job_map) {
        std::unique_ptr<CQB_VemoObject> substitute(entry.second);
    }
    job_map.clear();
    // Children go before the rest of this object so that none of them sees a half-gone parent.
    while (!children.empty()) {
        std::unique_ptr<CQB_VemoObject> child = std::move(children.back());
        children.pop_back();
        child->parent = nullptr;
    }
}

void CQB_VemoObject::SetIdFromFile(std::uint32_t file_id) {
    id = file_id;
    if (file_id >= g_next_object_id && file_id != UINT32_MAX) {
        g_next_object_id = file_id + 1;
    }
}

bool CQB_VemoObject::IsContainerKind(std::uint32_t code) {
    return code == kKindGroup || code == kKindLayer || code == kKindReserved19 ||
           code == kKindReserved23 || code == kKindReserved24;
}

void CQB_VemoObject::SetDraggingDeep(std::int32_t value) {
    dragging = value;
    for (const auto& child : children) {
        child->SetDraggingDeep(value);
    }
}

void CQB_VemoObject::MarkModified() {
    for (CQB_VemoObject* object = this; object != nullptr; object = object->parent) {
        ++g_change_counter;
        object->thumbnail_stale = 1;
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObject::NewInstance() const {
    return std::make_unique<CQB_VemoObject>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObject::Duplicate(std::uint32_t copy_flags,
                                                          std::uint32_t attribute_flags) const {
    std::unique_ptr<CQB_VemoObject> copy = NewInstance();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    if (copy_flags & kCopyGeometry) {
        copy->path_list.AppendCopiesFrom(&path_list, 0);
        copy->transform = transform;
        copy->bounds = bounds;
        copy->node_bounds = node_bounds;
    }
    CopyAttributesTo(copy.get(), attribute_flags);
    return copy;
}

void CQB_VemoObject::CopyAttributesTo(CQB_VemoObject* target, std::uint32_t flags) const {
    if (target == nullptr || target == this) {
        return;
    }
    target->file_path.Assign(file_path);
    const bool leaf = children.empty();
    const CQB_VemoObject* first_child = leaf ? nullptr : children.front().get();
    // A container's dash, derived settings and pattern are those of its first child.
    const CQB_VemoObject* detail = leaf ? this : first_child;

    if (flags & kAttrFill) {
        std::uint32_t type = 0;
        GetFillType(&type);
        target->SetFillType(type);
        CQB_Color color;
        GetFillColor(&color);
        target->SetFillColor(color);
        CQB_VemoGradient* own_gradient = nullptr;
        GetGradient(&own_gradient);
        target->SetGradient(own_gradient, nullptr);
        double alpha = 1.0;
        GetFillAlpha(&alpha);
        target->SetFillAlpha(alpha);
    }
    if (flags & kAttrStroke) {
        std::uint32_t type = 0;
        GetStrokeType(&type);
        target->SetStrokeType(type);
        CQB_Color color;
        GetStrokeColor(&color);
        target->SetStrokeColor(color);
        CQB_VemoPen* own_pen = nullptr;
        GetPen(&own_pen);
        target->SetPen(type == kStrokePen ? own_pen : nullptr);
        double value = 0;
        GetStrokeWidth(&value);
        target->SetStrokeWidth(value);
        std::uint32_t code = 0;
        pass_stroke_finish(*this, *target, value, code);
    }
    if (flags & kAttrNames) {
        target->library.Assign(library);
        target->name.Assign(name);
    }
    if (flags & kAttrState) {
        target->SetVisible(visible != 0);
        target->SetLocked(locked != 0);
        target->SetLayerColor(layer_color);
        if (!leaf) {
            target->expanded = target->kind == kKindText ? 0 : expanded;
        }
    }
    if (leaf && (flags & kAttrShadow)) {
        target->SetShadowSize(shadow_size);
        target->SetShadowType(shadow_type, true);
    }
    if (leaf && (flags & kAttrStyle)) {
        target->SetStyle(style, true);
    }
    target->SetWeld(weld != 0);
    std::uint32_t cut_type = 0;
    GetCutDrawType(&cut_type);
    target->SetCutDrawType(cut_type);
    std::uint32_t clip_mode = 0;
    GetClipMode(&clip_mode);
    target->SetClipMode(clip_mode);
    if (leaf) {
        target->SetFillRule(fill_rule);
        target->SetCompositeMode(composite_mode);
    }
    target->SetTool(static_cast<std::int32_t>(tool));
    if (flags & kAttrRhinestone) {
        target->SetRhinestoneSettings(detail->rhinestone_settings.get());
    }
    if (flags & kAttrLattice) {
        target->SetLatticeSettings(detail->lattice_settings.get());
    }
    if (flags & kAttrLineFill) {
        target->SetLineFillSettings(detail->line_fill_settings.get());
    }
    if (flags & kAttrPierce) {
        target->SetPierceSize(detail->pierce_size ? &*detail->pierce_size : nullptr);
    }
    if (leaf && (flags & kAttrMaterialPreset)) {
        target->SetMaterialPreset(material_preset.get());
    }
    if (flags & kAttrFill) {
        target->SetPatternObject(detail->pattern_object ? &detail->pattern_object->fill : nullptr);
    }
    if (flags & kAttrStroke) {
        target->SetDash(detail->dash_style);
    }
    target->copy_tag = copy_tag;
}

void CQB_VemoObject::CopyStyleTo(CQB_VemoObject* target) const {
    if (target == nullptr || target == this) {
        return;
    }
    const bool leaf = children.empty();
    std::uint32_t code = 0;
    CQB_Color color;
    double value = 0;
    GetFillType(&code);
    target->SetFillType(code);
    GetFillColor(&color);
    target->SetFillColor(color);
    CQB_VemoGradient* own_gradient = nullptr;
    GetGradient(&own_gradient);
    target->SetGradient(own_gradient, nullptr);
    if (!leaf) {
        GetFillAlpha(&value);
        target->SetFillAlpha(value);
    }
    GetStrokeType(&code);
    target->SetStrokeType(code);
    GetStrokeColor(&color);
    target->SetStrokeColor(color);
    GetStrokeWidth(&value);
    target->SetStrokeWidth(value);
    if (!leaf) {
        pass_stroke_finish(*this, *target, value, code);
    }
    CQB_VemoPen* own_pen = nullptr;
    GetPen(&own_pen);
    target->SetPen(own_pen);
    GetCutDrawType(&code);
    target->SetCutDrawType(code);
    const CQB_VemoObject* detail = leaf ? this : children.front().get();
    target->SetDash(detail->dash_style);
    if (detail->pattern_object) {
        target->SetPatternObject(&detail->pattern_object->fill);
    }
}

void CQB_VemoObject::ClearContentsIf(bool do_it) {
    if (do_it) {
        ClearContents();
    }
}

void CQB_VemoObject::ClearContents() {
    path_list.Clear();
    material_preset.reset();
    style_outline.reset();
    path_object.reset();
    rhinestone_object.reset();
    rhinestone_settings.reset();
    lattice_object.reset();
    lattice_settings.reset();
    line_fill_object.reset();
    line_fill_settings.reset();
    pierce_object.reset();
    pierce_size.reset();
    pattern_object.reset();
    pen.reset();
    gradient.reset();
    holes_marked = 0;
    selected = 0;
    transform = CQB_Matrix3x3{};
}

void CQB_VemoObject::ClearPaths() {
    path_list.Clear();
    bounds = Box{};
    node_bounds = Box{};
    style_outline.reset();
    holes_marked = 0;
}

CQB_VemoObject* CQB_VemoObject::FindObjectById(CQB_VemoObject* start, std::uint32_t wanted) {
    if (start == nullptr) {
        return nullptr;
    }
    for (const auto& child : start->children) {
        if (child->id == wanted) {
            return child.get();
        }
        if (CQB_VemoObject* found = FindObjectById(child.get(), wanted)) {
            return found;
        }
    }
    return nullptr;
}

void CQB_VemoObject::UpdateNameFromContent() {}

void CQB_VemoObject::SetAuxValue(std::int32_t value) {
    aux_value = value;
}

int CQB_VemoObject::GetAuxMode(std::int32_t* out) const {
    *out = aux_mode;
    return 0;
}

void CQB_VemoObject::SetRotationCenter(double x, double y) {
    rotation_center = {x, y};
}

int CQB_VemoObject::GetRotationCenter(double* x, double* y) {
    UpdateRotationCenter();
    *x = rotation_center.x;
    *y = rotation_center.y;
    return 0;
}

void CQB_VemoObject::UpdateRotationCenter() {}

void CQB_VemoObject::ResetGlyphSizeFactor() {
    glyph_size_factor = 1.0;
}

void CQB_VemoObject::SetGlyphLayoutA(double value) {
    glyph_factors[2] = value;
}

void CQB_VemoObject::SetGlyphLayoutB(double value) {
    glyph_factors[3] = value;
}

void CQB_VemoObject::CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to) {
    to = from;
}

const std::array<double, 4>& CQB_VemoObject::GetTransformedExtent() const {
    return transformed_extent;
}

void CQB_VemoObject::ComputeTransformedExtent(const CQB_Matrix3x3&) {}

CQB_VemoObject* CQB_VemoObject::GetClipChild() const {
    return nullptr;
}

bool CQB_VemoObject::IsContainer() const {
    return false;
}

namespace {

void merge_ids(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& from) {
    into.insert(into.end(), from.begin(), from.end());
    std::sort(into.begin(), into.end());
    into.erase(std::unique(into.begin(), into.end()), into.end());
}

}  // namespace

void CQB_VemoObject::MergeZList(const CQB_VemoObject& other) {
    merge_ids(z_list, other.z_list);
}

void CQB_VemoObject::MergeZ2List(const CQB_VemoObject& other) {
    merge_ids(z2_list, other.z2_list);
}

bool CQB_VemoObject::CanBreakApart() const {
    return kind != kKindRhinestone && kind != kKindImage && kind != kKindPierce;
}

bool CQB_VemoObject::HasEditableNodes() const {
    return true;
}

bool CQB_VemoObject::IsPrintCutGroup() const {
    return false;
}

void CQB_VemoObject::SetPrintCutGroup(bool) {}

int CQB_VemoObject::GetTextOption(bool* out) const {
    *out = false;
    return 0;
}

void CQB_VemoObject::SetTextOption(bool) {}

// Target size settings: plain values.

void* CQB_VemoObject::GetSizeLink(std::uint8_t* flag_a_out) const {
    if (flag_a_out != nullptr) {
        *flag_a_out = size_flag_a;
    }
    return size_link;
}

int CQB_VemoObject::GetSizeLinkValue(void** out) const {
    *out = size_link;
    return 0;
}

bool CQB_VemoObject::CheckSubtree() const {
    return true;
}

int CQB_VemoObject::GetSizeFlagA(std::uint8_t* out) const {
    *out = size_flag_a;
    return 0;
}

void CQB_VemoObject::SetSizeFlagA(std::uint8_t value) {
    size_flag_a = value;
}

int CQB_VemoObject::GetSizeFlagB(std::uint8_t* out) const {
    *out = size_flag_b;
    return 0;
}

void CQB_VemoObject::SetSizeFlagB(std::uint8_t value) {
    size_flag_b = value;
}

int CQB_VemoObject::GetWidthMode(std::int32_t* out) const {
    *out = width_mode;
    return 0;
}

bool CQB_VemoObject::SetWidthMode(std::int32_t mode) {
    width_mode = mode;
    if (mode == 1) {
        SetTargetWidth((bounds.x2 - bounds.x1) / kInternalUnitsPerInch);
    }
    return true;
}

int CQB_VemoObject::GetTargetWidth(double* out) const {
    *out = target_width;
    return 0;
}

bool CQB_VemoObject::SetTargetWidth(double width) {
    if (!(width > 0)) {
        return false;
    }
    target_width = width;
    return true;
}

int CQB_VemoObject::GetHeightMode(std::int32_t* out) const {
    *out = height_mode;
    return 0;
}

bool CQB_VemoObject::SetHeightMode(std::int32_t mode) {
    height_mode = mode;
    if (mode == 1) {
        SetTargetHeight((bounds.y2 - bounds.y1) / kInternalUnitsPerInch);
    }
    return true;
}

int CQB_VemoObject::GetTargetHeight(double* out) const {
    *out = target_height;
    return 0;
}

bool CQB_VemoObject::SetTargetHeight(double height) {
    if (!(height > 0)) {
        return false;
    }
    target_height = height;
    return true;
}

// Derived objects' settings: each setter builds (or drops) its derived object.

const CQB_VemoLineStyle* CQB_VemoObject::GetDashStyle() const {
    return dash_style;
}

void CQB_VemoObject::SetDash(const CQB_VemoLineStyle* new_style) {
    dash_style = new_style;
    // A dashed copy left behind by a cleared style would still be cut dashed.
    if (new_style == nullptr) {
        dash_object.reset();
    }
}

void CQB_VemoObject::SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* settings) {
    tarnix::document::SetRhinestoneSettings(*this, settings, true);
}

const CQB_VemoRhinestoneSettings* CQB_VemoObject::GetRhinestoneSettings() const {
    return rhinestone_settings.get();
}

void CQB_VemoObject::SetLatticeSettings(const CQB_VemoLatticeSettings* settings) {
    tarnix::document::SetLatticeSettings(*this, settings, true);
}

const CQB_VemoLatticeSettings* CQB_VemoObject::GetLatticeSettings() const {
    return lattice_settings.get();
}

void CQB_VemoObject::SetLineFillSettings(const CQB_VemoLineFillSettings* settings) {
    tarnix::document::SetLineFillSettings(*this, settings, true, nullptr);
}

const CQB_VemoLineFillSettings* CQB_VemoObject::GetLineFillSettings() const {
    return line_fill_settings.get();
}

void CQB_VemoObject::SetPierceSize(const double* size) {
    tarnix::document::SetPierceSize(*this, size, true);
}

const double* CQB_VemoObject::GetPierceSize() const {
    return pierce_size ? &*pierce_size : nullptr;
}

bool CQB_VemoObject::SetPatternObject(const CQB_VemoPatternFill* pattern) {
    if (lattice_object) {
        lattice_object->SetPatternObject(pattern);
    }
    if (pattern == nullptr) {
        pattern_object.reset();
        return true;
    }
    // Built before the old one goes: the record may be the old object's own.
    auto fresh = std::make_unique<CQB_VemoObjectPattern>();
    fresh->SetPattern(*pattern, this);
    pattern_object = std::move(fresh);
    return true;
}

int CQB_VemoObject::GetPatternFill(CQB_VemoPatternFill** out) const {
    *out = pattern_object ? &pattern_object->fill : nullptr;
    return pattern_object ? 0 : 1;
}

CQB_VemoObjectPattern* CQB_VemoObject::GetPatternObject() const {
    return pattern_object.get();
}

bool CQB_VemoObject::ReloadFromLocatedFile(const CQB_FilePath& located) {
    if (!pattern_object) {
        return false;
    }
    CQB_VemoPatternFill record;
    record.Assign(pattern_object->fill);
    if (!record.SetSourceFile(located)) {
        return false;
    }
    SetPatternObject(&record);
    return true;
}

void CQB_VemoObject::StoreRhinestoneAndLattice(CQB_VemoObject* target) const {
    if (target == nullptr) {
        return;
    }
    const CQB_VemoObject* detail = children.empty() ? this : children.front().get();
    // Stored only: the target builds nothing from them.
    const auto* rhinestone = detail->rhinestone_settings.get();
    target->rhinestone_settings =
        rhinestone ? std::make_unique<CQB_VemoRhinestoneSettings>(*rhinestone) : nullptr;
    const auto* lattice = detail->lattice_settings.get();
    target->lattice_settings =
        lattice ? std::make_unique<CQB_VemoLatticeSettings>(*lattice) : nullptr;
}

void CQB_VemoObject::StoreToolAndPreset(CQB_VemoObject* target) const {
    if (target == nullptr) {
        return;
    }
    const CQB_VemoObject* detail = children.empty() ? this : children.front().get();
    target->SetTool(static_cast<std::int32_t>(detail->tool));
    target->SetMaterialPreset(detail->material_preset.get());
}

double CQB_VemoObject::GetShadowDistance() const {
    return shadow_size * kInternalUnitsPerInch;
}
