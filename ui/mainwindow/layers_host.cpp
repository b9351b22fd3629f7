// The main window's side of the Layers list.
#include "ui/mainwindow/layers_host.h"

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "framework/colors/color_picker.h"
#include "ui/panels/properties/layers_section.h"
#include "ui/dialogs/layers/layers_ui.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

CQB_VemoPage* CQB_VemoWorkspaceLayersHost::GetListPage() {
    return CurrentPageOf(workspace_.GetCurrentDocument());
}

bool CQB_VemoWorkspaceLayersHost::RecordUndoStep(
    const CQB_WString& name, std::uint32_t snapshot_mode,
    const std::function<void(CQB_UndoAction_Vemo& action)>& change) {
    return workspace_.RecordUndoStep(name, snapshot_mode, change);
}

void CQB_VemoWorkspaceLayersHost::MarkDocumentChanged() {
    ::MarkDocumentChanged(workspace_.GetCurrentDocument());
}

void CQB_VemoWorkspaceLayersHost::RedrawCanvas(std::uint32_t flags) {
    workspace_.RedrawCanvas(flags);
}

void CQB_VemoWorkspaceLayersHost::OnSelectionChanged(int flag, bool auto_tabs) {
    CQB_VemoPage* page = GetListPage();
    if (page == nullptr) {
        return;
    }
    // A click on empty list space must not send the panel to another section.
    CQB_AppSettings& settings = GetAppSettings();
    const bool kept = settings.auto_prop_tabs;
    if (!auto_tabs) {
        settings.auto_prop_tabs = false;
    }
    workspace_.OnSelectionChanged(&page->selection, flag);
    settings.auto_prop_tabs = kept;
}

void CQB_VemoWorkspaceLayersHost::RefreshLayersPanel(bool scroll_to_top) {
    workspace_.RefreshLayersPanel(scroll_to_top);
}

bool CQB_VemoWorkspaceLayersHost::ChooseColor(CQB_Color& color) {
    if (color_chooser) {
        return color_chooser(color);
    }
    CQB_ColorPickerRecord record;
    record.color = color;
    record.mode = GetAppSettings().last_colorpick_cmode;
    CQB_ColorPickerDialog picker;
    picker.SetRecord(&record);
    bool chosen = false;
    picker.Run(workspace_.GetHwnd(), [&](CQB_Dialog* closed) {
        chosen = closed != nullptr && closed->EndResult() == ::win::IDOK;
    });
    if (chosen) {
        GetAppSettings().last_colorpick_cmode = record.mode;
        color = record.color;
    }
    return chosen;
}

void CQB_VemoWorkspaceLayersHost::ShowLayerProperties(CQB_VemoObject* object) {
    workspace_.GetLayersUI()->LayerProperties(object);
}

CQB_VemoLayersButton* CQB_VemoWorkspaceLayersHost::GetLayersButton(int item) {
    CQB_VemoLayersUI& layers = *workspace_.GetLayersUI();
    switch (item) {
        case CQB_VemoLayersUI::kDeleteButtonItem:
            return &layers.DeleteButton();
        case CQB_VemoLayersUI::kFolderButtonItem:
            return &layers.FolderButton();
        default:
            return nullptr;
    }
}

CQB_Menu* CQB_VemoWorkspaceLayersHost::GetLayersMenu() {
    return &workspace_.GetLayersUI()->LayersMenu();
}

void CQB_VemoWorkspaceLayersHost::UpdateLayersMenu() {
    workspace_.GetLayersUI()->UpdateMenu();
}

void CQB_VemoWorkspaceLayersHost::OnLayersMenuCommand(unsigned long id) {
    workspace_.GetLayersUI()->ForwardCommand(id);
}

bool CQB_VemoWorkspaceLayersHost::OnLayersButton(int item) {
    return workspace_.GetLayersUI()->OnCommand(item);
}

CQB_VemoPropertiesUI4::SectionFactory CQB_VemoWorkspaceDialog::layers_section_factory() {
    return [this](CQB_VemoPropertiesUI4::Slot slot, CQB_VemoPropertiesUI4* panel)
               -> std::unique_ptr<CQB_VemoPropertiesSectionUI4> {
        if (slot == CQB_VemoPropertiesUI4::kLayers) {
            auto section = std::make_unique<CQB_VemoLayersSection>(panel, layers_host_);
            section->List().forward_key = [this](const ::win::MSG& message) {
                if (message.message == ::win::WM_CHAR) {
                    canvas_.OnChar(message);
                } else {
                    canvas_.OnKeyDown(message);
                }
            };
            return section;
        }
        return CQB_VemoPropertiesUI4::BuildSection(slot, panel);
    };
}

CQB_VemoPropertiesSectionUI4* CQB_VemoWorkspaceDialog::GetLayersSection() {
    return properties_panel_.Section(CQB_VemoPropertiesUI4::kLayers);
}

CQB_VemoControlLayers* CQB_VemoWorkspaceDialog::GetLayersList() {
    auto* section = dynamic_cast<CQB_VemoLayersSection*>(GetLayersSection());
    return section != nullptr && section->List().GetHwnd() ? &section->List() : nullptr;
}

void CQB_VemoWorkspaceDialog::RefreshLayersPanel(bool scroll_to_top) {
    if (scroll_to_top) {
        layers_host_.SetFirstRow(0);
    }
    if (CQB_VemoControlLayers* list = GetLayersList()) {
        list->RedrawRows();
    }
}
