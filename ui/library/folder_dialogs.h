// The library browsers' small dialogs: add or rename a library folder (or add a shortcut to a
// folder elsewhere), rename a library file, and the shortcut warning.
#pragma once

#include <cstdint>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoFileEntry;

// Creates a folder under the entry's folder (mode 0) or renames the entry's folder (mode 1).
class CQB_VemoSvgAddFolderDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 355;
    static constexpr int kNameBox = 1222;
    static constexpr std::int32_t kAddMode = 0;
    static constexpr std::int32_t kRenameMode = 1;

    CQB_VemoSvgAddFolderDialog(CQB_VemoFileEntry* folder, std::int32_t mode)
        : folder_(folder), mode_(mode) {}

    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // The folder made in add mode, after OK.
    const CQB_FilePath& GetCreatedFolder() const { return created_; }

private:
    bool add(const std::wstring& name);
    bool rename(const std::wstring& name);

    CQB_VemoFileEntry* folder_;
    CQB_WString unused_;
    std::int32_t mode_;
    CQB_FilePath created_;
    CQB_ControlEditBox name_box_;
};

// Renames the entry's file within its folder; the typed text is the whole new name.
class CQB_VemoSvgRenameFileDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 359;
    static constexpr int kNameBox = 1223;

    explicit CQB_VemoSvgRenameFileDialog(CQB_VemoFileEntry* file) : file_(file) {}

    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

private:
    CQB_VemoFileEntry* file_;
    CQB_ControlEditBox name_box_;
};

// Adds a sub-folder to a library folder, or a shortcut (a symbolic link) to a folder elsewhere,
// or renames the folder (renameMode). After OK the caller reads resultPath and isShortcut.
class CQB_VemoMyLibraryAddFolderDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 591;
    static constexpr int kNameEdit = 1774;
    static constexpr int kShortcutCheck = 1169;
    static constexpr int kChooseButton = 1772;
    static constexpr int kChosenText = 1773;
    static constexpr unsigned kAddCaption = 668;
    static constexpr unsigned kRenameCaption = 669;
    static constexpr std::size_t kMaxName = 254;

    explicit CQB_VemoMyLibraryAddFolderDialog(CQB_VemoFileEntry* folder) : folder(folder) {}

    bool OnInitDialog() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    CQB_VemoFileEntry* folder;
    CQB_WString text;
    bool renameMode = false;
    CQB_FilePath resultPath;
    CQB_FilePath chosenFolder;
    bool isShortcut = false;

private:
    void on_shortcut_clicked();
    void choose_folder();
    bool store_shortcut(const std::wstring& name);
    bool store_rename(const std::wstring& name);
    bool store_create(const std::wstring& name);

    CQB_ControlEditBox nameEdit;
    CQB_ControlCheckBox shortcutCheck;
    CQB_ControlButton chooseButton;
    CQB_ControlStaticText chosenText;
};

// Tells the user that deleting files inside a shortcut folder deletes them in the folder it
// points to; "Do not show again" turns the setting "shortcut_warn" off.
class CQB_VemoShortcutWarningDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 973;
    static constexpr int kDialogNumber = 2238;
    static constexpr int kDoNotShowAgain = 1169;

    ~CQB_VemoShortcutWarningDialog() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool StoreDoNotShowAgain();
    bool StoreValues() override { return StoreDoNotShowAgain(); }

private:
    CQB_ControlCheckBox check_;
};
