// The library browsers' small dialogs: add or rename a library folder, rename a library file.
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
