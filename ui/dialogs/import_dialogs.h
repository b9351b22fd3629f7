// The import dialogs the main window runs before a file comes in: the page of a several-page
// PDF or MTC file, and the units and scale of a DXF drawing. Each previews on request and, on
// OK, reads the file on a worker behind the progress window and places the result.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "ui/controls/object_preview.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoObjectImporter;

namespace tarnix::ui {

// What the import dialogs share: the preview and its check box, the worker that reads the file
// behind the progress window, and placing what it read on the page.
class ImportDialog : public ResourceDialog {
public:
    static constexpr int kPreviewBox = 1169;

    // OK imports, Cancel ends, the preview box turns the preview on or off.
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Places what the worker read; the dialog ends when it is placed and stays open otherwise.
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;
    virtual void EndWithResult(int result);

    void OnPreviewClicked();
    virtual void UpdatePreview() = 0;
    virtual void StartImport() = 0;

protected:
    ImportDialog(int resource, int dialog_number, int preview_item, CQB_VemoDialogHost* workspace,
                 const CQB_FilePath& path);

    const CQB_FilePath& Path() const { return path_; }
    CQB_VemoDialogHost* Workspace() const { return workspace_; }

    // Binds the preview box and the preview.
    void bind_preview();
    // Checks the preview box as last left, and previews when it is on.
    void load_preview();
    // Previews when the preview is on.
    void refresh_preview();
    // Shows `group` (nothing when null) in the preview.
    void show_preview(CQB_VemoObject* group, std::int32_t mode);
    // Empties the preview and clears its picture.
    void clear_preview();
    // Reads the file on the worker behind the progress window, handing it the two values.
    void run_import(std::uint64_t value1, std::uint64_t value3);
    // Waits for the worker and lets go of what the preview shows; each dialog's destructor calls
    // it first, while what the worker and the preview use is still there.
    void close_down();

    std::unique_ptr<CQB_VemoObject> imported_;

private:
    CQB_DialogWorkerThreadParams worker_;
    CQB_VemoControlObjectPreview preview_;
    CQB_ControlCheckBox preview_box_;
    bool preview_on_ = false;
    int preview_item_;
    CQB_VemoDialogHost* workspace_;
    CQB_FilePath path_;
    std::vector<CQB_VemoObject*> shown_;
};

}  // namespace tarnix::ui

class CQB_VemoImportPdfDialog : public tarnix::ui::ImportDialog {
public:
    static constexpr int kResource = 899;
    static constexpr int kDialogNumber = 2216;
    static constexpr int kFirstPage = 2138;
    static constexpr int kPreviousPage = 1409;
    static constexpr int kNextPage = 1410;
    static constexpr int kLastPage = 1411;
    static constexpr int kPageBox = 1599;
    static constexpr int kPageCount = 2139;
    static constexpr int kFlatten = 2313;
    static constexpr int kPreview = 2140;
    static constexpr unsigned kFirstIcon = 892;
    static constexpr unsigned kLastIcon = 893;
    static constexpr unsigned kNextIcon = 894;
    static constexpr unsigned kPreviousIcon = 895;
    // Reader flags: a preview read, and pages flattened to a picture ("import_flat").
    static constexpr std::uint32_t kPreviewRead = 2048;
    static constexpr std::uint32_t kFlattenRead = 256;

    CQB_VemoImportPdfDialog(CQB_VemoDialogHost* workspace, const CQB_FilePath& path, int pages);
    ~CQB_VemoImportPdfDialog() override;

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;

    void GoToFirstPage();
    void GoToPreviousPage();
    void GoToNextPage();
    void GoToLastPage();
    void UpdatePreview() override;
    void StartImport() override;
    // The cached preview read of a page (from 1), read now when not cached; null when unreadable.
    CQB_VemoObject* GetPageGroup(int page, std::uint32_t flags);
    virtual std::unique_ptr<CQB_VemoObjectImporter> NewImporter();

    int CurrentPage() const { return current_page_; }

protected:
    // Reads one page (from 0) with a new reader.
    virtual std::unique_ptr<CQB_VemoObject> ReadPage(int page_index, std::uint32_t flags);

private:
    // Steps to `page` by writing it into the page box.
    void step_to(int page);
    void take_page(int page);
    // The page box's number; false when it is empty or unreadable.
    bool page_box_value(int* value) const;

    CQB_ControlButton first_;
    CQB_ControlButton previous_;
    CQB_ControlButton next_;
    CQB_ControlButton last_;
    CQB_ControlEditBox page_box_;
    CQB_ControlStaticText count_;
    int pages_;
    int current_page_ = 1;
    std::map<int, std::unique_ptr<CQB_VemoObject>> cache_;
};

// The same window for MTC files.
class CQB_VemoImportMtcDialog : public CQB_VemoImportPdfDialog {
public:
    using CQB_VemoImportPdfDialog::CQB_VemoImportPdfDialog;
    void FillLists() override;
    std::unique_ptr<CQB_VemoObjectImporter> NewImporter() override;

protected:
    std::unique_ptr<CQB_VemoObject> ReadPage(int page_index, std::uint32_t flags) override;
};

class CQB_VemoImportDxfDialog : public tarnix::ui::ImportDialog {
public:
    static constexpr int kResource = 1290;
    static constexpr int kUnits = 1807;
    static constexpr int kScaling = 2478;
    static constexpr int kHiddenEdit = 2479;
    static constexpr int kOriginalSize = 2480;
    static constexpr int kNewSize = 2481;
    static constexpr int kPreview = 2482;
    static constexpr int kScaleCount = 9;
    // The preview's read flag.
    static constexpr std::uint32_t kPreviewRead = 128;

    CQB_VemoImportDxfDialog(CQB_VemoDialogHost* workspace, const CQB_FilePath& path);
    ~CQB_VemoImportDxfDialog() override;

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    // Scales what was read by the chosen scale before it is placed.
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;
    void EndWithResult(int result) override;

    void UpdatePreview() override;
    void StartImport() override;
    virtual std::unique_ptr<CQB_VemoObjectImporter> NewImporter();

    const CQB_VemoObject* PreviewGroup() const { return preview_group_.get(); }

private:
    // A DXF reader with the chosen units reads the file.
    std::unique_ptr<CQB_VemoObject> read(std::uint32_t flags);
    void update_size_texts();

    CQB_ControlDropList units_;
    CQB_ControlDropList scaling_;
    CQB_ControlEditBox hidden_edit_;
    CQB_ControlStaticText original_size_;
    CQB_ControlStaticText new_size_;
    // The list choices as the worker reads them (taken on the UI thread before it starts).
    int units_index_ = 0;
    std::unique_ptr<CQB_VemoObject> preview_group_;
};
