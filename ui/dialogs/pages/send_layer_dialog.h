// Send Layer To Page: the selection moves from the current page to another page of the
// document, arriving there selected. One undo step brings it back.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoPage;

class CQB_VemoSendLayerDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 303;
    static constexpr int kDialogNumber = 2114;
    static constexpr int kLayerName = 1170;
    static constexpr int kPageList = 1167;
    static constexpr int kMakeCopy = 1169;

    explicit CQB_VemoSendLayerDialog(CQB_VemoDialogHost& workspace);
    ~CQB_VemoSendLayerDialog() override;

    bool BindControls() override;
    // The selection's name, and the document's pages but the current one.
    void FillLists() override;
    // Sends the selection to the chosen page; false when nothing was sent.
    bool SendToPage();

protected:
    // OK sends, and ends the dialog even when nothing was sent.
    bool Accept() override;

private:
    CQB_VemoDialogHost& workspace_;
    CQB_ControlStaticText layer_name_;
    CQB_ControlDropList page_list_;
    CQB_ControlCheckBox make_copy_;
    // Entry n of the page list; the document's pages but the current one.
    std::vector<CQB_VemoPage*> targets_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
};
