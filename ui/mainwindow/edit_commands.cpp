// The undo hand-off every editing command records through, and the Edit menu's commands: copy,
// cut, paste, paste in place, undo, redo, select and deselect all, delete; placing a new object.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/files/file_path.h"
#include "core/system/clipboard.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/menu.h"
#include "geometry/kit/matrix.h"
#include "platform/win/win_defs.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/held_repaints.h"
#include "ui/canvas/tool_ui.h"
#include "ui/host/edit_step.h"
#include "ui/mainwindow/command_steps.h"
#include "ui/mainwindow/edit_clipboard.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace {

using tarnix::ui::current_page;

constexpr unsigned kUndoItem = tarnix::cmd::kEditUndo;
constexpr unsigned kRedoItem = tarnix::cmd::kEditRedo;
constexpr unsigned kAddShapeString = 598;
constexpr unsigned kDeleteShapeString = 599;
constexpr unsigned kCutString = 747;
constexpr unsigned kPasteString = 748;
constexpr unsigned kPasteInPlaceString = 749;
// The menu shows no longer undo and redo texts.
constexpr std::size_t kMaxUndoItemText = 128;
// The tool that handles undo and redo itself while it is active.
constexpr std::int32_t kSelfUndoingTool = 36;

// The keys of the accelerator table, shown beside the items as every other item shows its own.
constexpr const wchar_t* kUndoShortcut = L"Ctrl+Z";
constexpr const wchar_t* kRedoShortcut = L"Ctrl+Shift+Z";

// "Undo (Cut)": the plain label and the action's name, cut to the menu's length, then the key.
std::wstring labelled(const CQB_WString& plain, const CQB_UndoAction* action,
                      const wchar_t* shortcut) {
    std::wstring text = plain.c_str();
    if (action) {
        text += L" (";
        text += action->name.c_str();
        text += L")";
    }
    const std::wstring key = std::wstring(L"\t") + shortcut;
    if (text.size() + key.size() > kMaxUndoItemText) {
        text.resize(kMaxUndoItemText - key.size());
    }
    return text + key;
}

}  // namespace

std::unique_ptr<CQB_UndoAction_Vemo> CQB_VemoWorkspaceUI::BeginUndoAction(const CQB_WString& name,
                                                                          std::uint32_t flags) {
    return tarnix::ui::make_undo_action(GetCurrentDocument(), name, flags);
}

// The history writes the autosave index itself when it takes the action.
void CQB_VemoWorkspaceUI::AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    if (tarnix::ui::take_undo_action(GetCurrentDocument(), std::move(action))) {
        RefreshUndoRedoItems();
    }
}

bool CQB_VemoWorkspaceUI::RecordUndoStep(
    const CQB_WString& name, std::uint32_t snapshot_mode,
    const std::function<void(CQB_UndoAction_Vemo& action)>& change, std::uint32_t flags) {
    if (!current_page(*this)) {
        return false;
    }
    const bool changed = tarnix::ui::record_edit_step(*this, name, snapshot_mode, change, flags);
    if (changed && current_page(*this)) {
        refresh_command_states();
    }
    return changed;
}

void CQB_VemoWorkspaceUI::RefreshUndoRedoItems() {
    CQB_VemoDocument* document = GetCurrentDocument();
    const CQB_UndoManager* history = document ? &document->GetUndoManager() : nullptr;
    const CQB_UndoAction* undo = history ? history->GetUndoAction() : nullptr;
    const CQB_UndoAction* redo = history ? history->GetRedoAction() : nullptr;
    if (CQB_Menu* menu = GetMenuObject(kEditMenuObject)) {
        menu->SetItemText(labelled(CQB_WString(577u), undo, kUndoShortcut).c_str(), kUndoItem,
                          false);
        menu->SetItemText(labelled(CQB_WString(578u), redo, kRedoShortcut).c_str(), kRedoItem,
                          false);
    }
    EnableUndoItem(undo != nullptr);
    EnableRedoItem(redo != nullptr);
}

void CQB_VemoWorkspaceUI::put_clipboard_marker() {
    CQB_Clipboard* clipboard = GetClipboard();
    if (!clipboard) {
        return;
    }
    // Registered at start-up; again here costs nothing and covers a start without those steps.
    clipboard->RegisterPrivateFormat(kPrivateObjectFormat, kPrivateObjectMarker);
    clipboard->SetPrivateMarker(kPrivateObjectMarker, GetWindowHandle());
}

void CQB_VemoWorkspaceUI::OnEditCopy() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    CQB_VemoControlMatUI* canvas = GetCanvas();
    if (canvas && canvas->activeTool && canvas->activeTool->OnCopy()) {
        EnablePasteItems(true);
        return;
    }
    clipboard_list_->CopySelection(&page->selection);
    const bool copied = !clipboard_list_->copies.empty();
    if (copied) {
        put_clipboard_marker();
    }
    EnablePasteItems(copied);
}

void CQB_VemoWorkspaceUI::OnEditCut() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    const bool cut = RecordUndoStep(CQB_WString(kCutString), 0, [&](CQB_UndoAction_Vemo& action) {
        clipboard_list_->CopySelection(&page->selection);
        page->DeleteObjects(nullptr, &action);
    });
    if (!cut) {
        return;
    }
    RefreshDocumentFontList(false);
    const bool copied = !clipboard_list_->copies.empty();
    if (copied) {
        put_clipboard_marker();
    }
    EnablePasteItems(copied);
}

void CQB_VemoWorkspaceUI::paste_copies(unsigned name_id, bool offset) {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return;
    }
    const bool pasted =
        RecordUndoStep(CQB_WString(name_id), 0, [&](CQB_UndoAction_Vemo& action) {
            clipboard_list_->PasteInto(page, offset, &action, nullptr);
            OnSelectionChanged(&page->selection, 0);
        });
    if (pasted) {
        RefreshDocumentFontList(false);
    }
}

void CQB_VemoWorkspaceUI::OnEditPaste() {
    CQB_VemoPage* page = current_page(*this);
    CQB_Clipboard* clipboard = GetClipboard();
    if (!page || !clipboard) {
        return;
    }
    clipboard->RegisterPrivateFormat(kPrivateObjectFormat, kPrivateObjectMarker);
    const std::uint32_t held = clipboard->GetAvailableFormat(1 | 4, nullptr, GetWindowHandle());
    if (held == 3) {
        paste_copies(kPasteString, true);
        return;
    }
    CQB_WString text;
    if (held != 1 || !clipboard->GetText(text, GetWindowHandle())) {
        return;
    }
    const std::wstring pasted = text.c_str();
    CQB_FilePath file;
    if (tarnix::ui::ClipboardFilePath(pasted, file)) {
        PlaceFileOnWorker(file);
        return;
    }
    // Into one selected text, the pasted text takes the place of its selected characters.
    std::wstring result = pasted;
    if (auto* single = dynamic_cast<CQB_VemoObjectGroupText*>(page->selection.GetSingleText())) {
        CQB_WString characters;
        single->GetString(characters, 0, false);
        int start = 0;
        int end = 0;
        single->GetSelectionRange(&start, &end);
        result = tarnix::ui::ReplaceTextRange(characters.c_str(), start, end, pasted);
    }
    SetSelectedTextString(CQB_WString(result.c_str()));
}

void CQB_VemoWorkspaceUI::OnEditPasteInPlace() {
    paste_copies(kPasteInPlaceString, false);
}

void CQB_VemoWorkspaceUI::step_history(bool redo) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (!document) {
        return;
    }
    undo_busy_ = true;
    CQB_UndoManager_Vemo& history = document->GetUndoManager();
    history.state = redo ? CQB_UndoManager::kRedoAsked : CQB_UndoManager::kUndoAsked;
    CQB_VemoControlMatUI* canvas = GetCanvas();
    // The tool, the selection and the step itself each ask for a picture; one is drawn.
    const tarnix::ui::HeldRepaints drawn_once(canvas);
    if (canvas) {
        canvas->FinishTool();
    }
    if (redo) {
        history.Redo();
    } else {
        history.Undo();
    }
    RefreshProperties();
    RefreshUndoRedoItems();
    if (document->current_page) {
        refresh_command_states();
        RefreshToolOptionsForSelection();
    }
    SelectTool(document->tool_data.tool_kind);
    CQB_VemoToolUI* tool = canvas ? canvas->activeTool : nullptr;
    if (document->tool_data.tool_kind == kSelfUndoingTool && tool) {
        if (redo) {
            tool->OnAfterRedo();
        } else {
            tool->OnAfterUndo();
        }
        undo_busy_ = false;
        return;
    }
    RedrawCanvas(0);
    InvalidatePageBar();
    RebuildPagesMenu();
    RefreshLayersPanel(false);
    undo_busy_ = false;
}

void CQB_VemoWorkspaceUI::OnEditUndo() {
    step_history(false);
}

void CQB_VemoWorkspaceUI::OnEditRedo() {
    step_history(true);
}

void CQB_VemoWorkspaceUI::OnEditSelectAll() {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->SelectAll();
    }
}

void CQB_VemoWorkspaceUI::OnEditDeselectAll() {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->DeselectAll();
    }
}

bool CQB_VemoWorkspaceUI::DeleteSelection() {
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->KeyDown(::win::VK_DELETE);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::DeleteSelectedObjects() {
    CQB_VemoPage* page = current_page(*this);
    if (!page) {
        return false;
    }
    // Nothing selected changes nothing, so no step is kept.
    RecordUndoStep(CQB_WString(kDeleteShapeString), 0, [&](CQB_UndoAction_Vemo& action) {
        if (!page->selection.objects.empty()) {
            page->DeleteObjects(nullptr, &action);
        }
    });
    RefreshProperties();
    return true;
}

bool CQB_VemoWorkspaceUI::AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement,
                                          double x, double y) {
    CQB_VemoPage* page = current_page(*this);
    if (!page || !object) {
        return false;
    }
    std::unique_ptr<CQB_VemoObject> copy;
    if (placement & 0x1) {
        copy = object->Duplicate(kCopyGeometry, 0);
        if (!copy) {
            return false;
        }
        copy->TransformPaths(CQB_Matrix3x3(), 0);
        object = copy.get();
    }
    if (placement & 0x800) {
        object->SetCutDrawType(3);
    }
    double width = 0;
    double height = 0;
    object->GetSize(&width, &height);
    if (placement & 0x20) {
        object->SetPosition(0, 0);
    } else if (placement & 0x40) {
        double px = 0;
        double py = 0;
        if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
            canvas->GetVisibleQuarterPoint(&px, &py);
        }
        object->SetPosition(px, py);
    } else if (placement & 0x100) {
        object->SetPosition(x, y);
        row_box_ = {x, y, x + width, y + height};
    } else if (placement & 0x200) {
        object->SetPosition(row_box_[2], row_box_[1]);
        row_box_[2] += width;
        row_box_[3] = std::max(row_box_[3], row_box_[1] + height);
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action;
    if (!(placement & 0x80)) {
        action = tarnix::ui::begin_edit_step(*this, CQB_WString(kAddShapeString), 2);
    }
    tarnix::ui::open_edit_step(action.get());
    const bool added = page->AddObject(object, (placement & 0x1000) ? 2 : 0, action.get());
    if (added) {
        page->selection.SelectExclusive(object);
        // The page owns the copy; the caller keeps its object.
        (void)copy.release();
    }
    // An action not added takes its files with it.
    tarnix::ui::close_edit_step(*this, std::move(action));
    if (!(placement & 0x400)) {
        RedrawCanvas(0);
        OnSelectionChanged(&page->selection, 0);
    }
    return added;
}

bool CQB_VemoWorkspaceUI::AddPartsToPage(CQB_VemoObject& parts) {
    CQB_VemoPage* page = current_page(*this);
    if (!page || parts.children.empty()) {
        return false;
    }
    double px = 0;
    double py = 0;
    if (CQB_VemoControlMatUI* canvas = GetCanvas()) {
        canvas->GetVisibleQuarterPoint(&px, &py);
    }
    // The parts keep where they lie against each other.
    parts.SetPosition(px, py);
    std::vector<CQB_VemoObject*> children;
    for (const std::unique_ptr<CQB_VemoObject>& child : parts.children) {
        children.push_back(child.get());
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*this, CQB_WString(kAddShapeString), 2);
    tarnix::ui::open_edit_step(action.get());
    page->selection.Clear();
    bool added = false;
    for (CQB_VemoObject* child : children) {
        parts.RemoveChild(child, false, nullptr);
        std::unique_ptr<CQB_VemoObject> part(child);
        if (page->AddObject(part.get(), 0, action.get())) {
            page->selection.Add(part.release(), false, true);
            added = true;
        }
    }
    tarnix::ui::close_edit_step(*this, std::move(action));
    RedrawCanvas(0);
    OnSelectionChanged(&page->selection, 0);
    return added;
}

// What the workspace does after a selection change; the main window adds its own steps.
void CQB_VemoWorkspaceUI::OnSelectionChanged(CQB_VemoSelectionList* selection, int flag) {
    RefreshProperties();
    refresh_command_states();
    if (flag) {
        RefreshLayersPanel(false);
    }
}
