// The Fill and stroke section: its controls bound to the display model and the editor. Before a
// change the display takes what the controls show; afterwards the controls take what the
// display holds, so the two halves never see a window.
#include "ui/panels/properties/appearance_section.h"

#include <utility>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/fills/line_style.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4Appearance;

namespace {

// Cap and join icons, in the buttons' order (butt, round, square; miter, round, bevel).
constexpr unsigned kCapIcons[] = {767, 768, 769};
constexpr unsigned kJoinIcons[] = {771, 772, 770};

// Opacity boxes: whole numbers with arrows, shown as a percent.
constexpr int kPercentUnit = CQB_ControlEditBoxMeasure::kPercent;

void show_list(CQB_ControlDropList& list, const std::vector<std::wstring>& items, int selected) {
    if (!list.GetHwnd()) {
        return;
    }
    bool same = list.GetCount() == static_cast<int>(items.size());
    for (int i = 0; same && i < list.GetCount(); ++i) {
        same = list.GetItemText(i) == items[static_cast<std::size_t>(i)];
    }
    if (!same) {
        list.ResetContent();
        for (const std::wstring& item : items) {
            list.AddString(item.c_str());
        }
    }
    if (list.GetSelection() != selected) {
        list.SetSelection(selected);
    }
}

void show_text(CQB_ControlEditBox& box, const std::wstring& text) {
    if (box.GetHwnd() && box.GetText() != text) {
        box.SetText(text.c_str());
    }
}

void show_pressed(std::array<CQB_ControlButtonSticky, 3>& buttons, const std::array<bool, 3>& on) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].GetHwnd()) {
            SendMessageW(buttons[i].GetHwnd(), BM_SETSTATE, on[i] ? TRUE : FALSE, 0);
        }
    }
}

}  // namespace

const CQB_VemoPropertiesSectionUI4::Traits Section::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kAppearance, 769, 5001, 218};

Section::CQB_VemoPropertiesSectionUI4Appearance(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits),
      fill_(this),
      stroke_(this),
      display_(fill_, stroke_),
      editor_(*this, display_, fill_, stroke_) {
    display_.InitLists();
}

Section::~CQB_VemoPropertiesSectionUI4Appearance() {
    editor_.EndDrag();
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&fill_opacity_),
                                    static_cast<CQB_ControlEditBox*>(&stroke_opacity_), &width_,
                                    &miter_}) {
        box->EditEvent().UnsubscribeObject(this);
    }
    DestroyOwnWindow();
}

// ---- the main window's side

CQB_VemoAppearanceWorkspace* Section::workspace() const {
    return workspace_as<CQB_VemoAppearanceWorkspace>();
}

CQB_VemoDocument* Section::GetCurrentDocument() {
    return document_in<CQB_VemoAppearanceWorkspace>();
}

std::unique_ptr<CQB_UndoAction_Vemo> Section::BeginUndoAction(const CQB_WString& name,
                                                              std::uint32_t flags) {
    CQB_VemoAppearanceWorkspace* w = workspace();
    return w ? w->BeginUndoAction(name, flags) : nullptr;
}

void Section::AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (CQB_VemoAppearanceWorkspace* w = workspace()) {
        w->AddUndoAction(std::move(action));
    }
}

void Section::RedrawCanvas(std::uint32_t flags) {
    if (CQB_VemoAppearanceWorkspace* w = workspace()) {
        w->RedrawCanvas(flags);
    }
}

void Section::RefreshLayersPanel(bool scroll_to_top) {
    if (CQB_VemoAppearanceWorkspace* w = workspace()) {
        w->RefreshLayersPanel(scroll_to_top);
    }
}

// The choosers may change what the swatches and lists show.
void Section::ShowPatternChooser() {
    editor_.ShowPatternChooser();
    show();
}

void Section::ShowGradientEditor() {
    editor_.ShowGradientEditor();
    show();
}

void Section::ShowPenColorChooser() {
    editor_.ShowPenColorChooser();
    show();
}

// ---- the contract

CQB_Control* Section::Control(int item) {
    switch (item) {
        case kFillTypeList: return &fill_type_list_;
        case kFillSwatch: return &fill_;
        case kFillSlider: return &fill_slider_;
        case kFillOpacityBox: return &fill_opacity_;
        case kStrokeTypeList: return &stroke_type_list_;
        case kStrokeSwatch: return &stroke_;
        case kStrokeSlider: return &stroke_slider_;
        case kStrokeOpacityBox: return &stroke_opacity_;
        case kWidthBox: return &width_;
        case kMiterBox: return &miter_;
        case kButtCap:
        case kRoundCap:
        case kSquareCap: return &caps_[static_cast<std::size_t>(item - kButtCap)];
        case kMiterJoin:
        case kRoundJoin:
        case kBevelJoin: return &joins_[static_cast<std::size_t>(item - kMiterJoin)];
        case kLineStyleList: return &line_style_list_;
        case kEditLineStyleButton: return &edit_line_style_;
        default: return nullptr;
    }
}

bool Section::IsPressed(int item) {
    CQB_Control* button = item >= kButtCap && item <= kSquareCap      ? Control(item)
                          : item >= kMiterJoin && item <= kBevelJoin ? Control(item)
                                                                     : nullptr;
    return button && button->GetHwnd() &&
           (SendMessageW(button->GetHwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool Section::AttachControls() {
    for (int item : {kEditLineStyleButton, kLineStyleList, kFillTypeList, kStrokeTypeList,
                     kFillSwatch, kStrokeSwatch, kButtCap, kRoundCap, kSquareCap, kMiterJoin,
                     kRoundJoin, kBevelJoin, kMiterBox, kWidthBox, kFillSlider, kFillOpacityBox,
                     kStrokeSlider, kStrokeOpacityBox}) {
        AttachControl(*Control(item), item);
    }
    if (tooltips_.CreateOnce(GetHwnd())) {
        const std::pair<int, unsigned> tips[] = {
            {kFillTypeList, 491},   {kFillSwatch, 492},      {kFillSlider, 946},
            {kFillOpacityBox, 946}, {kStrokeTypeList, 493},  {kStrokeSwatch, 494},
            {kStrokeSlider, 937},   {kStrokeOpacityBox, 937}, {kWidthBox, 938},
            {kMiterJoin, 939},      {kRoundJoin, 940},       {kBevelJoin, 941},
            {kMiterBox, 942},       {kButtCap, 943},         {kRoundCap, 944},
            {kSquareCap, 945},      {kLineStyleList, 495},   {kEditLineStyleButton, 496}};
        for (const auto& [item, text] : tips) {
            if (HWND control = Control(item)->GetHwnd()) {
                tooltips_.AddToolFromResource(control, text);
            }
        }
    }
    return true;
}

bool Section::InitControls() {
    display_.InitLists();
    for (CQB_ControlSlider* slider : {&fill_slider_, &stroke_slider_}) {
        if (slider->GetHwnd()) {
            slider->SetRange(0, 100);
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (caps_[i].GetHwnd()) {
            caps_[i].SetIcon(kCapIcons[i]);
        }
        if (joins_[i].GetHwnd()) {
            joins_[i].SetIcon(kJoinIcons[i]);
        }
    }
    for (CQB_ControlEditBoxMeasure* box : {&fill_opacity_, &stroke_opacity_}) {
        if (!box->GetHwnd()) {
            continue;
        }
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        box->AttachSpin(0, 100, 1);
        box->SetUnit(kPercentUnit, false);
    }
    for (CQB_ControlEditBox* box : {&width_, &miter_}) {
        if (!box->GetHwnd()) {
            continue;
        }
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->AttachSpin(0.1, box == &width_ ? 100 : 10, 1);
        box->SetSpinDecimals(2);
    }
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&fill_opacity_),
                                    static_cast<CQB_ControlEditBox*>(&stroke_opacity_), &width_,
                                    &miter_}) {
        if (!box->GetHwnd()) {
            continue;
        }
        wire_box_edits(*box);
    }
    if (line_style_list_.GetHwnd()) {
        SendMessageW(line_style_list_.GetHwnd(), CB_SETDROPPEDWIDTH, kLineStyleItemWidth, 0);
    }
    FillLineStyleList();
    show();
    return true;
}

void Section::Refresh(CQB_VemoPropContainerView*) {
    display_.Refresh(editor_.CurrentPage(), GetFreeLineStyleSet());
    FillLineStyleList();
    show();
}

void Section::ShowSample(CQB_VemoObject* source, bool fill, bool stroke) {
    if (!source) {
        Refresh(nullptr);
        return;
    }
    display_.ShowSample(*source, fill, stroke);
    show();
}

void Section::FillLineStyleList() {
    const CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
    tarnix::ui::FillStrokeShown& shown = display_.Shown();
    shown.line_style_count = styles ? static_cast<int>(styles->styles.size()) : 0;
    if (!line_style_list_.GetHwnd()) {
        return;
    }
    if (line_style_list_.GetCount() != shown.line_style_count) {
        line_style_list_.ResetContent();
        for (int i = 0; i < shown.line_style_count; ++i) {
            line_style_list_.AddString(L"");
        }
    }
    line_style_list_.SetSelection(shown.line_style < shown.line_style_count ? shown.line_style
                                                                             : 0);
}

void Section::EnableLineStyle(bool enable) {
    display_.Shown().line_style_enabled = enable;
    if (line_style_list_.GetHwnd()) {
        line_style_list_.Enable(enable);
    }
}

void Section::show() {
    const tarnix::ui::FillStrokeShown& shown = display_.Shown();
    show_list(fill_type_list_, shown.fill_types, shown.fill_type);
    show_list(stroke_type_list_, shown.stroke_types, shown.stroke_type);
    if (fill_.GetHwnd()) {
        fill_.Enable(shown.fill_swatch_enabled);
    }
    if (stroke_.GetHwnd()) {
        stroke_.Enable(shown.stroke_swatch_enabled);
    }
    const std::pair<CQB_ControlSlider*, int> sliders[] = {{&fill_slider_, shown.fill_opacity},
                                                           {&stroke_slider_, shown.stroke_opacity}};
    for (const auto& [slider, percent] : sliders) {
        if (slider->GetHwnd() && slider->GetPos() != percent) {
            slider->SetPos(percent);
        }
    }
    const std::pair<CQB_ControlEditBoxMeasure*, int> boxes[] = {
        {&fill_opacity_, shown.fill_opacity}, {&stroke_opacity_, shown.stroke_opacity}};
    for (const auto& [box, percent] : boxes) {
        if (box->GetHwnd()) {
            box->SetInt(percent);
        }
    }
    show_text(width_, shown.width_text);
    show_text(miter_, shown.miter_text);
    if (miter_.GetHwnd()) {
        miter_.Enable(shown.miter_enabled);
    }
    show_pressed(caps_, shown.caps);
    show_pressed(joins_, shown.joins);
    if (line_style_list_.GetHwnd()) {
        if (line_style_list_.GetSelection() != shown.line_style) {
            line_style_list_.SetSelection(shown.line_style);
        }
        line_style_list_.Enable(shown.line_style_enabled);
    }
}

void Section::take() {
    tarnix::ui::FillStrokeShown& shown = display_.Shown();
    if (fill_type_list_.GetHwnd()) {
        shown.fill_type = fill_type_list_.GetSelection();
    }
    if (stroke_type_list_.GetHwnd()) {
        shown.stroke_type = stroke_type_list_.GetSelection();
    }
    if (fill_slider_.GetHwnd()) {
        shown.fill_opacity = fill_slider_.GetPos();
    }
    if (stroke_slider_.GetHwnd()) {
        shown.stroke_opacity = stroke_slider_.GetPos();
    }
    if (width_.GetHwnd()) {
        shown.width_text = width_.GetText();
    }
    if (miter_.GetHwnd()) {
        shown.miter_text = miter_.GetText();
    }
    if (line_style_list_.GetHwnd()) {
        shown.line_style = line_style_list_.GetSelection();
    }
}

// ---- changes

bool Section::OnCommand(int command_id, MSG* msg) {
    // The lists act on a changed choice only.
    const bool selection_changed = choice_changed(msg);
    take();
    switch (command_id) {
        case kFillTypeList:
            if (selection_changed) {
                editor_.OnFillTypeChosen();
            }
            break;
        case kStrokeTypeList:
            if (selection_changed) {
                editor_.OnStrokeTypeChosen();
            }
            break;
        case kLineStyleList:
            if (selection_changed) {
                editor_.OnLineStyleChosen();
            }
            break;
        case kEditLineStyleButton:
            editor_.OnEditLineStyle();
            FillLineStyleList();
            break;
        case kFillSwatch:
            editor_.OnFillColorPicked();
            break;
        case kStrokeSwatch:
            editor_.OnStrokeColorPicked();
            break;
        case kButtCap:
        case kRoundCap:
        case kSquareCap:
            editor_.OnCapChosen(command_id);
            break;
        case kMiterJoin:
        case kRoundJoin:
        case kBevelJoin:
            editor_.OnJoinChosen(command_id);
            break;
        case kFillSlider:
            editor_.OnFillOpacityChanged();
            break;
        case kStrokeSlider:
            editor_.OnStrokeOpacityChanged();
            break;
        default:
            return false;
    }
    show();
    return true;
}

bool Section::OnHScroll(WPARAM code, HWND control) {
    if (!control || (control != fill_slider_.GetHwnd() && control != stroke_slider_.GetHwnd())) {
        return false;
    }
    // Every report up to the end of the drag or key press joins one step.
    const bool released = LOWORD(static_cast<std::uintptr_t>(code)) == TB_ENDTRACK;
    take();
    if (control == fill_slider_.GetHwnd()) {
        editor_.OnFillOpacityChanged(released);
    } else {
        editor_.OnStrokeOpacityChanged(released);
    }
    show();
    return false;
}

bool Section::OnControlNotify(std::uintptr_t, HWND control) {
    if (!control) {
        return false;
    }
    const bool fill_box = control == fill_opacity_.GetHwnd();
    if (fill_box || control == stroke_opacity_.GetHwnd()) {
        CQB_ControlEditBoxMeasure& box = fill_box ? fill_opacity_ : stroke_opacity_;
        CQB_ControlSlider& slider = fill_box ? fill_slider_ : stroke_slider_;
        double value = 0;
        if (box.GetDouble(&value)) {
            slider.SetPos(static_cast<int>(value));
        }
        take();
        fill_box ? editor_.OnFillOpacityChanged() : editor_.OnStrokeOpacityChanged();
    } else if (control == width_.GetHwnd()) {
        take();
        editor_.OnWidthChanged();
    } else if (control == miter_.GetHwnd()) {
        take();
        editor_.OnMiterChanged();
    } else {
        return false;
    }
    show();
    return true;
}

// ---- the line style list

bool Section::OnMessage(MSG* msg) {
    if (msg && msg->message == WM_MEASUREITEM && msg->lParam) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(msg->lParam);
        if (msg->wParam == kLineStyleList) {
            item->itemWidth = kLineStyleItemWidth;
            item->itemHeight = kLineStyleItemHeight;
        } else if (msg->wParam == 0) {
            // Menu items.
            item->itemWidth = 60;
            item->itemHeight = 20;
        }
    }
    return false;
}

bool Section::OnDrawItem(int control_id, DRAWITEMSTRUCT* item) {
    if (control_id != kLineStyleList || !item) {
        return false;
    }
    DrawLineStyleItem(*item);
    return true;
}

void Section::DrawLineStyleItem(const DRAWITEMSTRUCT& item) {
    RECT row = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(item.hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    if (item.itemState & ODS_FOCUS) {
        FrameRect(item.hDC, &row, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    const CQB_VemoLineStyleSet* styles = GetFreeLineStyleSet();
    const int index = static_cast<int>(item.itemID);
    if (styles && index >= 0 && static_cast<std::size_t>(index) < styles->styles.size() &&
        styles->styles[static_cast<std::size_t>(index)]) {
        DrawPreview(*styles->styles[static_cast<std::size_t>(index)], item.hDC, row);
    }
}
