// Replace Designs: the publish items whose files already exist, each ticked to be overwritten;
// "Replace Files" writes the ticks into the items' replace flags.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoOnlineAccount;
class CQB_VemoPublishItem;

namespace tarnix::ui {

// The items the rows show, in the id list's order: an index outside `items` (or naming no
// item) has no row.
std::vector<CQB_VemoPublishItem*> ReplaceDialogRows(const std::vector<std::int32_t>& ids,
                                                    const std::vector<CQB_VemoPublishItem*>& items);

}  // namespace tarnix::ui

class CQB_VemoPublishReplaceDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 524;
    static constexpr int kDialogNumber = 2191;
    static constexpr int kList = 1670;
    static constexpr int kReplaceFiles = 1671;
    static constexpr unsigned kTitleHeader = 660;
    static constexpr int kTickWidth = 40;
    static constexpr int kTitleWidth = 380;
    static constexpr std::size_t kMaxTitleChars = 255;

    // The rows come from the id list of the account's session; `second_items`, when given, is
    // shown in place of `items`. None of them is owned.
    CQB_VemoPublishReplaceDialog(const std::vector<CQB_VemoPublishItem*>& items,
                                 CQB_VemoOnlineAccount* account,
                                 const std::vector<CQB_VemoPublishItem*>* second_items = nullptr);

    bool BindControls() override;
    bool InitControls() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // Runs modally from resource 524 over `owner`: IDOK after "Replace Files", else IDCANCEL.
    ::win::INT_PTR Run(::win::HWND owner);

    CQB_ControlListView& List() { return list_; }
    const std::vector<CQB_VemoPublishItem*>& Rows() const { return rows_; }

private:
    CQB_ControlListView list_;
    std::vector<CQB_VemoPublishItem*> items_;
    CQB_VemoOnlineAccount* account_;
    const std::vector<CQB_VemoPublishItem*>* second_items_;
    std::vector<CQB_VemoPublishItem*> rows_;
};
