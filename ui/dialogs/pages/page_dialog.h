// Page Properties: the name and colour of a page, or of a new page when opened without one.
// Adding a page is one undo step; renaming or recolouring one is not recorded.
#pragma once

#include <memory>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoPage;

class CQB_VemoPageDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 263;
    static constexpr int kDialogNumber = 2106;
    static constexpr int kName = 1699;
    static constexpr int kColor = 1113;

    // Null `page`: OK adds a page to the current document.
    CQB_VemoPageDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoPageDialog() override;

    bool BindControls() override;
    void LoadValues() override;
    // Takes the name and colour; false (with the error box) for an empty name.
    bool StoreValues() override;

    CQB_VemoPage* GetPage() const { return page_; }

protected:
    // A new page is added, or the page takes the values; an empty name keeps the dialog open.
    bool Accept() override;

private:
    void apply_to_page();
    void add_page();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    CQB_WString name_;
    CQB_Color color_;
    CQB_ControlEditBox name_box_;
    CQB_ControlColorButton color_button_{this};
    // Kept until the history takes it.
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
};
