// The main window's mat size, orientation, material size and ruler-unit commands and the check
// marks of their menus.
#include <algorithm>
#include <functional>
#include <memory>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/menu.h"
#include "ui/canvas/canvas_view.h"
#include "ui/cutting/dialogs/custom_size_dialogs.h"
#include "ui/host/edit_step.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

constexpr unsigned kRotateCaption = 971;
constexpr unsigned kRotateQuestion = 972;
constexpr unsigned kRotateQuestionType = MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND;

// The canvas's orientation code for a document.
std::uint32_t orientation_code(const CQB_VemoDocument& document) {
    return document.orientation == CQB_VemoDocument::kVertical ? 2u : tarnix::ui::kMatLandscape;
}

double inches(std::int32_t thousandths) {
    return static_cast<double>(thousandths) / 1000.0;
}

bool page_has_layers(const CQB_VemoDocument& document) {
    const CQB_VemoPage* page = document.current_page;
    const CQB_VemoObject* root = page != nullptr ? page->GetRoot() : nullptr;
    return root != nullptr && !root->children.empty();
}

// Only the item checked, among the items the menu holds.
void check_only(CQB_Menu* menu, unsigned item) {
    if (menu == nullptr || !menu->GetHandle()) {
        return;
    }
    menu->ClearChecks();
    menu->SetItemState(item, false, true);
}

}  // namespace

void CQB_VemoWorkspaceDialog::OnMatSizeCommand(unsigned command_id) {
    if (command_id == tarnix::ui::kCustomMatSizeItem) {
        RunCustomMatSizeDialog();
        return;
    }
    if (const tarnix::ui::MatSizeRow* row = tarnix::ui::FindMatSizeRow(command_id)) {
        SetMatSize(row->short_side, row->long_side);
    }
}

void CQB_VemoWorkspaceDialog::SetMatSizeByCommand(int command_id) {
    OnMatSizeCommand(static_cast<unsigned>(command_id));
}

void CQB_VemoWorkspaceDialog::SetMatOrientation(std::int32_t orientation) {
    OnMatOrientationCommand(orientation == CQB_VemoDocument::kVertical ? tarnix::ui::kPortraitItem
                                                                     : tarnix::ui::kLandscapeItem);
}

void CQB_VemoWorkspaceDialog::SetDocumentUnits(int units) {
    OnRulerUnits(static_cast<int>(tarnix::ui::RulerUnitsCommand(units)));
}

void CQB_VemoWorkspaceDialog::RunCustomMatSizeDialog() {
    if (GetCurrentDocument() != nullptr) {
        CQB_VemoCustomMatSizeDialog(this).Run(GetHwnd());
    }
}

bool CQB_VemoWorkspaceDialog::RunCustomMaterialSizeDialog(std::int32_t* width,
                                                          std::int32_t* height) {
    return CQB_VemoCustomMaterialSizeDialog(width, height).Run(GetHwnd()) == IDOK;
}

void CQB_VemoWorkspaceDialog::SetMatSize(std::int32_t short_side, std::int32_t long_side) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    const bool changed = document->mat_width != long_side || document->mat_height != short_side;
    if (!document->SetMediaSizeThousandthsSwapped(short_side, long_side)) {
        return;
    }
    canvas_.SetMaterialSize(inches(document->material_width), inches(document->material_height), 0);
    ApplyMatSize(inches(document->mat_width), inches(document->mat_height), changed ? 3u : 1u);
    FillMaterialSizeMenu(nullptr);
    RefreshDocumentSection();
    RefreshPropertiesPanel();
}

void CQB_VemoWorkspaceDialog::ApplyMatSize(double long_side, double short_side,
                                           std::uint32_t flags) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    std::uint32_t code = orientation_code(*document);
    if (flags & 1u) {
        code |= tarnix::ui::kMatDrawNow;
    }
    canvas_.SetMatSize(long_side, short_side, code);
    FillMatSizeMenu(nullptr);
    UpdateScrollBars();
    SetScrollPosition(0, 0);
    if (flags & 2u) {
        SetZoom(canvas_.GetFitZoom(1), 0, 0);
    }
}

void CQB_VemoWorkspaceDialog::OnMatOrientationCommand(unsigned command_id) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    std::int32_t orientation = document->orientation;
    if (command_id == tarnix::ui::kLandscapeItem) {
        orientation = CQB_VemoDocument::kHorizontal;
    } else if (command_id == tarnix::ui::kPortraitItem) {
        orientation = CQB_VemoDocument::kVertical;
    }
    if (orientation == document->orientation) {
        document->UpdateCutArea();
    } else if (page_has_layers(*document)) {
        const int answer =
            AskRes(GetHwnd(), kRotateQuestionType, IDCANCEL, kRotateCaption, kRotateQuestion);
        OnRotateObjectsAnswer(answer, orientation);
        return;
    } else {
        document->SetOrientation(orientation, false);
        MarkDocumentChanged(document);
    }
    UpdateOrientationChecks(orientation);
    RefreshDocumentSection();
}

void CQB_VemoWorkspaceDialog::OnRotateObjectsAnswer(int answer, std::int32_t orientation) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (answer == IDCANCEL || document == nullptr) {
        return;
    }
    if (answer == IDYES) {
        // The turn moves objects of every page: one step keeps them all and the mat values, so
        // the history's earlier snapshots still match the pages after an undo.
        constexpr std::uint32_t kWhole =
            CQB_UndoAction_Vemo::kSnapshotMode | CQB_UndoAction_Vemo::kWholeDocumentMode;
        std::unique_ptr<CQB_UndoAction_Vemo> action =
            tarnix::ui::start_edit_step(*this, CQB_WString(kRotateCaption), kWhole);
        document->SetOrientation(orientation, true);
        tarnix::ui::add_edit_step(*this, std::move(action), kWhole);
        RedrawCanvas(0);
    } else {
        document->SetOrientation(orientation, false);
    }
    MarkDocumentChanged(document);
    UpdateOrientationChecks(orientation);
    RefreshDocumentSection();
}

void CQB_VemoWorkspaceDialog::UpdateOrientationChecks(std::int32_t orientation) {
    if (GetCurrentDocument() == nullptr) {
        return;
    }
    check_only(GetMenuObject(kMatOrientationMenuObject),
               orientation == CQB_VemoDocument::kVertical ? tarnix::ui::kPortraitItem
                                                          : tarnix::ui::kLandscapeItem);
    canvas_.ReapplyMatAndMaterialSize(orientation == CQB_VemoDocument::kVertical ? 6u : 5u);
    UpdateScrollBars();
}

void CQB_VemoWorkspaceDialog::RefreshMatMenus(const CQB_VemoDocument& document) {
    FillMatSizeMenu(nullptr);
    FillMaterialSizeMenu(nullptr);
    FillRulerUnitsMenu(nullptr);
    UpdateOrientationChecks(document.orientation);
}

void CQB_VemoWorkspaceDialog::OnMaterialSizeCommand(unsigned command_id) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    std::int32_t width = document->material_width;
    std::int32_t height = document->material_height;
    if (const tarnix::ui::MaterialSizeRow* row = tarnix::ui::FindMaterialSizeRow(command_id)) {
        width = row->width;
        height = row->height;
    } else if (command_id == tarnix::ui::kCustomMaterialSizeItem) {
        if (!RunCustomMaterialSizeDialog(&width, &height)) {
            return;
        }
    } else {
        return;
    }
    width = std::min(width, document->mat_width);
    height = std::min(height, document->mat_height);
    if (width < 1000 || height < 1000) {
        return;
    }
    document->material_width = width;
    document->material_height = height;
    SetMaterialSize(width, height, true);
}

void CQB_VemoWorkspaceDialog::SetMaterialSize(std::int32_t width, std::int32_t height,
                                              bool redraw) {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    std::uint32_t code = orientation_code(*document);
    if (redraw) {
        code |= tarnix::ui::kMatDrawNow;
    }
    canvas_.SetMaterialSize(inches(width), inches(height), code);
    FillMaterialSizeMenu(nullptr);
}

void CQB_VemoWorkspaceDialog::OnRulerUnits(int command_id) {
    CQB_VemoDocument* document = GetCurrentDocument();
    const int units = tarnix::ui::RulerUnitsOfCommand(static_cast<unsigned>(command_id));
    if (document == nullptr || units < 0) {
        return;
    }
    if (document->units != units) {
        document->units = units;
        MarkDocumentChanged(document);
    }
    ApplyRulerUnits();
}

void CQB_VemoWorkspaceDialog::ApplyRulerUnits() {
    CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    canvas_.RelayoutMat(document->units,
                        document->orientation == CQB_VemoDocument::kVertical ? 6u : 5u);
    FillRulerUnitsMenu(nullptr);
    UpdateSnapChecks();
    properties_panel_.NotifyUnitsChanged();
    RefreshPropertiesPanel();
}

void CQB_VemoWorkspaceDialog::FillMatSizeMenu(CQB_Menu* menu) {
    if (menu == nullptr) {
        menu = GetMenuObject(kMatSizeMenuObject);
    }
    if (menu == nullptr || !menu->GetHandle()) {
        return;
    }
    tarnix::ui::RebuildCustomMatItems(menu, FindFreeCustomMatList());
    menu->ClearChecks();
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (document == nullptr) {
        return;
    }
    menu->SetItemState(tarnix::ui::MatSizeCheckItem(document->mat_height, document->mat_width,
                                                    FindFreeCustomMatList(),
                                                    GetAppSettings().last_mat_custom),
                       false, true);
}

void CQB_VemoWorkspaceDialog::FillMaterialSizeMenu(CQB_Menu* menu) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (menu == nullptr) {
        menu = GetMenuObject(kMaterialSizeMenuObject);
    }
    if (document == nullptr || menu == nullptr || !menu->GetHandle()) {
        return;
    }
    const unsigned checked =
        tarnix::ui::MaterialSizeCheckItem(document->material_width, document->material_height);
    for (const tarnix::ui::MaterialSizeRow& row : tarnix::ui::kMaterialSizeRows) {
        menu->SetItemState(row.command, false, row.command == checked);
    }
    menu->SetItemState(tarnix::ui::kCustomMaterialSizeItem, false,
                       checked == tarnix::ui::kCustomMaterialSizeItem);
}

void CQB_VemoWorkspaceDialog::FillRulerUnitsMenu(CQB_Menu* menu) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    if (menu == nullptr) {
        menu = GetMenuObject(kRulerUnitsMenuObject);
    }
    const unsigned item = document != nullptr ? tarnix::ui::RulerUnitsCommand(document->units) : 0;
    if (item != 0) {
        check_only(menu, item);
    }
}

void CQB_VemoWorkspaceDialog::OnEditUndo() {
    follow_orientation([this] { CQB_VemoWorkspaceUI::OnEditUndo(); });
}

void CQB_VemoWorkspaceDialog::OnEditRedo() {
    follow_orientation([this] { CQB_VemoWorkspaceUI::OnEditRedo(); });
}

void CQB_VemoWorkspaceDialog::follow_orientation(const std::function<void()>& step) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    const std::int32_t before = document != nullptr ? document->orientation : -1;
    step();
    if (document != nullptr && document == GetCurrentDocument() &&
        document->orientation != before) {
        UpdateOrientationChecks(document->orientation);
        RefreshDocumentSection();
    }
}
