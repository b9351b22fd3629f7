// The Text section: the font list by view with its samples, favourites, bold and italic, and the
// attribute boxes, each change kept in the current text attributes and, for a selection of texts
// only, applied to them in one undoable step.
#include "ui/panels/properties/text_section.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/tool_ids.h"
#include "ui/controls/drop_down_placement.h"
#include "ui/panels/tooloptions/option_rules.h"

using namespace ::win;
using Section = CQB_VemoPropertiesSectionUI4Text;
using Attributes = CQB_VemoGlyphAttributes;

namespace {

// View list entries.
constexpr unsigned kViewStrings[] = {731, 730, 729};
// Sizing list entries and the mixed marker of both lists.
constexpr unsigned kSizingStrings[] = {9850, 9851, 9852};
constexpr unsigned kMixedEntryString = 9853;
constexpr unsigned kRotateString = 704;
constexpr unsigned kSkewString = 703;
// Undo step names. Justification and leading carry names of their own.
constexpr unsigned kTextSizeString = 783;
constexpr unsigned kCharacterWidthString = 784;
constexpr unsigned kTrackingString = 785;
constexpr unsigned kOffsetString = 786;
constexpr unsigned kRotateStepString = 788;
constexpr unsigned kSkewStepString = 789;
constexpr unsigned kBoldString = 790;
constexpr unsigned kItalicString = 791;
constexpr unsigned kJustifyStepString = 9854;
constexpr unsigned kLeadingStepString = 9855;

// Favourite button icons: add in every view but Favorites, where it removes.
constexpr unsigned kAddFavoriteIcon = 285;
constexpr unsigned kRemoveFavoriteIcon = 309;
constexpr unsigned kBoldIcon = 224;
constexpr unsigned kItalicIcon = 225;

using tarnix::ui::kToolNode;
using tarnix::ui::kToolSelection;
constexpr double kBoxLimit = 99999;
constexpr int kDecimals = 2;

struct Justify {
    int item;
    unsigned icon;
    unsigned tooltip;  // 0: none
};
constexpr Justify kJustify[4] = {{Section::kJustifyLeft, 774, 948},
                                 {Section::kJustifyCenter, 773, 949},
                                 {Section::kJustifyRight, 775, 950},
                                 {Section::kJustifyFull, 969, 0}};

int justification_of_item(int item) {
    for (int i = 0; i < 4; ++i) {
        if (kJustify[i].item == item) {
            return i;
        }
    }
    return -1;
}

// The commits of the four spacing boxes, in their order.
enum Spacing { kWidth, kTracking, kLeading, kOffset };

}  // namespace

const CQB_VemoPropertiesSectionUI4::Traits Section::kTraits = {
    CQB_VemoPropSideBarUI_Entry::kText, 773, 5004, 320};

Section::CQB_VemoPropertiesSectionUI4Text(CQB_VemoPropertiesUI4* panel)
    : CQB_VemoPropertiesSectionUI4(panel, kTraits) {}

Section::~CQB_VemoPropertiesSectionUI4Text() {
    for (CQB_ControlEditBox* box : {static_cast<CQB_ControlEditBox*>(&size_),
                                    static_cast<CQB_ControlEditBox*>(&offset_),
                                    static_cast<CQB_ControlEditBox*>(&tracking_),
                                    static_cast<CQB_ControlEditBox*>(&width_),
                                    static_cast<CQB_ControlEditBox*>(&leading_), &angle_,
                                    &skew_angle_}) {
        box->EditEvent().UnsubscribeObject(this);
    }
    if (HWND list = font_list_.GetHwnd(); list && font_list_proc_ && IsWindow(list)) {
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(font_list_proc_));
        SetWindowLongPtrW(list, GWLP_USERDATA, 0);
    }
    DestroyOwnWindow();
    for (HICON icon : style_icons_) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

// ---- reaching the document

CQB_VemoTextWorkspace* Section::workspace() const {
    return workspace_as<CQB_VemoTextWorkspace>();
}

CQB_VemoDocument* Section::document() const {
    return document_in<CQB_VemoTextWorkspace>();
}

CQB_VemoSelectionList* Section::selection() const {
    return selection_in(document());
}

bool Section::all_textual() const {
    CQB_VemoSelectionList* s = selection();
    return s && s->AllTextual();
}

bool Section::edits_whole_text(bool with_node_tool) const {
    CQB_VemoDocument* d = document();
    const int kind = d ? d->tool_data.tool_kind : kToolSelection;
    return kind == kToolSelection || (with_node_tool && kind == kToolNode);
}

bool Section::record(unsigned name_id, bool redraw,
                     const std::function<void(tarnix::document::UndoAction*)>& change) {
    CQB_VemoTextWorkspace* w = workspace();
    CQB_VemoSelectionList* s = selection();
    if (!w || !s) {
        return false;
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*w, CQB_WString(name_id));
    tarnix::ui::open_edit_step(action.get());
    change(action.get());
    tarnix::document::RebuildDerivedObjects(*s, 0);
    // The setters record one item per text they touched.
    const bool changed = action ? !action->GetItems().empty() : g_change_counter != 0;
    g_change_counter = 0;
    if (changed && action) {
        tarnix::ui::add_edit_step(*w, std::move(action));
    }
    if (changed && redraw) {
        w->RedrawCanvas(0);
        w->RefreshLayersPanel(false);
    }
    return changed;
}

// ---- the contract

CQB_ControlButton* Section::Button(int item) {
    switch (item) {
        case kFavoriteButton:
            return &favorite_;
        case kJustifyOptions:
            return &justify_options_;
        case kReloadButton:
            return &reload_;
        case kFontFileButton:
            return &font_file_;
        default: {
            const int j = justification_of_item(item);
            return j >= 0 ? &justify_[static_cast<std::size_t>(j)] : nullptr;
        }
    }
}

CQB_ControlEditBox* Section::Box(int item) {
    switch (item) {
        case kSizeBox:
            return &size_;
        case kOffsetBox:
            return &offset_;
        case kTrackingBox:
            return &tracking_;
        case kWidthBox:
            return &width_;
        case kLeadingBox:
            return &leading_;
        case kAngleBox:
            return &angle_;
        case kSkewAngleBox:
            return &skew_angle_;
        default:
            return nullptr;
    }
}

bool Section::AttachControls() {
    AttachControl(view_list_, kViewList);
    if (AttachControl(font_list_, kFontList) && !font_list_proc_) {
        HWND list = font_list_.GetHwnd();
        font_list_proc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepDropDownOnScreen)));
        SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    AttachControl(favorite_, kFavoriteButton);
    AttachControl(bold_, kBoldBox);
    AttachControl(italic_, kItalicBox);
    AttachControl(reload_, kReloadButton);
    AttachControl(font_file_, kFontFileButton);
    for (int i = 0; i < 4; ++i) {
        AttachControl(justify_[static_cast<std::size_t>(i)], kJustify[i].item);
    }
    AttachControl(justify_options_, kJustifyOptions);
    AttachControl(sizing_list_, kSizingList);
    AttachControl(size_, kSizeBox);
    AttachControl(tracking_, kTrackingBox);
    AttachControl(leading_, kLeadingBox);
    AttachControl(offset_, kOffsetBox);
    AttachControl(width_, kWidthBox);
    AttachControl(rotation_kind_list_, kRotationKindList);
    AttachControl(angle_, kAngleBox);
    AttachControl(skew_angle_, kSkewAngleBox);

    if (tooltips_.CreateOnce(GetHwnd())) {
        const std::pair<CQB_Control*, unsigned> tips[] = {
            {&view_list_, 266}, {&font_list_, 267},  {&favorite_, 268}, {&bold_, 270},
            {&italic_, 271},    {&reload_, 272},     {&font_file_, 300}, {&justify_[0], 948},
            {&justify_[1], 949}, {&justify_[2], 950}, {&leading_, 951}, {&size_, 269},
            {&tracking_, 273},  {&offset_, 274},     {&width_, 275},
            {&rotation_kind_list_, 276}, {&angle_, 277}, {&skew_angle_, 278}};
        tooltips_.AddToolsFromResource(tips);
    }
    return true;
}

bool Section::InitControls() {
    // Without an icon a button keeps its caption.
    const std::pair<CQB_ControlButton*, unsigned> icons[] = {
        {&favorite_, kAddFavoriteIcon}, {&reload_, 243}, {&font_file_, 321},
        {&justify_options_, 421}};
    for (const auto& [button, icon] : icons) {
        if (button->GetHwnd()) {
            button->SetIcon(icon);
        }
    }
    const std::pair<CQB_ControlCheckBox*, unsigned> style_boxes[] = {{&bold_, kBoldIcon},
                                                                      {&italic_, kItalicIcon}};
    for (std::size_t i = 0; i < style_icons_.size(); ++i) {
        if (HWND box = style_boxes[i].first->GetHwnd()) {
            CQB_ControlButton::set_icon(box, &style_icons_[i], &style_icon_ids_[i],
                                        style_boxes[i].second, nullptr);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (justify_[static_cast<std::size_t>(i)].GetHwnd()) {
            justify_[static_cast<std::size_t>(i)].SetIcon(kJustify[i].icon);
        }
    }
    if (view_list_.GetHwnd()) {
        view_list_.ResetContent();
        for (unsigned id : kViewStrings) {
            view_list_.AddStringFromResource(id);
        }
        view_list_.SetSelection(kViewAll);
    }
    if (font_list_.GetHwnd()) {
        SendMessageW(font_list_.GetHwnd(), CB_SETITEMHEIGHT, 0, kEntryHeight);
    }
    ShowFontsOfView(kViewAll);

    struct Setup {
        CQB_ControlEditBox* box;
        int filter;
        double minimum, maximum, step;
    };
    const Setup setups[] = {
        {&size_, CQB_ControlEditBox::kFilterUnsignedDecimal, 0.1, kBoxLimit, 0.1},
        {&tracking_, CQB_ControlEditBox::kFilterUnsignedDecimal, -kBoxLimit, kBoxLimit, 5},
        {&width_, CQB_ControlEditBox::kFilterUnsignedDecimal, -kBoxLimit, kBoxLimit, 5},
        {&leading_, CQB_ControlEditBox::kFilterUnsignedDecimal, -kBoxLimit, kBoxLimit, 0.1},
        {&offset_, CQB_ControlEditBox::kFilterUnsignedDecimal, -kBoxLimit, kBoxLimit, 0.1},
        {&angle_, CQB_ControlEditBox::kFilterSignedDecimal, -360, 360, 10},
        {&skew_angle_, CQB_ControlEditBox::kFilterSignedDecimal, -360, 360, 10}};
    for (const Setup& setup : setups) {
        set_up_number_box(*setup.box, setup.filter, setup.minimum, setup.maximum, setup.step,
                          kDecimals);
    }
    tracking_.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    width_.SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    if (sizing_list_.GetHwnd()) {
        sizing_list_.ResetContent();
        for (unsigned id : kSizingStrings) {
            sizing_list_.AddStringFromResource(id);
        }
        sizing_list_.SetSelection(0);
    }
    if (rotation_kind_list_.GetHwnd()) {
        rotation_kind_list_.ResetContent();
        rotation_kind_list_.AddStringFromResource(kRotateString);
        rotation_kind_list_.AddStringFromResource(kSkewString);
        rotation_kind_list_.SetSelection(0);
    }
    SelectFont(&CurrentGlyphAttributes().font, false);
    return true;
}

void Section::OnUnitsChanged() {
    if (CQB_VemoDocument* d = document()) {
        SetUnit(d->units);
    }
}

bool Section::OnControlNotify(std::uintptr_t, HWND control) {
    return commit_box(*this, control,
                      {{&size_, &Section::CommitSize},
                       {&width_, &Section::CommitWidth},
                       {&tracking_, &Section::CommitTracking},
                       {&offset_, &Section::CommitVerticalOffset},
                       {&angle_, &Section::CommitAngle},
                       {&skew_angle_, &Section::CommitSkewAngle},
                       {&leading_, &Section::CommitLeading}});
}

bool Section::OnCommand(int command_id, MSG* msg) {
    // The lists act on a changed choice only.
    const bool selection_changed = choice_changed(msg);
    switch (command_id) {
        case kItalicBox:
            OnItalic();
            return true;
        case kReloadButton:
            if (CQB_VemoTextWorkspace* w = workspace()) {
                w->ReloadFonts();
            }
            return true;
        case kFavoriteButton:
            OnFavoriteButton();
            return true;
        case kBoldBox:
            OnBold();
            return true;
        case kFontFileButton:
            if (CQB_VemoTextWorkspace* w = workspace()) {
                w->ChooseFontFile();
            }
            return true;
        case kJustifyLeft:
        case kJustifyCenter:
        case kJustifyRight:
        case kJustifyFull:
            OnJustify(command_id);
            return true;
        case kJustifyOptions:
            OnJustificationOptions();
            return true;
        case kFontList:
            if (selection_changed) {
                OnFontChosen();
            }
            return true;
        case kViewList:
            if (selection_changed) {
                OnViewChosen();
            }
            return true;
        case kRotationKindList:
            if (selection_changed) {
                OnRotationKind();
            }
            return true;
        case kSizingList:
            if (selection_changed) {
                OnSizing();
            }
            return true;
        default:
            return false;
    }
}

bool Section::OnDrawItem(int control_id, DRAWITEMSTRUCT* item) {
    if (control_id != kFontList || !item || item->CtlType != ODT_COMBOBOX) {
        return false;
    }
    const int index = static_cast<int>(item->itemID) - marker_shown_;
    if (CQB_VemoFontListItem* entry =
            index >= 0 && static_cast<std::size_t>(index) < painter_.GetCount()
                ? painter_.GetAt(index)
                : nullptr) {
        CQB_VemoTextWorkspace* w = workspace();
        entry->Draw(item, CQB_VemoFontListItem::kMenuOrComboRow,
                    w ? w->GetFontPreviewContext() : nullptr);
        return true;
    }
    // The marker: its text only.
    if (marker_shown_ && item->itemID == 0) {
        RECT row = item->rcItem;
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        FillRect(item->hDC, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(item->hDC, TRANSPARENT);
        row.left += CQB_VemoFontListPainter::kTextLeft;
        DrawTextW(item->hDC, kMixedFontMarker, -1, &row,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return true;
}

bool Section::OnMessage(MSG* msg) {
    if (msg && msg->message == WM_MEASUREITEM && msg->wParam == kFontList && msg->lParam) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(msg->lParam);
        if (item->CtlType == ODT_COMBOBOX) {
            item->itemWidth = kEntryWidth;
            item->itemHeight = kEntryHeight;
        }
    }
    return false;
}

LRESULT Section::KeepDropDownOnScreen(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* section = reinterpret_cast<Section*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!section || !section->font_list_proc_) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (message == WM_CTLCOLORLISTBOX && lparam) {
        tarnix::ui::KeepDropDownInWorkArea(hwnd, handle_cast<HWND>(lparam));
    }
    return CallWindowProcW(section->font_list_proc_, hwnd, message, wparam, lparam);
}

// ---- fonts

int Section::ShownView() const {
    const int view = view_list_.GetHwnd() ? view_list_.GetSelection() : kViewAll;
    return view < 0 ? kViewAll : view;
}

const std::vector<std::unique_ptr<CQB_VemoFont>>* Section::view_fonts(int view) const {
    CQB_VemoTextWorkspace* w = workspace();
    CQB_VemoFontCache* lists = w ? w->GetFontLists() : nullptr;
    return lists ? lists->ListOf(view) : nullptr;
}

CQB_VemoFont* Section::font_of_entry(int entry) const {
    const int index = entry - marker_shown_;
    const auto* fonts = view_fonts(ShownView());
    if (index < 0 || !fonts || static_cast<std::size_t>(index) >= fonts->size()) {
        return nullptr;
    }
    return (*fonts)[static_cast<std::size_t>(index)].get();
}

void Section::remove_marker() {
    if (marker_shown_) {
        font_list_.DeleteString(0);
        marker_shown_ = 0;
    }
}

void Section::ShowFontsOfView(int view) {
    if (favorite_.GetHwnd()) {
        favorite_.SetIcon(view == kViewFavorites ? kRemoveFavoriteIcon : kAddFavoriteIcon);
    }
    if (!font_list_.GetHwnd()) {
        return;
    }
    font_list_.ResetContent();
    if (marker_shown_) {
        font_list_.AddString(kMixedFontMarker);
    }
    std::vector<const CQB_VemoFont*> fonts;
    if (const auto* list = view_fonts(view)) {
        for (const auto& font : *list) {
            fonts.push_back(font.get());
        }
    }
    painter_.Build(fonts, font_list_.GetHwnd());
    for (const CQB_VemoFont* font : fonts) {
        font_list_.AddString(font_display_name(*font));
    }
    SelectFont(&CurrentGlyphAttributes().font, false);
    SendMessageW(font_list_.GetHwnd(), CB_SETDROPPEDWIDTH, kEntryWidth, 0);
}

void Section::SelectFont(const CQB_VemoFont* font, bool apply) {
    if (!font_list_.GetHwnd()) {
        return;
    }
    if (!font) {
        if (!marker_shown_) {
            font_list_.InsertString(0, kMixedFontMarker);
            marker_shown_ = 1;
        }
        font_list_.SetSelection(0);
        return;
    }
    const int view = ShownView();
    const auto* fonts = view_fonts(view);
    CQB_VemoTextWorkspace* w = workspace();
    CQB_VemoFontCache* lists = w ? w->GetFontLists() : nullptr;
    int index = lists ? lists->IndexOf(font, view) : -1;
    // The lists hold plain faces: a bold or italic font shows as its face.
    if (index < 0 && lists && (font->bold || font->italic)) {
        CQB_VemoFont plain;
        plain.Assign(*font);
        plain.bold = 0;
        plain.italic = 0;
        index = lists->IndexOf(&plain, view);
    }
    if (index < 0 && fonts && !fonts->empty()) {
        index = 0;
    }
    remove_marker();
    if (index < 0 || !fonts || static_cast<std::size_t>(index) >= fonts->size()) {
        return;
    }
    font_list_.SetSelection(index);
    if (apply && w) {
        w->SetFont((*fonts)[static_cast<std::size_t>(index)].get(), index, 2);
    }
}

void Section::OnFontChosen() {
    const int entry = font_list_.GetHwnd() ? font_list_.GetSelection() : -1;
    CQB_VemoFont* font = font_of_entry(entry);
    CQB_VemoTextWorkspace* w = workspace();
    if (!font || !w) {
        return;
    }
    // The workspace's refresh may rebuild the list: the marker goes after.
    w->SetFont(font, entry - marker_shown_, 10);
    remove_marker();
}

void Section::OnViewChosen() {
    const int view = view_list_.GetHwnd() ? view_list_.GetSelection() : -1;
    if (view >= 0) {
        ShowFontsOfView(view);
    }
}

void Section::on_font_list_changed(int view, int index, bool added) {
    if (ShownView() != view || !font_list_.GetHwnd()) {
        return;
    }
    const CQB_VemoFont* remembered = font_of_entry(font_list_.GetSelection());
    CQB_VemoFont kept;
    if (remembered) {
        kept.Assign(*remembered);
    }
    if (!added) {
        painter_.RemoveAt(index);
    }
    ShowFontsOfView(view);
    if (remembered) {
        SelectFont(&kept, false);
    }
}

void Section::OnFavoritesChanged(int index, bool added) {
    on_font_list_changed(kViewFavorites, index, added);
}

void Section::OnProjectFontsChanged(int index, bool added) {
    on_font_list_changed(kViewProject, index, added);
}

void Section::OnFurtherFontsChanged(int index, bool added) {
    on_font_list_changed(kViewFurther, index, added);
}

// The workspace tells the section of the changed favourites itself.
void Section::OnFavoriteButton() {
    CQB_VemoFont* font = font_list_.GetHwnd() ? font_of_entry(font_list_.GetSelection()) : nullptr;
    CQB_VemoTextWorkspace* w = workspace();
    if (!font || !w) {
        return;
    }
    if (ShownView() == kViewFavorites) {
        w->RemoveUserFont(font);
    } else {
        w->AddUserFont(font);
    }
}

void Section::on_style_box(bool bold) {
    if (!document() || !all_textual()) {
        return;
    }
    const CQB_ControlCheckBox& box = bold ? bold_ : italic_;
    CQB_VemoFont& font = CurrentGlyphAttributes().font;
    (bold ? font.bold : font.italic) = box.GetHwnd() && box.GetCheck() ? 1 : 0;
    const bool whole = edits_whole_text(false);
    record(bold ? kBoldString : kItalicString, false, [&](tarnix::document::UndoAction* action) {
        tarnix::document::ApplyFont(*selection(), font, nullptr, nullptr, whole, action);
    });
    if (CQB_VemoTextWorkspace* w = workspace()) {
        w->RedrawCanvas(0);
    }
}

void Section::OnBold() {
    on_style_box(true);
}

void Section::OnItalic() {
    on_style_box(false);
}

// ---- showing the attributes

// Any code but the two metric ones shows inches.
void Section::SetUnit(int unit_code) {
    const tarnix::ui::LengthUnit unit = tarnix::ui::LengthUnitOf(unit_code);
    factor_ = unit.factor;
    for (CQB_ControlEditBoxMeasure* box : {&size_, &leading_, &offset_}) {
        box->SetUnit(unit.box_unit, true);
    }
}

void Section::show_length(CQB_ControlEditBoxMeasure& box, double inches, bool mixed) {
    if (!box.GetHwnd()) {
        return;
    }
    if (mixed) {
        box.ClearText();
    } else {
        box.SetDouble(inches * factor_, 0, kDecimals, true);
    }
}

void Section::show_percent(CQB_ControlEditBoxMeasure& box, double fraction, bool mixed) {
    if (!box.GetHwnd()) {
        return;
    }
    if (mixed) {
        box.ClearText();
    } else {
        box.SetDouble(fraction * 100, 0, kDecimals, true);
    }
}

void Section::show_angle(CQB_ControlEditBox& box, double degrees, bool mixed) {
    if (!box.GetHwnd()) {
        return;
    }
    if (mixed) {
        box.SetText(L"");
    } else {
        box.SetDouble(degrees, 0, kDecimals, true);
    }
}

void Section::show_justification(int justification) {
    if (justification < 0 || justification > 3) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        CQB_ControlButtonSticky& button = justify_[static_cast<std::size_t>(i)];
        if (button.GetHwnd()) {
            SendMessageW(button.GetHwnd(), BM_SETSTATE, i == justification ? TRUE : FALSE, 0);
        }
    }
    if (justify_options_.GetHwnd()) {
        justify_options_.Enable(justification == CQB_VemoObjectGroupText::kFull);
    }
}

void Section::show_sizing() {
    if (!sizing_list_.GetHwnd()) {
        return;
    }
    const Attributes& current = CurrentGlyphAttributes();
    if (current.mixed[Attributes::kMixedSizeMode]) {
        if (sizing_list_.GetCount() < 4) {
            sizing_list_.AddStringFromResource(kMixedEntryString);
        }
        sizing_list_.SetSelection(3);
        return;
    }
    if (sizing_list_.GetCount() >= 4) {
        sizing_list_.DeleteString(3);
    }
    sizing_list_.SetSelection(current.sizeMode);
}

void Section::show_rotation_kind() {
    if (!rotation_kind_list_.GetHwnd()) {
        return;
    }
    const Attributes& current = CurrentGlyphAttributes();
    if (current.mixed[Attributes::kMixedRotateType]) {
        if (rotation_kind_list_.GetCount() < 3) {
            rotation_kind_list_.AddStringFromResource(kMixedEntryString);
            if (skew_angle_.GetHwnd()) {
                skew_angle_.Enable(false);
            }
        }
        rotation_kind_list_.SetSelection(2);
        return;
    }
    if (rotation_kind_list_.GetCount() >= 3) {
        rotation_kind_list_.DeleteString(2);
    }
    rotation_kind_list_.SetSelection(current.rotateType);
    if (skew_angle_.GetHwnd()) {
        skew_angle_.Enable(current.rotateType == 1);
    }
}

void Section::Refresh(CQB_VemoPropContainerView*) {
    CQB_VemoDocument* d = document();
    if (!d) {
        return;
    }
    SetUnit(d->units);
    show_sizing();
    const Attributes& current = CurrentGlyphAttributes();
    show_justification(current.justification);
    SelectFont(current.mixed[Attributes::kMixedFont] ? nullptr : &current.font, false);
    show_length(size_, current.size, current.mixed[Attributes::kMixedSize]);
    show_percent(tracking_, current.tracking, current.mixed[Attributes::kMixedTracking]);
    show_length(leading_, current.lineSpacing, current.mixed[Attributes::kMixedLineSpacing]);
    show_length(offset_, current.baselineOffset, current.mixed[Attributes::kMixedBaselineOffset]);
    show_percent(width_, current.widthFactor, current.mixed[Attributes::kMixedWidthFactor]);
    show_rotation_kind();
    show_angle(angle_, current.rotation, current.mixed[Attributes::kMixedRotation]);
    show_angle(skew_angle_, current.skew, current.mixed[Attributes::kMixedSkew]);
}

// ---- reading

bool Section::read_scaled(CQB_ControlEditBoxMeasure& box, double divisor, double* out) {
    double value = 0;
    if (!box.GetHwnd() || !box.GetDouble(&value) || !std::isfinite(value)) {
        if (box.GetHwnd()) {
            box.SetDouble(box.LastShown(), 0, kDecimals, true);
        }
        return false;
    }
    // Typed values keep to the arrows' range.
    *out = std::clamp(value, -kBoxLimit, kBoxLimit) / divisor;
    return true;
}

bool Section::ReadSize(double* size) {
    if (!read_scaled(size_, factor_, size)) {
        return false;
    }
    if (*size < kSmallestSize) {
        *size = kSmallestSize;
    }
    return true;
}

bool Section::ReadVerticalOffset(double* offset) {
    return read_scaled(offset_, factor_, offset);
}

bool Section::ReadLeading(double* leading) {
    return read_scaled(leading_, factor_, leading);
}

bool Section::ReadWidth(double* width) {
    return read_scaled(width_, 100, width);
}

bool Section::ReadTracking(double* tracking) {
    return read_scaled(tracking_, 100, tracking);
}

// ---- committing

void Section::CommitSize() {
    double size = 0;
    if (!document() || !ReadSize(&size)) {
        return;
    }
    Attributes& current = CurrentGlyphAttributes();
    current.size = size;
    current.mixed[Attributes::kMixedSize] = 0;
    if (all_textual()) {
        const bool whole = edits_whole_text(true);
        record(kTextSizeString, true, [&](tarnix::document::UndoAction* action) {
            tarnix::document::SetTextFontSize(*selection(), size, whole, action);
        });
    }
    if (CQB_VemoTextWorkspace* w = workspace()) {
        w->SetCurrentFontSize(size);
    }
    if (panel_) {
        panel_->RefreshAll();
    }
}

void Section::OnSizing() {
    const int index = sizing_list_.GetHwnd() ? sizing_list_.GetSelection() : -1;
    double size = 0;
    if (index < 0 || index >= 3 || !document() || !ReadSize(&size)) {
        return;
    }
    Attributes& current = CurrentGlyphAttributes();
    current.size = size;
    current.sizeMode = index;
    current.mixed[Attributes::kMixedSize] = 0;
    current.mixed[Attributes::kMixedSizeMode] = 0;
    if (all_textual()) {
        const bool whole = edits_whole_text(true);
        record(kTextSizeString, true, [&](tarnix::document::UndoAction* action) {
            tarnix::document::SetTextSizeMode(*selection(), index, whole, action);
        });
    }
    if (CQB_VemoTextWorkspace* w = workspace()) {
        w->SetCurrentFontSize(size);
    }
    if (panel_) {
        panel_->RefreshAll();
    }
}

void Section::commit_spacing(int which) {
    double value = 0;
    const bool read = which == kWidth      ? ReadWidth(&value)
                      : which == kTracking ? ReadTracking(&value)
                      : which == kLeading  ? ReadLeading(&value)
                                           : ReadVerticalOffset(&value);
    if (!read || !document() || !all_textual()) {
        return;
    }
    const bool whole = edits_whole_text(true);
    const unsigned names[] = {kCharacterWidthString, kTrackingString, kLeadingStepString,
                              kOffsetString};
    const bool changed = record(names[which], true, [&](tarnix::document::UndoAction* action) {
        CQB_VemoSelectionList& s = *selection();
        switch (which) {
            case kWidth:
                tarnix::document::SetTextWidthFactor(s, value, whole, action);
                break;
            case kTracking:
                tarnix::document::SetTextTracking(s, value, whole, action);
                break;
            case kLeading:
                tarnix::document::SetTextLineSpacing(s, value, action);
                break;
            default:
                tarnix::document::SetTextBaselineOffset(s, value, whole, action);
                break;
        }
    });
    Attributes& current = CurrentGlyphAttributes();
    switch (which) {
        case kWidth:
            if (value > 0) {
                current.widthFactor = value;
            }
            current.mixed[Attributes::kMixedWidthFactor] = 0;
            break;
        case kTracking:
            current.tracking = value;
            current.mixed[Attributes::kMixedTracking] = 0;
            break;
        case kLeading:
            current.lineSpacing = value;
            current.mixed[Attributes::kMixedLineSpacing] = 0;
            break;
        default:
            current.baselineOffset = value;
            current.mixed[Attributes::kMixedBaselineOffset] = 0;
            break;
    }
    if (changed && panel_) {
        panel_->RefreshAll();
    }
}

void Section::CommitWidth() {
    commit_spacing(kWidth);
}

void Section::CommitTracking() {
    commit_spacing(kTracking);
}

void Section::CommitLeading() {
    commit_spacing(kLeading);
}

void Section::CommitVerticalOffset() {
    commit_spacing(kOffset);
}

// A typed angle is applied even while the texts' angles differ: replacing it with the stored one
// would throw the typed value away.
void Section::commit_angle(bool skew) {
    CQB_ControlEditBox& box = skew ? skew_angle_ : angle_;
    double angle = 0;
    if (!box.GetHwnd() || !box.GetDouble(&angle) || !std::isfinite(angle) || !document() ||
        !all_textual()) {
        return;
    }
    const bool whole = edits_whole_text(true);
    const bool changed = record(skew ? kSkewStepString : kRotateStepString, true,
                                [&](tarnix::document::UndoAction* action) {
                                    if (skew) {
                                        tarnix::document::SetTextSkew(*selection(), angle, whole,
                                                                      action);
                                    } else {
                                        tarnix::document::SetTextRotation(*selection(), angle,
                                                                          whole, action);
                                    }
                                });
    Attributes& current = CurrentGlyphAttributes();
    const bool rotate_kind = rotation_kind_list_.GetHwnd() && rotation_kind_list_.GetSelection() == 0;
    if (!skew) {
        current.rotation = angle;
        current.mixed[Attributes::kMixedRotation] = 0;
    }
    if (skew || rotate_kind) {
        current.skew = angle;
        current.mixed[Attributes::kMixedSkew] = 0;
    }
    if (changed && panel_) {
        panel_->RefreshAll();
    }
}

void Section::CommitAngle() {
    commit_angle(false);
}

void Section::CommitSkewAngle() {
    commit_angle(true);
}

void Section::OnRotationKind() {
    const int index = rotation_kind_list_.GetHwnd() ? rotation_kind_list_.GetSelection() : -1;
    if (index < 0) {
        return;
    }
    if (skew_angle_.GetHwnd()) {
        skew_angle_.Enable(index == 1);
    }
    if (!document() || !all_textual()) {
        return;
    }
    const bool whole = edits_whole_text(false);
    record(kRotateStepString, false, [&](tarnix::document::UndoAction* action) {
        tarnix::document::SetTextRotateType(*selection(), static_cast<std::uint32_t>(index), whole,
                                            action);
    });
    Attributes& current = CurrentGlyphAttributes();
    current.rotateType = index;
    current.mixed[Attributes::kMixedRotateType] = 0;
}

void Section::OnJustify(int control_id) {
    const int found = justification_of_item(control_id);
    const int justification = found < 0 ? 0 : found;
    if (found >= 0) {
        show_justification(justification);
    }
    Attributes& current = CurrentGlyphAttributes();
    current.justification = justification;
    current.mixed[Attributes::kMixedJustification] = 0;
    if (!document() || !all_textual()) {
        return;
    }
    record(kJustifyStepString, false, [&](tarnix::document::UndoAction* action) {
        tarnix::document::SetTextJustification(*selection(), justification, action);
    });
    if (CQB_VemoTextWorkspace* w = workspace()) {
        w->RedrawCanvas(0);
        w->RefreshLayersPanel(false);
    }
}

void Section::OnJustificationOptions() {
    if (CQB_VemoTextWorkspace* w = workspace()) {
        w->ShowJustificationOptions();
    }
}
