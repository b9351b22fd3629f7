// What the Layers list asks of the main window: the current page, its one undo helper, the
// canvas, the selection notice and the colour picker.
#pragma once

#include <functional>

#include "ui/panels/properties/layers_list.h"

class CQB_VemoWorkspaceUI;

class CQB_VemoWorkspaceLayersHost : public CQB_VemoLayersListHost {
public:
    explicit CQB_VemoWorkspaceLayersHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoPage* GetListPage() override;
    bool RecordUndoStep(const CQB_WString& name, std::uint32_t snapshot_mode,
                        const std::function<void(CQB_UndoAction_Vemo& action)>& change) override;
    void MarkDocumentChanged() override;
    void RedrawCanvas(std::uint32_t flags) override;
    void OnSelectionChanged(int flag, bool auto_tabs) override;
    void RefreshLayersPanel(bool scroll_to_top) override;
    void UpdateScrollRange() override {}
    int GetFirstRow() override { return first_row_; }
    void SetFirstRow(int row) override { first_row_ = row; }
    bool ChooseColor(CQB_Color& color) override;
    void ShowLayerProperties(CQB_VemoObject* object) override;
    CQB_VemoLayersButton* GetLayersButton(int item) override;
    CQB_Menu* GetLayersMenu() override;
    void UpdateLayersMenu() override;
    void OnLayersMenuCommand(unsigned long id) override;
    bool OnLayersButton(int item) override;

    // Stands in for the modal picker where no person answers it (tests, scripted runs).
    std::function<bool(CQB_Color& color)> color_chooser;

private:
    CQB_VemoWorkspaceUI& workspace_;
    int first_row_ = 0;
};
