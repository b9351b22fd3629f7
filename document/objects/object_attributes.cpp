// Appearance and cut attributes of a design object: the getters, and setters that count changes.
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/cut_records.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"

// Fill.

int CQB_VemoObject::GetFillType(std::uint32_t* out) const {
    *out = fill_type;
    return 0;
}

void CQB_VemoObject::SetFillType(std::uint32_t type) {
    if (type == kFillMixed) {
        return;
    }
    bool marked = false;
    if (type != fill_type) {
        MarkModified();
        marked = true;
        fill_type = type;
        if (lattice_object) {
            lattice_object->SetFillType(type);
        }
        if (line_fill_object) {
            line_fill_object->SetFillType(type);
        }
    }
    if (type == kFillNone && (gradient || pattern_object)) {
        // Dropping a gradient or pattern is a change of its own: counted, so it can be undone.
        if (!marked) {
            MarkModified();
        }
        gradient.reset();
        pattern_object.reset();
    }
}

int CQB_VemoObject::GetFillColor(CQB_Color* out) const {
    *out = fill_color;
    return 0;
}

void CQB_VemoObject::SetFillColor(const CQB_Color& color) {
    if (color.IsEqual(fill_color)) {
        return;
    }
    MarkModified();
    fill_color = color;
    if (lattice_object) {
        lattice_object->SetFillColor(color);
    }
}

int CQB_VemoObject::GetFillAlpha(double* out) const {
    *out = fill_alpha;
    return 0;
}

bool CQB_VemoObject::SetFillAlpha(double alpha) {
    // NaN counts as negative: it would never compare equal and would reach the renderer.
    const bool valid = alpha >= 0;
    const double value = valid ? alpha : 0.0;
    if (value != fill_alpha) {
        MarkModified();
        fill_alpha = value;
    }
    return valid;
}

int CQB_VemoObject::GetGradient(CQB_VemoGradient** out) const {
    *out = gradient.get();
    return 0;
}

bool CQB_VemoObject::SetGradient(const CQB_VemoGradient* source, const double* box) {
    if (source == nullptr) {
        if (gradient) {
            MarkModified();
            gradient.reset();
        }
        return false;
    }
    if (!gradient) {
        gradient = std::make_unique<CQB_VemoGradient>(false);
    }
    gradient->Assign(*source);
    if (box != nullptr) {
        gradient->FitToBounds(box[0], box[1], box[2], box[3]);
    }
    MarkModified();
    return true;
}

void CQB_VemoObject::SetGradientAxis(double x1, double y1, double x2, double y2) {
    if (gradient) {
        gradient->SetAxis(x1, y1, x2, y2);
    }
}

// Stroke.

int CQB_VemoObject::GetStrokeType(std::uint32_t* out) const {
    *out = stroke_type;
    return 0;
}

void CQB_VemoObject::SetStrokeType(std::uint32_t type) {
    if (type == kStrokeMixed || type == stroke_type) {
        return;
    }
    MarkModified();
    stroke_type = type;
    for (CQB_VemoObject* derived :
         {lattice_object.get(), rhinestone_object.get(), line_fill_object.get()}) {
        if (derived != nullptr) {
            derived->SetStrokeType(type);
        }
    }
    if (type == kStrokePen) {
        SetPen(tarnix::document::find_closest_pen(stroke_color));
    }
}

int CQB_VemoObject::GetStrokeColor(CQB_Color* out) const {
    *out = (stroke_type == kStrokePen && pen) ? pen->color : stroke_color;
    return 0;
}

void CQB_VemoObject::SetStrokeColor(const CQB_Color& color) {
    if (color.IsEqual(stroke_color)) {
        return;
    }
    MarkModified();
    stroke_color = color;
    for (CQB_VemoObject* derived :
         {lattice_object.get(), rhinestone_object.get(), line_fill_object.get()}) {
        if (derived != nullptr) {
            derived->SetStrokeColor(color);
        }
    }
}

int CQB_VemoObject::GetPen(CQB_VemoPen** out) const {
    *out = pen.get();
    return 0;
}

void CQB_VemoObject::SetPen(const CQB_VemoPen* source) {
    if (source == nullptr) {
        if (pen) {
            MarkModified();
            pen.reset();
        }
        return;
    }
    if (pen.get() != source) {
        if (!pen || pen->pen_id != source->pen_id) {
            MarkModified();
        }
        if (!pen) {
            pen = std::make_unique<CQB_VemoPen>(*source);
        } else {
            *pen = *source;
        }
    }
    stroke_color = pen->color;
    for (CQB_VemoObject* derived :
         {lattice_object.get(), rhinestone_object.get(), line_fill_object.get()}) {
        if (derived != nullptr) {
            derived->SetPen(source);
        }
    }
}

int CQB_VemoObject::GetStrokeWidth(double* out) const {
    *out = stroke_width;
    return 0;
}

bool CQB_VemoObject::SetStrokeWidth(double width) {
    if (!(width > 0)) {
        return false;
    }
    if (width == stroke_width) {
        return true;
    }
    stroke_width = width;
    if (line_fill_object) {
        line_fill_object->SetStrokeWidth(width);
    }
    MarkModified();
    return true;
}

void CQB_VemoObject::MultiplyStrokeWidth(double factor) {
    const double width = stroke_width * factor;
    if (!(width > 0)) {
        return;
    }
    if (width != stroke_width) {
        stroke_width = width;
        if (line_fill_object) {
            line_fill_object->SetStrokeWidth(width);
        }
        MarkModified();
    }
    for (const auto& child : children) {
        child->MultiplyStrokeWidth(factor);
    }
}

int CQB_VemoObject::GetStrokeAlpha(double* out) const {
    *out = stroke_alpha;
    return 0;
}

bool CQB_VemoObject::SetStrokeAlpha(double alpha) {
    // NaN counts as negative: it would never compare equal and would reach the renderer.
    const bool valid = alpha >= 0;
    const double value = valid ? alpha : 0.0;
    if (value != stroke_alpha) {
        MarkModified();
        stroke_alpha = value;
    }
    if (line_fill_object) {
        line_fill_object->SetStrokeAlpha(value);
    }
    return valid;
}

int CQB_VemoObject::GetStrokeCap(std::uint32_t* out) const {
    *out = stroke_cap;
    return 0;
}

void CQB_VemoObject::SetStrokeCap(std::uint32_t cap) {
    if (cap != stroke_cap) {
        MarkModified();
        stroke_cap = cap;
    }
}

int CQB_VemoObject::GetStrokeJoin(std::uint32_t* out) const {
    *out = stroke_join;
    return 0;
}

void CQB_VemoObject::SetStrokeJoin(std::uint32_t join) {
    if (join != stroke_join) {
        MarkModified();
        stroke_join = join;
    }
}

int CQB_VemoObject::GetStrokeMiter(double* out) const {
    *out = stroke_miter;
    return 0;
}

bool CQB_VemoObject::SetStrokeMiter(double miter) {
    if (miter < 0) {
        return false;
    }
    if (miter != stroke_miter) {
        MarkModified();
        stroke_miter = miter;
    }
    return true;
}

void CQB_VemoObject::SwapFillAndStroke() {
    const CQB_Color old_fill = fill_color;
    const CQB_Color old_stroke = stroke_color;
    const std::uint32_t old_stroke_type = stroke_type;
    if (fill_type == kFillNone) {
        SetStrokeType(kStrokeNone);
    } else {
        SetStrokeType(kStrokeColor);
        SetStrokeColor(old_fill);
    }
    if (old_stroke_type == kStrokeNone) {
        SetFillType(kFillNone);
    } else {
        SetFillType(kFillColor);
        SetFillColor(old_stroke);
    }
}

// Cut attributes.

int CQB_VemoObject::GetCutDrawType(std::uint32_t* out) const {
    *out = cutdraw_type;
    return 0;
}

void CQB_VemoObject::SetCutDrawType(std::uint32_t type) {
    if (type == kCutDrawMixed) {
        return;
    }
    if (type != cutdraw_type) {
        cutdraw_type = type;
        ++g_change_counter;
    }
    for (CQB_VemoObject* derived :
         {rhinestone_object.get(), lattice_object.get(), line_fill_object.get()}) {
        if (derived != nullptr) {
            derived->SetCutDrawType(type);
        }
    }
}

void CQB_VemoObject::MakeCut() {
    if (cutdraw_type == kDraw) {
        SetCutDrawType(kCut);
    }
}

void CQB_VemoObject::MakeDraw() {
    if (cutdraw_type != kDraw) {
        SetCutDrawType(kDraw);
    }
}

int CQB_VemoObject::CopyMaterialPresetTo(tarnix::document::CutMaterialPreset& out) const {
    if (!material_preset) {
        out.ClearName();
        return 1;
    }
    out.CopyFrom(*material_preset);
    return 0;
}

tarnix::document::CutMaterialPreset* CQB_VemoObject::GetMaterialPreset() const {
    return material_preset.get();
}

bool CQB_VemoObject::SetMaterialPreset(const tarnix::document::CutMaterialPreset* preset) {
    if (preset == nullptr) {
        if (material_preset) {
            material_preset.reset();
            MarkModified();
        }
        return true;
    }
    const bool had_one = material_preset != nullptr;
    if (!had_one) {
        material_preset = preset->NewDefault();
    }
    if (!had_one || !material_preset->IsSameAs(*preset)) {
        MarkModified();
    }
    if (preset->GetKind() == tarnix::document::CutMaterialPreset::kKindCut) {
        MakeCut();
    } else if (preset->GetKind() == tarnix::document::CutMaterialPreset::kKindDraw) {
        MakeDraw();
    }
    material_preset->CopyFrom(*preset);
    return true;
}

void CQB_VemoObject::UpdateMaterialPreset(const void* context,
                                          const tarnix::document::CutMaterialPreset* preset) {
    for (const auto& child : children) {
        child->UpdateMaterialPreset(context, preset);
    }
    if (material_preset && context != nullptr && preset != nullptr &&
        material_preset->IsSameAs(*preset)) {
        material_preset->CopyFrom(*preset);
    }
}

void CQB_VemoObject::ClearToolData() {
    tool_data.reset();
    for (const auto& child : children) {
        child->ClearToolData();
    }
}

tarnix::document::CutToolData* CQB_VemoObject::GetToolData() const {
    return tool_data.get();
}

void CQB_VemoObject::SetToolData(std::unique_ptr<tarnix::document::CutToolData> data) {
    tool_data = std::move(data);
}

void CQB_VemoObject::SetLayerColor(const CQB_Color& color) {
    if (!color.IsEqual(layer_color)) {
        ++g_change_counter;
        layer_color = color;
    }
    if (kind == kKindLayer) {
        return;
    }
    for (const auto& child : children) {
        child->SetLayerColor(color);
    }
}

// Style and shadow.

int CQB_VemoObject::GetStyle(std::uint32_t* out) const {
    *out = style;
    return 0;
}

int CQB_VemoObject::GetShadowSize(double* out) const {
    *out = shadow_size;
    return 0;
}

int CQB_VemoObject::GetShadowMiterLimit(double* out) const {
    *out = shadow_miter;
    return 0;
}

int CQB_VemoObject::GetShadowType(std::uint32_t* out) const {
    *out = shadow_type;
    return 0;
}

int CQB_VemoObject::GetRotateType(std::uint32_t* out) const {
    *out = rotate_type;
    return 0;
}

void CQB_VemoObject::SetRotateType(std::uint32_t type) {
    if (type != kRotateMixed) {
        rotate_type = type;
    }
}

bool CQB_VemoObject::GetKeepAspectRatio() const {
    return keep_aspect_ratio != 0;
}

void CQB_VemoObject::SetKeepAspectRatio(bool keep) {
    keep_aspect_ratio = keep ? 1 : 0;
}

// Predicates: an object that guides a text on a path, or is hidden, is left out.

bool CQB_VemoObject::IsPrintable() const {
    return !path_object && visible && cutdraw_type != kPrintCutCut &&
           cutdraw_type != kColorLayerKeyCut;
}

bool CQB_VemoObject::HasVisibleStroke() const {
    return !path_object && visible && stroke_type != kStrokeNone;
}

bool CQB_VemoObject::HasVisibleFill() const {
    return !path_object && visible && fill_type != kFillNone;
}

// Selection, visibility, locking and the plain attributes.

bool CQB_VemoObject::IsSelected() const {
    return source_object != nullptr ? source_object->IsSelected() : selected != 0;
}

void CQB_VemoObject::SetSelected(bool selected_now, bool recurse) {
    selected = selected_now ? 1 : 0;
    for (CQB_VemoObject* derived :
         {dash_object.get(), lattice_object.get(), rhinestone_object.get()}) {
        if (derived != nullptr) {
            derived->SetSelected(selected_now, false);
        }
    }
    if (recurse) {
        for (const auto& child : children) {
            child->SetSelected(selected_now, true);
        }
    }
}

bool CQB_VemoObject::IsVisible() const {
    return visible != 0;
}

bool CQB_VemoObject::AreContainersVisible() const {
    for (const CQB_VemoObject* up = parent; up != nullptr; up = up->parent) {
        if (IsContainerKind(up->kind) && !up->visible) {
            return false;
        }
    }
    return true;
}

void CQB_VemoObject::SetVisible(bool visible_now) {
    if (visible_now != (visible != 0)) {
        if (visible_now && !AreContainersVisible()) {
            return;
        }
        ++g_change_counter;
        visible = visible_now ? 1 : 0;
    }
    for (const auto& child : children) {
        child->SetVisible(visible_now);
    }
}

void CQB_VemoObject::ToggleVisible() {
    if (!visible && !AreContainersVisible()) {
        return;
    }
    ++g_change_counter;
    visible = visible ? 0 : 1;
    for (const auto& child : children) {
        child->ToggleVisible();
    }
}

void CQB_VemoObject::SetLocked(bool locked_now) {
    if (locked_now != (locked != 0)) {
        ++g_change_counter;
        locked = locked_now ? 1 : 0;
    }
    for (const auto& child : children) {
        child->SetLocked(locked_now);
    }
}

void CQB_VemoObject::ToggleLocked() {
    ++g_change_counter;
    locked = locked ? 0 : 1;
    for (const auto& child : children) {
        child->ToggleLocked();
    }
}

int CQB_VemoObject::GetClipMode(std::uint32_t* out) const {
    *out = clip;
    return 0;
}

void CQB_VemoObject::SetClipMode(std::uint32_t mode) {
    if (mode != clip) {
        ++g_change_counter;
        clip = mode;
    }
}

int CQB_VemoObject::GetFillRule(std::int32_t* out) const {
    *out = fill_rule;
    return 0;
}

void CQB_VemoObject::SetFillRule(std::int32_t rule) {
    if (rule != fill_rule) {
        ++g_change_counter;
        fill_rule = rule;
    }
}

int CQB_VemoObject::GetCompositeMode(std::int32_t* out) const {
    *out = composite_mode;
    return 0;
}

void CQB_VemoObject::SetCompositeMode(std::int32_t mode) {
    if (mode != composite_mode) {
        ++g_change_counter;
        composite_mode = mode;
    }
}

int CQB_VemoObject::GetWeld(bool* out) const {
    *out = weld != 0;
    return 0;
}

void CQB_VemoObject::SetWeld(bool weld_now) {
    if (weld_now != (weld != 0)) {
        ++g_change_counter;
        weld = weld_now ? 1 : 0;
    }
}

int CQB_VemoObject::GetTool(std::uint32_t* out) const {
    *out = tool;
    return 0;
}

void CQB_VemoObject::SetTool(std::int32_t tool_number) {
    const std::uint32_t value = tool_number < 0 ? 0 : static_cast<std::uint32_t>(tool_number);
    if (value != tool) {
        ++g_change_counter;
        tool = value;
    }
}
