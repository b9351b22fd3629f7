// The Fill and stroke section's display: the selection's common fill and stroke, mixed values
// marked, and the global style when nothing counts as selected.
#include "ui/panels/properties/fill_stroke_section.h"

#include <charconv>
#include <cmath>

#include "core/draw/image.h"
#include "core/text/string_table.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "ui/controls/swatch_button.h"

namespace tarnix::ui {

namespace {

using namespace tarnix::document;

// The type names in the string table.
constexpr unsigned kStringNone = 743;
constexpr unsigned kStringColor = 727;
constexpr unsigned kStringPattern = 702;
constexpr unsigned kStringGradient = 664;
constexpr unsigned kStringPenColor = 701;

constexpr std::size_t kFillTypes = 4;
constexpr std::size_t kStrokeTypes = 3;

std::wstring text(unsigned id) {
    std::wstring out;
    tarnix::core::load_string(id, out);
    return out;
}

// Fixed decimals in the C locale.
std::wstring decimals(double value, int places) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                places);
    if (result.ec != std::errc()) {
        return std::wstring();
    }
    return std::wstring(buffer, result.ptr);
}

void check_one(std::array<bool, 3>& buttons, std::uint32_t value) {
    if (value > 2) {
        return;
    }
    buttons = {};
    buttons[value] = true;
}

// Every object answers and all answers agree.
template <class T, class Read>
bool common_value(const CQB_VemoSelectionList& selection, Read read, T* value) {
    bool first = true;
    for (CQB_VemoObject* object : selection.objects) {
        T v{};
        if (!object || read(*object, &v) != 0) {
            return false;
        }
        if (!first && v != *value) {
            return false;
        }
        *value = v;
        first = false;
    }
    return !first;
}

}  // namespace

void show_pen_swatch(CQB_VemoControlStrokeButton4& stroke, const CQB_VemoPen* pen, bool mixed) {
    if (pen) {
        stroke.SetPenColor(pen, mixed);
        return;
    }
    stroke.SetKind(2);
    stroke.SetMixed(mixed);
    stroke.ShowNone();
}

bool LoadPatternPicture(CQB_VemoPatternFill& pattern, CQB_Image& picture) {
    return pattern.StoreImageFile(pattern.thumbnail_path, picture, false);
}

int OpacityPercent(double opacity) {
    if (!std::isfinite(opacity)) {
        return 0;
    }
    return static_cast<int>(std::floor(opacity * 100 + 1e-9));
}

int CountSelectedObjects(const CQB_VemoSelectionList& selection) {
    int count = 0;
    for (CQB_VemoObject* object : selection.objects) {
        if (!object) {
            continue;
        }
        count += object->GetKind() == kKindLayer ? object->CountLeafObjects(nullptr) : 1;
    }
    return count;
}

FillStrokeDisplay::FillStrokeDisplay(CQB_VemoControlFillButton4& fill,
                                     CQB_VemoControlStrokeButton4& stroke)
    : fill_(fill), stroke_(stroke) {}

void FillStrokeDisplay::InitLists() {
    shown_.fill_types = {text(kStringNone), text(kStringColor), text(kStringPattern),
                         text(kStringGradient)};
    shown_.stroke_types = {text(kStringNone), text(kStringColor), text(kStringPenColor)};
}

void FillStrokeDisplay::ShowFillMixed(bool mixed) {
    if (mixed && shown_.fill_types.size() <= kFillTypes) {
        shown_.fill_types.push_back(kMixedTypeMarker);
    } else if (!mixed && shown_.fill_types.size() > kFillTypes) {
        shown_.fill_types.pop_back();
    }
}

void FillStrokeDisplay::ShowStrokeMixed(bool mixed) {
    if (mixed && shown_.stroke_types.size() <= kStrokeTypes) {
        shown_.stroke_types.push_back(kMixedTypeMarker);
    } else if (!mixed && shown_.stroke_types.size() > kStrokeTypes) {
        shown_.stroke_types.pop_back();
    }
}

void FillStrokeDisplay::Refresh(CQB_VemoPage* page, const CQB_VemoLineStyleSet* styles) {
    shown_.line_style_count = styles ? static_cast<int>(styles->styles.size()) : 0;
    shown_.line_style = 0;
    if (page && CountSelectedObjects(page->selection) > 0) {
        if (const CQB_VemoLineStyle* common = GetCommonLineStyle(page->selection); common && styles) {
            for (std::size_t i = 0; i < styles->styles.size(); ++i) {
                if (styles->styles[i].get() == common) {
                    shown_.line_style = static_cast<int>(i);
                    break;
                }
            }
        }
        ReadFill(page->selection);
        ReadStroke(page->selection);
        shown_.line_style_enabled = true;
        return;
    }
    ShowGlobalStyle();
}

void FillStrokeDisplay::show_fill_swatch_of_style(const CQB_VemoAppearanceStyle& style) {
    switch (style.fill_type) {
    case 0:
        fill_.SetKind(0);
        fill_.SetMixed(false);
        fill_.ShowNone();
        break;
    case 1:
        fill_.SetColor(style.fill_color, false);
        break;
    case 2: {
        CQB_Image picture;
        if (style.pattern && LoadPatternPicture(*style.pattern, picture)) {
            fill_.SetKind(2);
            fill_.SetMixed(false);
            fill_.SetPattern(picture);
        } else {
            fill_.SetColor(style.fill_color, false);
        }
        break;
    }
    default:
        // A gradient keeps the picture shown before.
        break;
    }
}

void FillStrokeDisplay::ShowGlobalStyle() {
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    ShowFillMixed(false);
    ShowStrokeMixed(false);
    shown_.fill_type = style.fill_type;
    show_fill_swatch_of_style(style);
    shown_.fill_swatch_enabled = true;

    shown_.stroke_type = style.stroke_type;
    switch (style.stroke_type) {
    case 0:
        stroke_.SetKind(0);
        stroke_.SetMixed(false);
        stroke_.ShowNone();
        break;
    case 1:
        stroke_.SetKind(1);
        stroke_.SetColorValue(style.stroke_color);
        stroke_.SetMixed(false);
        stroke_.ShowColor();
        break;
    case 2:
        show_pen_swatch(stroke_, style.pen.get(), false);
        break;
    default:
        break;
    }
    shown_.stroke_swatch_enabled = true;

    check_one(shown_.caps, static_cast<std::uint32_t>(style.stroke_cap));
    if (style.stroke_join >= 0 && style.stroke_join <= 2) {
        check_one(shown_.joins, static_cast<std::uint32_t>(style.stroke_join));
        shown_.miter_enabled = style.stroke_join == 0;
    }
    shown_.miter_text = decimals(style.stroke_miter, 2);
    shown_.width_text = decimals(style.stroke_width, 2);
    shown_.fill_opacity = OpacityPercent(style.fill_alpha);
    shown_.stroke_opacity = OpacityPercent(style.stroke_alpha);
    shown_.line_style_enabled = false;
}

void FillStrokeDisplay::ShowStrokeNumbers(CQB_VemoPage* page) {
    if (!page || CountSelectedObjects(page->selection) == 0) {
        const CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
        shown_.width_text = decimals(style.stroke_width, 2);
        shown_.miter_text = decimals(style.stroke_miter, 2);
        return;
    }
    double width = 0;
    shown_.width_text.clear();
    if (GetCommonStrokeWidth(page->selection, &width) == 0) {
        shown_.width_text = decimals(width, 2);
    }
    double miter = 0;
    shown_.miter_text.clear();
    if (common_value(
            page->selection, [](CQB_VemoObject& o, double* v) { return o.GetStrokeMiter(v); },
            &miter)) {
        shown_.miter_text = decimals(miter, 1);
    }
}

void FillStrokeDisplay::ShowSample(CQB_VemoObject& source, bool fill, bool stroke) {
    CQB_VemoSelectionList sample(nullptr);
    sample.objects.push_back(&source);
    CQB_VemoAppearanceStyle scratch;
    if (fill) {
        read_fill(sample, scratch);
    }
    if (stroke) {
        read_stroke(sample, scratch);
    }
}

void FillStrokeDisplay::ReadFill(CQB_VemoSelectionList& selection) {
    read_fill(selection, GetGlobalAppearanceStyle());
}

void FillStrokeDisplay::read_fill(CQB_VemoSelectionList& selection, CQB_VemoAppearanceStyle& style) {
    std::uint32_t type = 0;
    const int status = GetCommonFillType(selection, &type);
    ShowFillMixed(status == 2);
    if (status == 2) {
        shown_.fill_type = static_cast<int>(kFillTypes);
        shown_.fill_swatch_enabled = false;
    } else {
        if (status == 0) {
            shown_.fill_type = static_cast<int>(type);
            style.fill_type = static_cast<std::int32_t>(type);
        }
        switch (status == 0 ? type : 0xFFFFFFFFu) {
        case 0:
            fill_.SetKind(0);
            fill_.SetMixed(false);
            fill_.ShowNone();
            break;
        case 1: {
            CQB_Color color;
            const int colour_status = GetCommonFillColor(selection, &color);
            fill_.SetColor(color, colour_status == 2);
            style.SetFillColor(color);
            break;
        }
        case 2: {
            CQB_VemoPatternFill* pattern = nullptr;
            const int pattern_status = GetCommonPattern(selection, &pattern);
            CQB_Image picture;
            if (pattern && LoadPatternPicture(*pattern, picture)) {
                fill_.SetKind(2);
                fill_.SetMixed(pattern_status == 2);
                fill_.SetPattern(picture);
            } else {
                shown_.fill_type = 1;
                CQB_Color color;
                const int colour_status = GetCommonFillColor(selection, &color);
                fill_.SetColor(color, colour_status == 2);
            }
            style.SetPattern(pattern);
            break;
        }
        case 3: {
            CQB_VemoGradient* gradient = nullptr;
            const int gradient_status = GetCommonGradient(selection, &gradient);
            if (gradient) {
                fill_.SetGradient(gradient, gradient_status == 2);
            } else {
                CQB_VemoGradient fresh;
                fill_.SetGradient(&fresh, false);
            }
            // The global style's gradient is the one new gradients start from.
            if (!style.gradient) {
                style.gradient = std::make_unique<CQB_VemoGradient>();
            }
            style.gradient->Assign(fill_.Gradient());
            break;
        }
        default:
            break;
        }
        shown_.fill_swatch_enabled = true;
    }
    double alpha = 1.0;
    if (GetCommonFillAlpha(selection, &alpha) == 0) {
        shown_.fill_opacity = OpacityPercent(alpha);
        style.fill_alpha = alpha;
    }
}

void FillStrokeDisplay::ReadStroke(CQB_VemoSelectionList& selection) {
    read_stroke(selection, GetGlobalAppearanceStyle());
}

void FillStrokeDisplay::read_stroke(CQB_VemoSelectionList& selection, CQB_VemoAppearanceStyle& style) {
    std::uint32_t type = 0;
    const int status = GetCommonStrokeType(selection, &type);
    ShowStrokeMixed(status == 2);
    if (status == 2) {
        shown_.stroke_type = static_cast<int>(kStrokeTypes);
        shown_.stroke_swatch_enabled = false;
    } else {
        if (status == 0) {
            shown_.stroke_type = static_cast<int>(type);
            style.stroke_type = static_cast<std::int32_t>(type);
        }
        switch (status == 0 ? type : 0xFFFFFFFFu) {
        case 0:
            stroke_.SetKind(0);
            stroke_.SetMixed(false);
            stroke_.ShowNone();
            break;
        case 1: {
            CQB_Color color;
            const int colour_status = GetCommonStrokeColor(selection, &color);
            stroke_.SetKind(1);
            stroke_.SetColorValue(color);
            stroke_.SetMixed(colour_status == 2);
            stroke_.ShowColor();
            style.SetStrokeColor(color);
            break;
        }
        case 2: {
            CQB_VemoPen* pen = nullptr;
            const int pen_status = GetCommonPen(selection, &pen);
            show_pen_swatch(stroke_, pen, pen_status == 2);
            if (pen) {
                style.SetPen(pen);
            }
            break;
        }
        default:
            break;
        }
        shown_.stroke_swatch_enabled = true;
    }
    double alpha = 1.0;
    if (GetCommonStrokeAlpha(selection, &alpha) == 0) {
        shown_.stroke_opacity = OpacityPercent(alpha);
        style.stroke_alpha = alpha;
    }
    double width = 0;
    if (GetCommonStrokeWidth(selection, &width) == 0) {
        shown_.width_text = decimals(width, 2);
        style.stroke_width = width;
    }
    double miter = 0;
    if (common_value(
            selection, [](CQB_VemoObject& o, double* v) { return o.GetStrokeMiter(v); }, &miter)) {
        shown_.miter_text = decimals(miter, 1);
        style.stroke_miter = miter;
    }
    std::uint32_t cap = 0;
    if (common_value(
            selection, [](CQB_VemoObject& o, std::uint32_t* v) { return o.GetStrokeCap(v); },
            &cap)) {
        check_one(shown_.caps, cap);
    } else {
        shown_.caps = {};
    }
    std::uint32_t join = 0;
    if (common_value(
            selection, [](CQB_VemoObject& o, std::uint32_t* v) { return o.GetStrokeJoin(v); },
            &join)) {
        check_one(shown_.joins, join);
        shown_.miter_enabled = join == 0;
    } else {
        shown_.joins = {};
        shown_.miter_enabled = false;
    }
}

}  // namespace tarnix::ui
