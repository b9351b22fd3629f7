// Not Purchased: the titles of the designs the opened project uses that the signed-in account
// does not own, one a row, with OK. It changes nothing.
#pragma once

#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoDesignsNotPurchasedDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 608;
    static constexpr int kDialogNumber = 2954;
    static constexpr int kTitleList = 1600;
    // The narrowest the column is.
    static constexpr int kColumnWidth = 300;

    explicit CQB_VemoDesignsNotPurchasedDialog(std::vector<std::wstring> titles);

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    const std::vector<std::wstring>& Titles() const { return titles_; }
    CQB_ControlListView& TitleList() { return list_; }

private:
    std::vector<std::wstring> titles_;
    CQB_ControlListView list_;
};
