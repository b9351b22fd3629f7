// The Choose Pen Color dialog.
#include "ui/dialogs/fills/pen_color_dialog.h"

#include <algorithm>
#include <memory>

#include "document/fills/pen_set.h"
#include "framework/colors/color_picker.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/rename_dialog.h"
#include "ui/panels/properties/fill_stroke_apply.h"

using namespace ::win;

namespace tarnix::ui {

int pen_list_scroll_range(int list_height, std::size_t pens) {
    return whole_rows_scroll_range(list_height, CQB_VemoControlPenColors::kRow, pens);
}

}  // namespace tarnix::ui

CQB_VemoPenColorDialog::CQB_VemoPenColorDialog(CQB_VemoPenSetList* list, const CQB_VemoPen* pen,
                                               tarnix::ui::FillStrokeEditor* section)
    : list_(list), section_(section), pens_(this) {
    if (pen) {
        initial_ = *pen;
    }
}

CQB_VemoPenColorDialog::~CQB_VemoPenColorDialog() {
    pens_.SetPenSet(nullptr);
    if (menu_) {
        DestroyMenu(menu_);
    }
}

INT_PTR CQB_VemoPenColorDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoPenColorDialog::OnInitDialog() {
    BindControls();
    LoadValues();
    UpdateScrollRange();
    return true;
}

bool CQB_VemoPenColorDialog::BindControls() {
    view_.SetScrollBars(nullptr, &scroll_);
    pens_.AttachToScrollView(&view_);
    const bool bound = tarnix::ui::attach_items(
        *this, kDialogNumber,
        {{sets_, kSetList}, {scroll_, kScroll}, {pens_, kPens}, {menu_button_, kMenuButton}});
    scroll_.SetRange(0);
    scroll_.SetLineStep(1);
    scroll_.PositionEvent().Subscribe([this](long position) { OnScrollBarMoved(position); });
    menu_ = LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(kMenu));
    menu_button_.SetMenu(menu_, true);
    menu_button_.ChosenEvent().Subscribe([this](unsigned long command) { OnMenuCommand(command); });
    menu_button_.BeforeShowEvent().Subscribe([this](CQB_ControlButtonMenu*) { UpdateMenuStates(); });
    menu_button_.SetIcon(kMenuIcon);
    return bound;
}

void CQB_VemoPenColorDialog::LoadValues() {
    sets_.ResetContent();
    int selected = -1;
    const std::size_t count = list_ ? list_->sets.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CQB_VemoPenSet& set = *list_->sets[i];
        sets_.AddString(set.name.c_str());
        if (selected < 0 && initial_ && initial_->set_id == set.set_id) {
            selected = static_cast<int>(i);
        }
    }
    if (selected < 0 && count > 0) {
        selected = 0;
    }
    sets_.SetSelection(selected);
    ShowSelectedPenSet();
}

CQB_VemoPenSet* CQB_VemoPenColorDialog::SelectedSet() const {
    const int index = sets_.GetSelection();
    if (!list_ || index < 0 || static_cast<std::size_t>(index) >= list_->sets.size()) {
        return nullptr;
    }
    return list_->sets[static_cast<std::size_t>(index)].get();
}

void CQB_VemoPenColorDialog::ShowSelectedPenSet() {
    CQB_VemoPenSet* set = SelectedSet();
    if (initial_ && (!set || initial_->set_id != set->set_id)) {
        initial_.reset();
    }
    pens_.SetPenSet(set);
    const CQB_VemoPen* chosen = nullptr;
    for (std::size_t i = 0; set && initial_ && i < set->pens.size(); ++i) {
        if (set->pens[i]->pen_id == initial_->pen_id) {
            chosen = set->pens[i].get();
        }
    }
    pens_.SelectPen(chosen);
    pens_.SetScrollPosition(0, 0);
    // Kept to the set shown, so every pen of a longer set can be scrolled to.
    UpdateScrollRange();
}

void CQB_VemoPenColorDialog::UpdateScrollRange() {
    RECT client{};
    if (pens_.GetHwnd()) {
        ::win::GetClientRect(pens_.GetHwnd(), &client);
    }
    const CQB_VemoPenSet* set = pens_.GetPenSet();
    scroll_range_ =
        tarnix::ui::pen_list_scroll_range(client.bottom - client.top, set ? set->pens.size() : 0);
    scroll_.SetRange(scroll_range_);
}

void CQB_VemoPenColorDialog::OnScrollBarMoved(long position) {
    view_.ForwardToContent(0, static_cast<int>(position));
}

bool CQB_VemoPenColorDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (ApplyPen()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kSetList:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                ShowSelectedPenSet();
            }
            return true;
        case kPens:
        case kMenuButton:
            return true;
        default:
            break;
    }
    // The popup's commands also arrive as commands of the dialog (a posted or keyed choice).
    if (command_id >= tarnix::cmd::kPensAddPenSet && command_id <= tarnix::cmd::kPensRemoveColor) {
        OnMenuCommand(static_cast<unsigned long>(command_id));
        return true;
    }
    return false;
}

bool CQB_VemoPenColorDialog::IsMenuCommandEnabled(unsigned long command) const {
    const CQB_VemoPenSet* set = SelectedSet();
    const bool open_set = set && set->locked == 0;
    switch (command) {
        case tarnix::cmd::kPensAddPenSet:
            return true;
        case tarnix::cmd::kPensRenamePenSet:
        case tarnix::cmd::kPensRemovePenSet:
        case tarnix::cmd::kPensAddColor:
            return open_set;
        case tarnix::cmd::kPensRenameColor:
        case tarnix::cmd::kPensRemoveColor:
            return open_set && ChosenPen() != nullptr;
        default:
            return false;
    }
}

void CQB_VemoPenColorDialog::UpdateMenuStates() {
    if (!menu_) {
        return;
    }
    const HMENU popup = GetSubMenu(menu_, 0);
    for (unsigned long command :
         {tarnix::cmd::kPensAddPenSet, tarnix::cmd::kPensRenamePenSet,
          tarnix::cmd::kPensRemovePenSet, tarnix::cmd::kPensAddColor,
          tarnix::cmd::kPensRenameColor, tarnix::cmd::kPensRemoveColor}) {
        EnableMenuItem(popup, static_cast<UINT>(command),
                       MF_BYCOMMAND | (IsMenuCommandEnabled(command) ? MF_ENABLED : MF_GRAYED));
    }
}

void CQB_VemoPenColorDialog::OnMenuCommand(unsigned long command) {
    // A command greyed in the menu does nothing when it arrives another way.
    if (!IsMenuCommandEnabled(command)) {
        return;
    }
    switch (command) {
        case tarnix::cmd::kPensAddPenSet: AddPenSet(); break;
        case tarnix::cmd::kPensRenamePenSet: RenamePenSet(); break;
        case tarnix::cmd::kPensRemovePenSet: RemovePenSet(); break;
        case tarnix::cmd::kPensAddColor: AddColor(); break;
        case tarnix::cmd::kPensRenameColor: RenameColor(); break;
        case tarnix::cmd::kPensRemoveColor: RemoveColor(); break;
        default: break;
    }
}

bool CQB_VemoPenColorDialog::ApplyPen() {
    const CQB_VemoPen* pen = ChosenPen();
    if (!pen) {
        return false;
    }
    if (section_) {
        section_->ApplyChosenPen(*pen);
    }
    return true;
}

unsigned CQB_VemoPenColorDialog::ValidateName(const CQB_WString& name, int kind) const {
    if (kind == kNewSet || kind == kRenameSet) {
        return name.IsEmpty() ? kSetNameEmpty : 0;
    }
    if (name.IsEmpty()) {
        return kColorNameEmpty;
    }
    // The pen's own name counts too: a rename to another letter case is refused.
    if (const CQB_VemoPenSet* set = pens_.GetPenSet()) {
        for (const auto& pen : set->pens) {
            if (pen && pen->name.Equals(name.c_str(), false)) {
                return kColorNameTaken;
            }
        }
    }
    return 0;
}

bool CQB_VemoPenColorDialog::ask_name(unsigned caption, unsigned prompt, int kind,
                                      CQB_WString& name) {
    CQB_VemoRenameRequest request;
    request.caption_id = caption;
    request.prompt_id = prompt;
    request.name = name;
    request.kind = kind;
    request.validator = [this](const CQB_WString& typed, int asked) {
        return ValidateName(typed, asked);
    };
    CQB_VemoRenameDialog naming(request);
    if (naming.Run(GetHwnd()) != IDOK) {
        return false;
    }
    name = request.name;
    return true;
}

bool CQB_VemoPenColorDialog::ask_remove(unsigned caption, unsigned question,
                                        const CQB_WString& name) {
    return AskRes(GetHwnd(), MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL, caption, question,
                  name.c_str()) == IDYES;
}

bool CQB_VemoPenColorDialog::pick_color(CQB_Color& color) {
    if (choose_color_) {
        return choose_color_(color);
    }
    CQB_ColorPickerRecord record;
    record.color = color;
    CQB_ColorPickerDialog picker;
    picker.SetRecord(&record);
    bool chosen = false;
    picker.Run(GetHwnd(), [&](CQB_Dialog* closed) {
        chosen = closed != nullptr && closed->EndResult() == IDOK;
    });
    if (chosen) {
        color = record.color;
    }
    return chosen;
}

void CQB_VemoPenColorDialog::write_set(CQB_VemoPenSet& set) {
    // A set that never had a file (one made before its folder existed) gets one now.
    if (set.file_path.IsEmpty() && list_) {
        CQB_FilePath path;
        if (list_->new_set_path(set.name, path)) {
            set.WriteXml(&path);
        }
        return;
    }
    set.WriteXml(nullptr);
}

void CQB_VemoPenColorDialog::AddPenSet() {
    CQB_WString name;
    if (ask_name(kSetCaption, kSetPrompt, kNewSet, name)) {
        AddPenSetNamed(name);
    }
}

bool CQB_VemoPenColorDialog::AddPenSetNamed(const CQB_WString& name) {
    if (!list_ || name.IsEmpty()) {
        return false;
    }
    auto set = std::make_unique<CQB_VemoPenSet>();
    set->name = name;
    CQB_VemoPenSet& added = *set;
    // The path is taken before the set joins the list, so no other set's file is chosen.
    CQB_FilePath path;
    const bool placed = list_->new_set_path(name, path);
    list_->sets.push_back(std::move(set));
    LoadValues();
    if (placed) {
        added.WriteXml(&path);
    }
    return true;
}

void CQB_VemoPenColorDialog::RenamePenSet() {
    CQB_VemoPenSet* set = SelectedSet();
    if (!set) {
        return;
    }
    CQB_WString name = set->name;
    if (ask_name(kSetCaption, kSetPrompt, kRenameSet, name)) {
        RenamePenSetTo(name);
    }
}

bool CQB_VemoPenColorDialog::RenamePenSetTo(const CQB_WString& name) {
    CQB_VemoPenSet* set = SelectedSet();
    if (!set || set->locked != 0 || name.IsEmpty() || set->name.Equals(name.c_str(), true)) {
        return false;
    }
    const int shown = sets_.GetSelection();
    set->name = name;
    for (const auto& pen : set->pens) {
        pen->set_name = name;
    }
    LoadValues();
    // The set stays the one shown; its file keeps its name.
    sets_.SetSelection(shown);
    ShowSelectedPenSet();
    write_set(*set);
    return true;
}

void CQB_VemoPenColorDialog::RemovePenSet() {
    if (CQB_VemoPenSet* set = SelectedSet();
        set && ask_remove(kRemoveSetCaption, kRemoveSetQuestion, set->name)) {
        RemoveShownPenSet();
    }
}

bool CQB_VemoPenColorDialog::RemoveShownPenSet() {
    CQB_VemoPenSet* set = SelectedSet();
    if (!set || set->locked != 0) {
        return false;
    }
    initial_.reset();
    // The list lets go of the set before it is freed.
    pens_.SetPenSet(nullptr);
    if (!set->file_path.IsEmpty() && set->file_path.Exists()) {
        set->file_path.DeleteFile();
    }
    auto found = std::find_if(list_->sets.begin(), list_->sets.end(),
                              [set](const auto& own) { return own.get() == set; });
    std::unique_ptr<CQB_VemoPenSet> removed = std::move(*found);
    list_->sets.erase(found);
    if (list_->default_set == set) {
        list_->default_set = list_->sets.empty() ? nullptr : list_->sets.front().get();
    }
    CQB_VemoPenSet::DeleteSet(std::move(removed));
    LoadValues();
    return true;
}

void CQB_VemoPenColorDialog::AddColor() {
    if (!SelectedSet()) {
        return;
    }
    CQB_Color color = CQB_Color::Black();
    CQB_WString name;
    if (pick_color(color) && ask_name(kColorCaption, kColorPrompt, kNewColor, name)) {
        AddColorNamed(color, name);
    }
}

bool CQB_VemoPenColorDialog::AddColorNamed(const CQB_Color& color, const CQB_WString& name) {
    CQB_VemoPenSet* set = pens_.GetPenSet();
    if (!set || set->locked != 0 || ValidateName(name, kNewColor) != 0) {
        return false;
    }
    auto pen = std::make_unique<CQB_VemoPen>();
    pen->color = color;
    pen->name = name;
    set->AddPen(std::move(pen));
    UpdateScrollRange();
    pens_.Present();
    write_set(*set);
    return true;
}

void CQB_VemoPenColorDialog::RenameColor() {
    CQB_VemoPen* pen = ChosenPen();
    if (!pen) {
        return;
    }
    CQB_WString name = pen->name;
    if (ask_name(kColorCaption, kColorPrompt, kRenameColor, name)) {
        RenameColorTo(name);
    }
}

bool CQB_VemoPenColorDialog::RenameColorTo(const CQB_WString& name) {
    CQB_VemoPen* pen = ChosenPen();
    CQB_VemoPenSet* set = pens_.GetPenSet();
    if (!pen || !set || set->locked != 0 || ValidateName(name, kRenameColor) != 0) {
        return false;
    }
    pen->name = name;
    pens_.Present();
    write_set(*set);
    return true;
}

void CQB_VemoPenColorDialog::RemoveColor() {
    if (CQB_VemoPen* pen = ChosenPen();
        pen && ask_remove(kRemoveColorCaption, kRemoveColorQuestion, pen->name)) {
        RemoveChosenColor();
    }
}

bool CQB_VemoPenColorDialog::RemoveChosenColor() {
    CQB_VemoPen* pen = ChosenPen();
    CQB_VemoPenSet* set = pens_.GetPenSet();
    if (!pen || !set || set->locked != 0) {
        return false;
    }
    pens_.SelectPen(nullptr);
    initial_.reset();
    set->RemovePen(pen->pen_id);
    UpdateScrollRange();
    pens_.Present();
    write_set(*set);
    return true;
}
