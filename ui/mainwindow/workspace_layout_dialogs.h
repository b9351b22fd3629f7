// The dialogs of the named window layouts: Save Workspace, Manage Workspaces and Rename Workspace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoWorkspaceLayout;

using CQB_VemoWorkspaceLayoutList = std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>>;

// A name for one layout, typed into box `name_item` (shown selected). OK ends the dialog only
// when `Accepts` takes the typed name (at most 512 characters); the layout then takes it and is
// marked modified.
class CQB_VemoWorkspaceNameDialog : public CQB_Dialog {
public:
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

protected:
    CQB_VemoWorkspaceNameDialog(CQB_VemoWorkspaceLayout& layout,
                                const CQB_VemoWorkspaceLayoutList& layouts, int name_item)
        : layout_(layout), layouts_(layouts), name_item_(name_item) {}
    // Refusals show their own message and keep the dialog open.
    virtual bool Accepts(const std::wstring& name) = 0;
    ::win::INT_PTR run(::win::HWND owner, int resource, int dialog_number);

    CQB_VemoWorkspaceLayout& layout_;
    const CQB_VemoWorkspaceLayoutList& layouts_;

private:
    int name_item_;
    CQB_ControlEditBox name_;
};

// Names a new layout: an empty name is refused, and a name the list holds (ignoring case) is
// replaced only when the user says so.
class CQB_VemoSaveWorkspaceDialog : public CQB_VemoWorkspaceNameDialog {
public:
    static constexpr int kResource = 299;
    static constexpr int kDialogNumber = 2111;

    CQB_VemoSaveWorkspaceDialog(CQB_VemoWorkspaceLayout& layout,
                                const CQB_VemoWorkspaceLayoutList& layouts)
        : CQB_VemoWorkspaceNameDialog(layout, layouts, 1158) {}
    ::win::INT_PTR Run(::win::HWND owner) { return run(owner, kResource, kDialogNumber); }

protected:
    bool Accepts(const std::wstring& name) override;
};

// A new name for one layout of the list: refused when empty or held by any layout, itself
// included, ignoring case.
class CQB_VemoRenameWorkspaceDialog : public CQB_VemoWorkspaceNameDialog {
public:
    static constexpr int kResource = 301;
    static constexpr int kDialogNumber = 2113;

    CQB_VemoRenameWorkspaceDialog(CQB_VemoWorkspaceLayout& layout,
                                  const CQB_VemoWorkspaceLayoutList& layouts)
        : CQB_VemoWorkspaceNameDialog(layout, layouts, 1164) {}
    ::win::INT_PTR Run(::win::HWND owner) { return run(owner, kResource, kDialogNumber); }

protected:
    bool Accepts(const std::wstring& name) override;
};

// The named layouts in a list; Rename and Delete act on the selected one at once, so a deletion
// stays whichever way the dialog is closed.
class CQB_VemoManageWorkspaceDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 300;
    static constexpr int kDialogNumber = 2112;

    explicit CQB_VemoManageWorkspaceDialog(CQB_VemoWorkspaceLayoutList& layouts)
        : layouts_(layouts) {}
    bool OnInitDialog() override;
    void LoadValues() override { FillList(); }
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    ::win::INT_PTR Run(::win::HWND owner);

    void FillList();
    void UpdateButtons();
    void DeleteSelected();
    void OnDeleteAnswer(int answer);
    void RenameSelected();

    CQB_ControlListView& List() { return list_; }

private:
    CQB_VemoWorkspaceLayout* selected_layout() const;

    CQB_VemoWorkspaceLayoutList& layouts_;
    CQB_ControlListView list_;
    CQB_ControlButton rename_;
    CQB_ControlButton delete_;
};
