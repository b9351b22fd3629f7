// The library import dialogs: Import Patterns (pictures into the pattern library) and Import
// Shapes (vector files into the design library). Both title and tag a batch of files, check it
// on OK and write the library files on a worker behind a progress window.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_package.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/account/publish_progress_dialog.h"
#include "ui/dialogs/library_import/import_check.h"

class CQB_FileTypeFilterList;
class CQB_MediaImporterRegistry;
class CQB_VemoOnlineAccount;

// One import run: what the worker reads and what it leaves for the dialog.
struct CQB_VemoImportRun {
    CQB_VemoPublishPackage* package = nullptr;
    CQB_VemoPublishProgress* progress = nullptr;
    CQB_FilePath destination;
    std::uint32_t options = 0;
    std::int32_t error_code = 0;
    // 0 done, 1 failed.
    std::int32_t outcome = 0;
    std::atomic<bool> started{false};
    std::thread thread;

    // Tests: a held run's worker waits before its first item until Release, so a step can
    // act while the run surely lasts.
    void Hold();
    void Release();
    void WaitWhileHeld();

private:
    std::mutex gate_mutex_;
    std::condition_variable gate_;
    bool held_ = false;
};

// Waits for an earlier worker, then starts ImportWorkerThreadProc on the run.
void StartImportWorker(CQB_VemoImportRun& run);
// Builds the package into the destination folder and closes the progress window.
void ImportWorkerThreadProc(CQB_VemoImportRun* run);

// What tells the two dialogs apart: ids, filters, categories and the kind rule.
struct CQB_VemoImportDialogSpec {
    int resource;
    int dialog_number;
    int add_button;
    int remove_button;
    int remove_all_button;
    int list;
    int source_text;
    int title_box;
    int category_list;
    int keyword_boxes[4];
    int description_box;
    int image;
    // Shapes: every source but a picture or a font is a design.
    bool designs;
};

class CQB_VemoImportDialogBase : public CQB_Dialog {
public:
    static constexpr unsigned kTitleHeader = 660;
    static constexpr unsigned kTypeHeader = 655;
    static constexpr unsigned kCategoryHeader = 657;
    static constexpr int kTitleWidth = 200;
    static constexpr int kTypeWidth = 90;
    static constexpr int kCategoryWidth = 200;
    static constexpr std::size_t kMaxFieldChars = 511;
    static constexpr const wchar_t* kMultipleItems = L"<Multiple Items>";
    static constexpr const wchar_t* kPackageName = L"Me";

    // `importers` reads the pictures and previews, `account` keeps the replace list (both may
    // be null), `destination` receives the library files.
    CQB_VemoImportDialogBase(const CQB_VemoImportDialogSpec& spec,
                             const CQB_MediaImporterRegistry* importers,
                             CQB_VemoOnlineAccount* account, CQB_FilePath destination);
    ~CQB_VemoImportDialogBase() override;

    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;

    // Runs modally over `owner`: IDOK after a completed import, else IDCANCEL.
    ::win::INT_PTR Run(::win::HWND owner);

    void AddFiles();
    // The chooser's paths: one item per readable file, sorted by file name ignoring case.
    void OnFilesChosen(const std::vector<CQB_FilePath>& paths);
    void RemoveSelected();
    void OnRemoveSelectedConfirmed(const std::vector<std::size_t>& indices);
    void RemoveAll();
    void OnRemoveAllConfirmed();
    void OnListClick();
    void OnCategoryChosen();
    void OnTitleLeft();
    bool ApplyFieldsToSelection(bool validate);
    void ShowSelectionFields();
    void RefreshFields() { ShowSelectionFields(); }
    void FillItemList();
    void RefreshListKeepSelection();
    void EnableFields(bool enable, bool empty);
    void Import();
    bool RunImport();

    // The entry index of the category text in this dialog's list; 0 when absent.
    std::int32_t FindCategory(const wchar_t* text) const;
    const std::vector<std::unique_ptr<CQB_WString>>& Categories() const { return categories_; }
    // The list's kind text of an item kind.
    static const wchar_t* KindText(std::int32_t sub_kind);

    CQB_VemoPublishPackage& Package() { return package_; }
    CQB_VemoPublishList& Edited() { return edited_; }
    CQB_VemoImportRun& ImportRun() { return run_; }
    const CQB_FilePath& Destination() const { return destination_; }
    bool ImportRunning() const { return running_; }
    // How many runs were started (a second OK during a run starts none).
    int RunsStarted() const { return runs_started_; }
    CQB_ControlListView& List() { return list_; }
    CQB_ControlButton& RemoveButton() { return remove_; }
    CQB_ControlButton& RemoveAllButton() { return remove_all_; }
    CQB_ControlEditBox& TitleBox() { return title_; }
    CQB_ControlEditBox& KeywordBox(int index) { return keywords_[index]; }
    CQB_ControlEditBox& DescriptionBox() { return description_; }
    CQB_ControlDropList& CategoryList() { return category_; }
    CQB_ControlStaticText& SourceText() { return source_; }
    // Replaces the Replace Designs dialog (tests).
    void SetReplaceAsk(tarnix::ui::ImportReplaceAsk ask) { ask_ = std::move(ask); }

protected:
    virtual std::unique_ptr<CQB_VemoPublishProgressDialogBase> MakeProgressDialog() = 0;
    virtual void AddFilters(CQB_FileTypeFilterList& filters) const = 0;
    virtual void FillCategoryList() = 0;

    std::vector<std::unique_ptr<CQB_WString>> categories_;

private:
    std::vector<std::size_t> selected_rows() const;
    void select_row(int row);
    void show_preview(const CQB_VemoPublishItem& item);

    CQB_VemoImportDialogSpec spec_;
    const CQB_MediaImporterRegistry* importers_;
    CQB_VemoOnlineAccount* account_;
    CQB_FilePath destination_;
    CQB_VemoPublishPackage package_;
    CQB_VemoPublishList edited_;
    CQB_VemoImportRun run_;
    bool running_ = false;
    int runs_started_ = 0;
    tarnix::ui::ImportReplaceAsk ask_;

    CQB_ControlListView list_;
    CQB_ControlButton add_;
    CQB_ControlButton remove_;
    CQB_ControlButton remove_all_;
    CQB_ControlStaticText source_;
    CQB_ControlEditBox title_;
    CQB_ControlDropList category_;
    CQB_ControlEditBox keywords_[4];
    CQB_ControlEditBox description_;
    CQB_ControlImage image_;
};

class CQB_VemoImportPatternsDialog : public CQB_VemoImportDialogBase {
public:
    static constexpr int kResource = 535;
    static const CQB_VemoImportDialogSpec kSpec;
    CQB_VemoImportPatternsDialog(const CQB_MediaImporterRegistry* importers,
                                 CQB_VemoOnlineAccount* account, CQB_FilePath destination)
        : CQB_VemoImportDialogBase(kSpec, importers, account, std::move(destination)) {}

protected:
    std::unique_ptr<CQB_VemoPublishProgressDialogBase> MakeProgressDialog() override;
    void AddFilters(CQB_FileTypeFilterList& filters) const override;
    void FillCategoryList() override;
};

class CQB_VemoImportShapesDialog : public CQB_VemoImportDialogBase {
public:
    static constexpr int kResource = 537;
    static constexpr int kDialogNumber = 2932;
    static const CQB_VemoImportDialogSpec kSpec;
    CQB_VemoImportShapesDialog(const CQB_MediaImporterRegistry* importers,
                               CQB_VemoOnlineAccount* account, CQB_FilePath destination)
        : CQB_VemoImportDialogBase(kSpec, importers, account, std::move(destination)) {}

    std::int32_t FindDesignCategory(const wchar_t* text) const { return FindCategory(text); }

protected:
    std::unique_ptr<CQB_VemoPublishProgressDialogBase> MakeProgressDialog() override;
    void AddFilters(CQB_FileTypeFilterList& filters) const override;
    void FillCategoryList() override;
};

// The progress windows of the two runs: their start begins the import dialog's worker.
class CQB_VemoImportPatternsProgressDialog : public CQB_VemoPublishProgressDialogBase {
public:
    explicit CQB_VemoImportPatternsProgressDialog(CQB_VemoImportDialogBase& dialog)
        : dialog_(dialog) {}
    bool OnInitDialog() override;

private:
    CQB_VemoImportDialogBase& dialog_;
};

class CQB_VemoImportShapesProgressDialog : public CQB_VemoPublishProgressDialogBase {
public:
    explicit CQB_VemoImportShapesProgressDialog(CQB_VemoImportDialogBase& dialog)
        : dialog_(dialog) {}
    bool OnInitDialog() override;

private:
    CQB_VemoImportDialogBase& dialog_;
};
