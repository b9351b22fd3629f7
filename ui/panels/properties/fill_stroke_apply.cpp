// The Fill and stroke section's changes: the edit frame every change goes through, slider drags
// held as one step, and the pattern chooser's hand-over of its undo action.
#include "ui/panels/properties/fill_stroke_apply.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "core/draw/image.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/panels/properties/fill_stroke_section.h"

namespace tarnix::ui {

namespace {

using namespace tarnix::document;

constexpr std::int32_t kFillProperty = 1;
constexpr std::int32_t kStrokeProperty = 2;
constexpr int kMixedFill = 4;
constexpr int kMixedStroke = 3;
constexpr std::uint32_t kApplyFlag = 1;
constexpr std::uint32_t kReadFlag = 2;

// The program's choosers until their dialogs land: the line style and gradient dialogs end with
// OK on what they were given, the pen dialog with the pen shown, the pattern dialog cancelled.
class StandInDialogs : public FillStrokeDialogs {
public:
    void RunLineStyleDialog(
        const CQB_VemoLineStyle* style,
        std::function<void(int result, const CQB_VemoLineStyle* edited)> done) override {
        done(1, style);
    }
    void RunGradientDialog(const CQB_VemoGradient* gradient, FillStrokeEditor& section) override {
        if (gradient) {
            section.ApplyChosenGradient(*gradient);
        }
    }
    void RunPenColorDialog(CQB_VemoPenSetList&, const CQB_VemoPen* pen,
                           FillStrokeEditor& section) override {
        if (pen) {
            section.ApplyChosenPen(*pen);
        }
    }
    void RunPatternDialog(CQB_VemoSelectionList&, FillStrokeEditor& section,
                          std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        section.EndPatternChooser(0, nullptr, std::move(action));
    }
};

FillStrokeDialogs* g_dialogs = nullptr;

// A box's number; false when the text is not one.
bool read_number(const std::wstring& text, double* value) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(start, &end);
    if (end == start) {
        return false;
    }
    while (*end == L' ') {
        ++end;
    }
    if (*end != 0 || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

void check_one_of(std::array<bool, 3>& buttons, int index) {
    buttons = {};
    buttons[static_cast<std::size_t>(index)] = true;
}

// Whether the objects counted a change since the counter was last cleared; clears it.
bool take_changes() {
    const bool changed = g_change_counter != 0;
    g_change_counter = 0;
    return changed;
}

void show_none(CQB_VemoSwatchButton& swatch) {
    swatch.SetKind(0);
    swatch.SetMixed(false);
    swatch.ShowNone();
}

void show_pattern(CQB_VemoControlFillButton4& fill, const CQB_Image& picture, bool mixed) {
    fill.SetKind(kFillPattern);
    fill.SetMixed(mixed);
    fill.SetPattern(picture);
}

// The program's line style at a list index; null outside the set.
const CQB_VemoLineStyle* line_style_at(int index) {
    CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
    return styles && std::size_t(index) < styles->styles.size() ? styles->styles[index].get()
                                                                 : nullptr;
}

}  // namespace

FillStrokeDialogs& GetFillStrokeDialogs() {
    static StandInDialogs stand_ins;
    return g_dialogs ? *g_dialogs : stand_ins;
}

void SetFillStrokeDialogs(FillStrokeDialogs* dialogs) { g_dialogs = dialogs; }

FillStrokeEditor::FillStrokeEditor(CQB_VemoAppearanceWorkspace& workspace,
                                   FillStrokeDisplay& display, CQB_VemoControlFillButton4& fill,
                                   CQB_VemoControlStrokeButton4& stroke)
    : workspace_(workspace), display_(display), fill_(fill), stroke_(stroke) {}

FillStrokeEditor::~FillStrokeEditor() { EndDrag(); }

CQB_VemoPage* FillStrokeEditor::CurrentPage() const {
    return CurrentPageOf(workspace_.GetCurrentDocument());
}

std::unique_ptr<CQB_UndoAction_Vemo> FillStrokeEditor::begin(unsigned name, std::int32_t kind,
                                                             CQB_VemoSelectionList& selection) {
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(workspace_, CQB_WString(name));
    if (action) {
        RecordProperty(selection, action.get(), kind);
    }
    tarnix::ui::open_edit_step(action.get());
    return action;
}

void FillStrokeEditor::commit(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (action) {
        add_step(std::move(action));
    }
    redraw();
}

void FillStrokeEditor::add_step(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    tarnix::ui::add_edit_step(workspace_, std::move(action));
}

void FillStrokeEditor::redraw() {
    workspace_.RedrawCanvas(0);
    workspace_.RefreshLayersPanel(false);
}

bool FillStrokeEditor::edit(unsigned name, std::int32_t kind,
                            const std::function<void(CQB_VemoSelectionList&)>& change,
                            bool held) {
    CQB_VemoPage* page = CurrentPage();
    if (!page) {
        return false;
    }
    if (!held || !drag_.action || drag_.name != name) {
        EndDrag();
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action;
    if (held && drag_.action) {
        g_change_counter = 0;
    } else {
        action = begin(name, kind, page->selection);
    }
    change(page->selection);
    const bool changed = take_changes();
    if (!held) {
        if (changed) {
            commit(std::move(action));
        }
        return changed;
    }
    // A drag keeps its one action, recorded at the first report, until the release.
    if (action) {
        drag_.action = std::move(action);
        drag_.name = name;
        drag_.changed = false;
    }
    drag_.changed = drag_.changed || changed;
    if (changed) {
        redraw();
    }
    return changed;
}

void FillStrokeEditor::EndDrag() {
    Drag drag = std::move(drag_);
    drag_ = Drag();
    if (drag.action && drag.changed) {
        add_step(std::move(drag.action));
    }
}

void FillStrokeEditor::opacity_changed(bool fill, bool released) {
    FillStrokeShown& shown = display_.Shown();
    int& percent = fill ? shown.fill_opacity : shown.stroke_opacity;
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (CurrentPage()) {
        const double alpha = percent / 100.0;
        CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
        (fill ? style.fill_alpha : style.stroke_alpha) = alpha;
        edit(
            fill ? kFillStep : kStrokeStep, fill ? kFillProperty : kStrokeProperty,
            [fill, alpha](CQB_VemoSelectionList& selection) {
                for (CQB_VemoObject* object : selection.objects) {
                    fill ? object->SetFillAlpha(alpha) : object->SetStrokeAlpha(alpha);
                }
            },
            true);
    }
    if (released) {
        EndDrag();
    }
}

void FillStrokeEditor::OnFillOpacityChanged(bool released) { opacity_changed(true, released); }

void FillStrokeEditor::OnStrokeOpacityChanged(bool released) { opacity_changed(false, released); }

void FillStrokeEditor::OnWidthChanged() {
    double width = 0;
    // Objects refuse a width not above 0, so the style keeps its own too.
    if (!CurrentPage() || !read_number(display_.Shown().width_text, &width) || !(width > 0)) {
        display_.ShowStrokeNumbers(CurrentPage());
        return;
    }
    GetGlobalAppearanceStyle().stroke_width = width;
    edit(kStrokeStep, kStrokeProperty, [width](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetStrokeWidth(width);
        }
    });
}

void FillStrokeEditor::OnMiterChanged() {
    double miter = 0;
    if (!CurrentPage() || !read_number(display_.Shown().miter_text, &miter) || miter < 0) {
        display_.ShowStrokeNumbers(CurrentPage());
        return;
    }
    GetGlobalAppearanceStyle().stroke_miter = miter;
    edit(kStrokeStep, kStrokeProperty, [miter](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetStrokeMiter(miter);
        }
    });
}

void FillStrokeEditor::OnCapChosen(int id) {
    if (id < kButtCap || id > kSquareCap) {
        return;
    }
    const int cap = id - kButtCap;
    check_one_of(display_.Shown().caps, cap);
    if (!CurrentPage()) {
        return;
    }
    GetGlobalAppearanceStyle().stroke_cap = cap;
    edit(kStrokeStep, kStrokeProperty, [cap](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetStrokeCap(static_cast<std::uint32_t>(cap));
        }
    });
}

void FillStrokeEditor::OnJoinChosen(int id) {
    if (id < kMiterJoin || id > kBevelJoin) {
        return;
    }
    const int join = id - kMiterJoin;
    check_one_of(display_.Shown().joins, join);
    display_.Shown().miter_enabled = join == 0;
    if (!CurrentPage()) {
        return;
    }
    GetGlobalAppearanceStyle().stroke_join = join;
    edit(kStrokeStep, kStrokeProperty, [join](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetStrokeJoin(static_cast<std::uint32_t>(join));
        }
    });
}

void FillStrokeEditor::OnLineStyleChosen() {
    const int index = display_.Shown().line_style;
    if (index < 0) {
        return;
    }
    const CQB_VemoLineStyle* style = line_style_at(index);
    CQB_VemoPage* page = CurrentPage();
    if (page) {
        CQB_VemoSelectionList& selection = page->selection;
        std::unique_ptr<CQB_UndoAction_Vemo> action = begin(kLineStyleStep, kStrokeProperty,
                                                             selection);
        // The dash setter counts no change itself.
        bool changed = false;
        for (CQB_VemoObject* object : selection.objects) {
            changed = changed || object->dash_style != style;
            object->SetDash(style);
        }
        g_change_counter = 0;
        if (changed && action) {
            add_step(std::move(action));
        }
    }
    workspace_.RedrawCanvas(0);
}

void FillStrokeEditor::OnEditLineStyle() {
    const int index = display_.Shown().line_style;
    if (index < 0) {
        return;
    }
    GetFillStrokeDialogs().RunLineStyleDialog(
        line_style_at(index), [this](int result, const CQB_VemoLineStyle* edited) {
            if (result != 1) {
                return;
            }
            CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
            FillStrokeShown& shown = display_.Shown();
            shown.line_style = 0;
            shown.line_style_count = set ? static_cast<int>(set->styles.size()) : 0;
            for (int i = 0; set && i < shown.line_style_count; ++i) {
                if (set->styles[std::size_t(i)].get() == edited) {
                    shown.line_style = i;
                    break;
                }
            }
            OnLineStyleChosen();
        });
}

void FillStrokeEditor::OnFillColorPicked() {
    if (fill_.Kind() != kFillColor || !CurrentPage()) {
        return;
    }
    const CQB_Color color = fill_.GetColor();
    edit(kFillColorStep, kFillProperty, [&color](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetFillColor(color);
        }
    });
    GetGlobalAppearanceStyle().SetFillColor(color);
}

void FillStrokeEditor::OnStrokeColorPicked() {
    if (stroke_.Kind() != kStrokeColor || !CurrentPage()) {
        return;
    }
    const CQB_Color color = stroke_.GetColor();
    edit(kStrokeColorStep, kStrokeProperty, [&color](CQB_VemoSelectionList& selection) {
        for (CQB_VemoObject* object : selection.objects) {
            object->SetStrokeColor(color);
        }
    });
    GetGlobalAppearanceStyle().SetStrokeColor(color);
}

bool FillStrokeEditor::show_fill_type(std::uint32_t type, CQB_VemoSelectionList& selection,
                                      int status,
                                      std::unique_ptr<CQB_UndoAction_Vemo>& action) {
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    switch (type) {
    case kFillNone:
        show_none(fill_);
        break;
    case kFillColor: {
        CQB_Color color;
        const int colour_status = GetCommonFillColor(selection, &color);
        fill_.SetColor(color, colour_status == 2);
        style.SetFillColor(color);
        break;
    }
    case kFillPattern: {
        CQB_VemoPatternFill* pattern = nullptr;
        const int pattern_status = GetCommonPattern(selection, &pattern);
        CQB_Image picture;
        if (pattern && LoadPatternPicture(*pattern, picture)) {
            show_pattern(fill_, picture, pattern_status == 2);
            style.SetPattern(pattern);
            break;
        }
        pattern_return_.mixed = status == 2;
        ShowPatternChooser(std::move(action), true);
        return false;
    }
    case kFillGradient: {
        CQB_VemoGradient* gradient = nullptr;
        const int gradient_status = GetCommonGradient(selection, &gradient);
        CQB_VemoGradient fresh;
        if (gradient) {
            fill_.SetGradient(gradient, gradient_status == 2);
        } else {
            fill_.SetGradient(&fresh, false);
            ApplyGradient(selection, &fresh);
        }
        if (!style.gradient) {
            style.gradient = std::make_unique<CQB_VemoGradient>();
        }
        style.gradient->Assign(gradient ? *gradient : fresh);
        break;
    }
    default:
        break;
    }
    return true;
}

void FillStrokeEditor::OnFillTypeChosen() {
    FillStrokeShown& shown = display_.Shown();
    const int type = shown.fill_type;
    CQB_VemoPage* page = CurrentPage();
    if (type < 0 || !page) {
        return;
    }
    EndDrag();
    CQB_VemoSelectionList& selection = page->selection;
    std::uint32_t previous = 0;
    const int status = GetCommonFillType(selection, &previous);
    std::unique_ptr<CQB_UndoAction_Vemo> action = begin(kFillStep, kFillProperty, selection);
    // The marker stands for the types the objects already have: nothing to apply or keep.
    const bool marker = type >= kMixedFill;
    if (!marker) {
        ApplyFillType(selection, static_cast<std::uint32_t>(type));
        GetGlobalAppearanceStyle().fill_type = type;
    }
    display_.ShowFillMixed(marker);
    if (marker) {
        shown.fill_swatch_enabled = false;
    } else {
        if (type == kFillPattern) {
            pattern_return_.previous_type = status == 2 ? kMixedFill : static_cast<int>(previous);
        }
        if (!show_fill_type(static_cast<std::uint32_t>(type), selection, status, action)) {
            return;
        }
        shown.fill_swatch_enabled = true;
    }
    if (take_changes()) {
        commit(std::move(action));
    }
}

void FillStrokeEditor::OnStrokeTypeChosen() {
    FillStrokeShown& shown = display_.Shown();
    const int type = shown.stroke_type;
    CQB_VemoPage* page = CurrentPage();
    if (type < 0 || !page) {
        return;
    }
    EndDrag();
    CQB_VemoSelectionList& selection = page->selection;
    std::unique_ptr<CQB_UndoAction_Vemo> action = begin(kStrokeStep, kStrokeProperty, selection);
    const bool marker = type >= kMixedStroke;
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    if (!marker) {
        ApplyStrokeType(selection, static_cast<std::uint32_t>(type));
        style.stroke_type = type;
    }
    display_.ShowStrokeMixed(marker);
    shown.stroke_swatch_enabled = !marker;
    switch (marker ? -1 : type) {
    case kStrokeNone:
        show_none(stroke_);
        break;
    case kStrokeColor: {
        CQB_Color color;
        const int colour_status = GetCommonStrokeColor(selection, &color);
        stroke_.SetKind(kStrokeColor);
        stroke_.SetColorValue(color);
        stroke_.SetMixed(colour_status == 2);
        stroke_.ShowColor();
        style.SetStrokeColor(color);
        break;
    }
    case kStrokePen: {
        // The pen is only shown and kept for new objects; the objects took their type above.
        CQB_VemoPen* pen = nullptr;
        bool mixed = GetCommonPen(selection, &pen) == 2;
        CQB_VemoPenSetList* pens = GetFreePenSetList();
        if (!pen && pens) {
            CQB_Color color;
            mixed = GetCommonStrokeColor(selection, &color) == 2;
            pen = pens->FindClosestPen(color);
        }
        show_pen_swatch(stroke_, pen, mixed);
        if (pen) {
            style.SetPen(pen);
        }
        break;
    }
    default:
        break;
    }
    if (take_changes()) {
        commit(std::move(action));
    }
}

bool FillStrokeEditor::ShowPatternChooser(std::unique_ptr<CQB_UndoAction_Vemo> action,
                                          bool restore) {
    pattern_return_.restore = restore;
    CQB_VemoPage* page = CurrentPage();
    if (!page) {
        return false;
    }
    GetFillStrokeDialogs().RunPatternDialog(page->selection, *this, std::move(action));
    return true;
}

void FillStrokeEditor::EndPatternChooser(int result, CQB_VemoPatternFill* pattern,
                                         std::unique_ptr<CQB_UndoAction_Vemo> action) {
    CQB_VemoPage* page = CurrentPage();
    if (result == 1 && pattern && page) {
        CQB_VemoSelectionList& selection = page->selection;
        if (!action) {
            action = begin(kFillStep, kFillProperty, selection);
        }
        ApplyPattern(selection, pattern);
        ApplyFillType(selection, kFillPattern);
        g_change_counter = 0;
        if (CountSelectedObjects(selection) > 0 && action) {
            add_step(std::move(action));
        }
        CQB_Image picture;
        if (LoadPatternPicture(*pattern, picture)) {
            show_pattern(fill_, picture, false);
        }
        GetGlobalAppearanceStyle().SetPattern(pattern);
        GetGlobalAppearanceStyle().fill_type = kFillPattern;
    } else if (action) {
        // Cancelled: whatever the chooser applied on the way goes back.
        action->Finish();
        action->Undo();
        result = 0;
    }
    OnPatternChooserDone(result == 1 && pattern ? 1 : 0);
}

void FillStrokeEditor::OnPatternChooserDone(int result) {
    if (result == 1) {
        fill_.SetKind(kFillPattern);
        display_.Shown().fill_type = kFillPattern;
        redraw();
    } else if (pattern_return_.restore) {
        RestoreFillType();
    }
    g_change_counter = 0;
}

void FillStrokeEditor::RestoreFillType() {
    // The objects are back to their fill: show it again, the global style included.
    if (CQB_VemoPage* page = CurrentPage(); page && CountSelectedObjects(page->selection) > 0) {
        display_.ReadFill(page->selection);
        return;
    }
    fill_.SetKind(pattern_return_.previous_type);
    display_.ShowFillMixed(pattern_return_.mixed);
    display_.Shown().fill_type = pattern_return_.previous_type;
    GetGlobalAppearanceStyle().fill_type = pattern_return_.previous_type;
}

bool FillStrokeEditor::OpenGradientEditor() {
    CQB_VemoPage* page = CurrentPage();
    if (!page) {
        return false;
    }
    CQB_VemoGradient* gradient = nullptr;
    if (GetCommonGradient(page->selection, &gradient) != 0) {
        gradient = nullptr;
    }
    GetFillStrokeDialogs().RunGradientDialog(gradient, *this);
    return true;
}

bool FillStrokeEditor::OpenPenColorChooser() {
    CQB_VemoPenSetList* pens = GetFreePenSetList();
    CQB_VemoPage* page = CurrentPage();
    if (!pens || !page) {
        return false;
    }
    // Objects with differing pens offer none.
    CQB_VemoPen* pen = nullptr;
    if (GetCommonPen(page->selection, &pen) != 0) {
        pen = nullptr;
    }
    GetFillStrokeDialogs().RunPenColorDialog(*pens, pen, *this);
    return true;
}

void FillStrokeEditor::ApplyChosenGradient(const CQB_VemoGradient& gradient) {
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    if (!style.gradient) {
        style.gradient = std::make_unique<CQB_VemoGradient>();
    }
    if (style.gradient.get() != &gradient) {
        style.gradient->Assign(gradient);
    }
    fill_.SetGradient(&gradient, false);
    edit(kGradientStep, kFillProperty, [&gradient](CQB_VemoSelectionList& selection) {
        ApplyGradient(selection, &gradient);
    });
}

void FillStrokeEditor::ApplyChosenPen(const CQB_VemoPen& pen) {
    // Held by value: the pen belongs to a set the dialog may remove once this returns.
    const CQB_VemoPen chosen = pen;
    edit(kStrokePenStep, kStrokeProperty,
         [&chosen](CQB_VemoSelectionList& selection) { ApplyPen(selection, &chosen); });
    // The swatch shows what the objects now share; the chosen pen when they have none.
    CQB_VemoPen* common = nullptr;
    CQB_VemoPage* page = CurrentPage();
    const bool mixed = page && GetCommonPen(page->selection, &common) == 2;
    const CQB_VemoPen& shown = common ? *common : chosen;
    stroke_.SetPenColor(&shown, mixed);
    GetGlobalAppearanceStyle().SetPen(&shown);
}

bool FillStrokeEditor::ApplyFillFrom(CQB_VemoObject* object, std::uint32_t flags,
                                     CQB_UndoAction_Vemo* action) {
    return apply_from(object, flags, action, true);
}

bool FillStrokeEditor::ApplyStrokeFrom(CQB_VemoObject* object, std::uint32_t flags,
                                       CQB_UndoAction_Vemo* action) {
    return apply_from(object, flags, action, false);
}

bool FillStrokeEditor::apply_from(CQB_VemoObject* object, std::uint32_t flags,
                                  CQB_UndoAction_Vemo* action, bool fill) {
    CQB_VemoPage* page = CurrentPage();
    if (!page) {
        return false;
    }
    CQB_VemoSelectionList& selection = page->selection;
    if (flags & kReadFlag) {
        fill ? display_.ReadFill(selection) : display_.ReadStroke(selection);
        return true;
    }
    if (!object) {
        return false;
    }
    CQB_VemoSelectionList* apply_to = flags & kApplyFlag ? &selection : nullptr;
    fill ? take_fill(*object, apply_to, action) : take_stroke(*object, apply_to, action);
    return true;
}

void FillStrokeEditor::take_fill(CQB_VemoObject& object, CQB_VemoSelectionList* apply_to,
                                 CQB_UndoAction_Vemo* action) {
    std::uint32_t type = 0;
    object.GetFillType(&type);
    CQB_Color color;
    object.GetFillColor(&color);
    CQB_VemoPatternFill* pattern = nullptr;
    object.GetPatternFill(&pattern);
    CQB_VemoGradient* gradient = nullptr;
    object.GetGradient(&gradient);
    display_.Shown().fill_type = static_cast<int>(type);
    CQB_Image picture;
    if (type == kFillNone) {
        show_none(fill_);
    } else if (type == kFillPattern && pattern && LoadPatternPicture(*pattern, picture)) {
        show_pattern(fill_, picture, false);
    } else if (type == kFillGradient && gradient) {
        fill_.SetGradient(gradient, false);
    } else if (type != kFillGradient) {
        fill_.SetColor(color, false);
    }
    if (!apply_to) {
        return;
    }
    CQB_VemoSelectionList& selection = *apply_to;
    if (action) {
        RecordProperty(selection, action, kFillProperty);
    }
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    ApplyFillType(selection, type);
    style.fill_type = static_cast<std::int32_t>(type);
    if (type == kFillColor) {
        for (CQB_VemoObject* member : selection.objects) {
            member->SetFillColor(color);
        }
        style.SetFillColor(color);
    } else if (type == kFillPattern && pattern) {
        ApplyPattern(selection, pattern);
        style.SetPattern(pattern);
    } else if (type == kFillGradient && gradient) {
        ApplyGradient(selection, gradient);
        if (!style.gradient) {
            style.gradient = std::make_unique<CQB_VemoGradient>();
        }
        style.gradient->Assign(*gradient);
    }
}

void FillStrokeEditor::take_stroke(CQB_VemoObject& object, CQB_VemoSelectionList* apply_to,
                                   CQB_UndoAction_Vemo* action) {
    std::uint32_t type = 0;
    object.GetStrokeType(&type);
    CQB_Color color;
    object.GetStrokeColor(&color);
    CQB_VemoPen* pen = nullptr;
    object.GetPen(&pen);
    display_.Shown().stroke_type = static_cast<int>(type);
    if (type == kStrokeNone) {
        show_none(stroke_);
    } else if (type == kStrokePen) {
        stroke_.SetPenColor(pen, false);
    } else {
        stroke_.SetKind(kStrokeColor);
        stroke_.SetColorValue(color);
        stroke_.SetMixed(false);
        stroke_.ShowColor();
    }
    if (!apply_to) {
        return;
    }
    CQB_VemoSelectionList& selection = *apply_to;
    if (action) {
        RecordProperty(selection, action, kStrokeProperty);
    }
    CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
    ApplyStrokeType(selection, type);
    style.stroke_type = static_cast<std::int32_t>(type);
    if (type == kStrokeColor) {
        for (CQB_VemoObject* member : selection.objects) {
            member->SetStrokeColor(color);
        }
        style.SetStrokeColor(color);
    } else if (type == kStrokePen && pen) {
        ApplyPen(selection, pen);
        style.SetPen(pen);
    }
}

void FillStrokeEditor::ShowPatternChooser() { ShowPatternChooser(nullptr, false); }

void FillStrokeEditor::ShowGradientEditor() { OpenGradientEditor(); }

void FillStrokeEditor::ShowPenColorChooser() { OpenPenColorChooser(); }

}  // namespace tarnix::ui
