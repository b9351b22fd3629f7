// FCM Batch Convert: SVG files, folders and design-site ZIP archives dropped on the window are
// converted at once into FCM cut files in a chosen output folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "formats/foreign/fcm/fcm_batch.h"
#include "framework/controls/controls.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_FileDialog;
class CQB_VemoDialogHost;

// What one conversion tells the dialog: the file count first, each file before it is read,
// then the end.
struct CQB_VemoBatchFcmConverterCallbacks {
    bool preserve_folders = false;
    std::function<void(int count)> begin;
    CQB_VemoBatchFcmConverter::Progress file;
    std::function<void()> end;
};

class CQB_VemoBatchFcmDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 865;
    static constexpr int kDialogNumber = 2994;
    static constexpr int kDoneButton = 2;
    static constexpr int kChooseOutput = 2043;
    static constexpr int kOutputText = 2044;
    static constexpr int kIncludeSubfolders = 1169;
    static constexpr int kPreserveFolders = 2041;
    static constexpr int kProgress = 2042;
    static constexpr int kStatus = 2045;
    static constexpr unsigned kChooserTitle = 8650;
    static constexpr unsigned kFinishedString = 409;
    // An archive past either bound is passed over: its extraction would fill the temporary
    // folder.
    static constexpr std::uint32_t kMaxArchiveEntries = 10000;
    static constexpr std::uint64_t kMaxArchiveBytes = 2ull << 30;
    // Folder levels entered below a dropped folder, and archives opened inside archives: a tree
    // too deep or an archive of archives ends there.
    static constexpr int kMaxFolderDepth = 32;
    static constexpr int kMaxArchiveDepth = 4;

    explicit CQB_VemoBatchFcmDialog(CQB_VemoDialogHost* workspace);
    // Removes the folders the archives of this opening were extracted into.
    ~CQB_VemoBatchFcmDialog() override;

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    void OnDropFile(const CQB_FilePath& path, int x, int y) override;

    void AddInputFile(const CQB_FilePath& path);
    void AddInputFolder(const CQB_FilePath& folder, bool descend);
    void ConvertInputs();
    virtual void ChooseOutputFolder();
    void OnOutputFolderChosen(CQB_FileDialog* chooser);
    void OnConversionBegin(int count);
    void OnConvertingFile(int index, const CQB_FilePath& path);
    void OnConversionEnd();

    const CQB_FilePath& OutputFolder() const { return output_; }
    // The two check boxes as "Done" left them during this run of the program.
    static bool IncludeSubfoldersFlag();
    static bool PreserveFoldersFlag();
    // Both cleared, as at program start.
    static void ResetRunFlags();

private:
    // An input keeps the root that was current when it was added: an archive met later in the
    // same folder does not move the files before and after it.
    struct Input {
        CQB_FilePath path;
        CQB_FilePath root;
    };

    bool take_archive(const CQB_FilePath& archive, CQB_FilePath& extracted);
    CQB_VemoBatchFcmConverter& converter_for(const CQB_FilePath& root, bool preserve);
    void show_status(const wchar_t* text);

    CQB_VemoDialogHost* workspace_;
    std::vector<Input> inputs_;
    CQB_FilePath output_;
    CQB_FilePath source_root_;
    // The real paths of the folders this drop has listed.
    std::set<std::string> entered_;
    int folder_depth_ = 0;
    int archive_depth_ = 0;
    // The private folders archives were extracted into, removed with the dialog.
    std::vector<CQB_FilePath> extracted_;
    // One converter per root during a conversion, and the outputs the conversion wrote, so a
    // file of one root does not replace a file of another.
    std::map<std::wstring, std::unique_ptr<CQB_VemoBatchFcmConverter>> converters_;
    std::set<std::wstring> written_;
    CQB_VemoBatchFcmConverterCallbacks callbacks_;

    CQB_Control choose_;
    CQB_ControlStaticText output_text_;
    CQB_ControlCheckBox include_subfolders_;
    CQB_ControlCheckBox preserve_folders_;
    CQB_ControlProgressBar progress_;
    CQB_ControlStaticText status_;
};
