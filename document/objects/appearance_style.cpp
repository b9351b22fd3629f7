// The appearance style record and the copies between it and an object.
#include "document/objects/appearance_style.h"

#include "document/fills/gradient.h"
#include "document/fills/image_cache.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/object.h"

CQB_VemoAppearanceStyle::CQB_VemoAppearanceStyle()
    : gradient(std::make_unique<CQB_VemoGradient>(false)) {
    Reset();
}

CQB_VemoAppearanceStyle::~CQB_VemoAppearanceStyle() {
    Release();
}

void CQB_VemoAppearanceStyle::Reset() {
    DeletePatternFill();
    pen.reset();
    panel_value_a = 0;
    panel_value_b = 2;
    panel_value_c = 0;
    fill_type = 1;
    fill_color = CQB_Color::Black();
    fill_alpha = 1.0;
    if (!gradient) {
        gradient = std::make_unique<CQB_VemoGradient>(false);
    }
    gradient->ClearStops();
    gradient->SetStop(0.0f, CQB_Color::Black(), 1.0f);
    gradient->SetStop(1.0f, CQB_Color::White(), 1.0f);
    stroke_type = 1;
    stroke_color = CQB_Color::Black();
    stroke_alpha = 1.0;
    stroke_width = 1.0;
    stroke_cap = 0;
    stroke_join = 0;
    stroke_miter = 10.0;
}

void CQB_VemoAppearanceStyle::Release() {
    DeletePatternFill();
    pen.reset();
    gradient.reset();
}

void CQB_VemoAppearanceStyle::ApplyFillTo(CQB_VemoObject& object) const {
    object.SetFillColor(fill_color);
    object.SetFillType(static_cast<std::uint32_t>(fill_type));
    object.SetFillAlpha(fill_alpha);
    if (fill_type == kFillPattern && pattern) {
        object.SetPatternObject(pattern.get());
    } else if (fill_type == kFillGradient && gradient) {
        const auto& b = object.GetBounds();
        const double box[4] = {b.x1, b.y1, b.x2, b.y2};
        object.SetGradient(gradient.get(), box);
    }
}

void CQB_VemoAppearanceStyle::ApplyStrokeTo(CQB_VemoObject& object) const {
    object.SetStrokeColor(stroke_color);
    object.SetStrokeType(static_cast<std::uint32_t>(stroke_type));
    object.SetStrokeAlpha(stroke_alpha);
    object.SetStrokeWidth(stroke_width);
    object.SetStrokeCap(static_cast<std::uint32_t>(stroke_cap));
    object.SetStrokeJoin(static_cast<std::uint32_t>(stroke_join));
    object.SetStrokeMiter(stroke_miter);
    if (stroke_type == kStrokePen && pen) {
        object.SetPen(pen.get());
    }
}

void CQB_VemoAppearanceStyle::StoreFillFrom(const CQB_VemoObject& object) {
    std::uint32_t type = 0;
    object.GetFillType(&type);
    fill_type = static_cast<std::int32_t>(type);
    object.GetFillColor(&fill_color);
    object.GetFillAlpha(&fill_alpha);
    if (fill_type == kFillPattern) {
        CQB_VemoPatternFill* own = nullptr;
        object.GetPatternFill(&own);
        SetPattern(own);
    } else if (fill_type == kFillGradient) {
        CQB_VemoGradient* own = nullptr;
        if (object.GetGradient(&own) != 2 && own != nullptr && gradient) {
            gradient->Assign(*own);
        }
    }
}

void CQB_VemoAppearanceStyle::StoreStrokeFrom(const CQB_VemoObject& object) {
    std::uint32_t value = 0;
    object.GetStrokeType(&value);
    stroke_type = static_cast<std::int32_t>(value);
    object.GetStrokeColor(&stroke_color);
    object.GetStrokeAlpha(&stroke_alpha);
    object.GetStrokeWidth(&stroke_width);
    object.GetStrokeCap(&value);
    stroke_cap = static_cast<std::int32_t>(value);
    object.GetStrokeJoin(&value);
    stroke_join = static_cast<std::int32_t>(value);
    object.GetStrokeMiter(&stroke_miter);
    if (stroke_type == kStrokePen) {
        CQB_VemoPen* own = nullptr;
        object.GetPen(&own);
        SetPen(own);
    }
}

void CQB_VemoAppearanceStyle::SetPattern(const CQB_VemoPatternFill* source) {
    // The copy is made before the old record goes: the source may be the record itself.
    std::unique_ptr<CQB_VemoPatternFill> copy;
    if (source != nullptr && !source->stored_path.IsEmpty() && source->stored_path.Exists()) {
        copy = std::make_unique<CQB_VemoPatternFill>();
        copy->Assign(*source);
    }
    DeletePatternFill();
    pattern = std::move(copy);
}

void CQB_VemoAppearanceStyle::DeletePatternFill() {
    pattern.reset();
}

void CQB_VemoAppearanceStyle::SetFillColor(const CQB_Color& color) {
    fill_color = color;
}

void CQB_VemoAppearanceStyle::SetStrokeColor(const CQB_Color& color) {
    stroke_color = color;
}

void CQB_VemoAppearanceStyle::SetPen(const CQB_VemoPen* source) {
    pen.reset();
    if (source != nullptr) {
        pen = std::make_unique<CQB_VemoPen>(*source);
    }
}

CQB_VemoAppearanceStyle& GetGlobalAppearanceStyle() {
    // Made on first use, so nothing depends on the order of static initialisation; its
    // destructor releases it at exit. The picture caches are made first so that they outlive
    // it: its pattern gives its picture back to them.
    static const bool caches_first = (GetImageCache(), GetPatternCache(), true);
    (void)caches_first;
    static CQB_VemoAppearanceStyle record;
    return record;
}

void CQB_VemoObject::ApplyAppearance(const CQB_VemoAppearanceStyle& style, std::uint32_t flags) {
    if (flags & 1) {
        SetFillColor(style.fill_color);
        SetFillType(static_cast<std::uint32_t>(style.fill_type));
        SetFillAlpha(style.fill_alpha);
    }
    if (flags & 2) {
        SetStrokeColor(style.stroke_color);
        SetStrokeType(static_cast<std::uint32_t>(style.stroke_type));
        SetStrokeAlpha(style.stroke_alpha);
        SetStrokeWidth(style.stroke_width);
        SetStrokeCap(static_cast<std::uint32_t>(style.stroke_cap));
        SetStrokeJoin(static_cast<std::uint32_t>(style.stroke_join));
        SetStrokeMiter(style.stroke_miter);
    }
}

void CQB_VemoObject::StoreAppearance(CQB_VemoAppearanceStyle& style, std::uint32_t flags) const {
    if (flags & 1) {
        style.StoreFillFrom(*this);
    }
    if (flags & 2) {
        style.StoreStrokeFrom(*this);
    }
}
