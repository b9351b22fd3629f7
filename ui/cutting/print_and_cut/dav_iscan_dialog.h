// DAV i-Scan: a photograph of the printed sheet analysed for its marks and, on OK, laid on the
// current page as the page's scan result.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "imaging/scan/iscan_run.h"
#include "ui/controls/object_preview.h"

class CQB_MediaImporterRegistry;
class CQB_VemoDialogHost;
class CQB_VemoObjectGroup;
class CQB_VemoPage;

namespace tarnix::ui {

// Photographs beyond these are refused from their header, before a pixel is decoded.
inline constexpr std::int64_t kIScanMaxPhotoSide = 16384;
inline constexpr std::int64_t kIScanMaxPhotoPixels = 100'000'000;

enum class IScanPhotoRead { kRead, kUnreadable, kTooLarge };
// The photo at 32 bits per pixel into a fresh `photo`, bounded by its header's size before a pixel
// is decoded.
IScanPhotoRead read_iscan_photo(const CQB_MediaImporterRegistry* registry, const CQB_FilePath& path,
                                CQB_Image& photo);

}  // namespace tarnix::ui

class CQB_VemoDavIScanDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 996;
    static constexpr int kDialogNumber = 2998;
    // Items.
    static constexpr int kPreview = 1760;
    static constexpr int kImage = 2464;
    static constexpr int kFileLabel = 2465;
    static constexpr int kChooseImage = 2462;
    static constexpr int kRemove = 2463;
    // Strings.
    static constexpr unsigned kErrorCaption = 133;
    static constexpr unsigned kNoMarksText = 1275;
    static constexpr unsigned kTooLargeText = 13000;
    static constexpr unsigned kUnreadableText = 13001;
    static constexpr unsigned kChooserTitle = 600;
    // The preview's display mode.
    static constexpr std::int32_t kPreviewMode = 2;

    // Runs on the worker thread: the photograph's analysis, the maker of its group or empty
    // when no marks were found. The program's own runs the camera scan analysis.
    using Analysis = std::function<IScanGroupMaker(const CQB_Image& photograph)>;

    explicit CQB_VemoDavIScanDialog(CQB_VemoDialogHost* workspace,
                                    Analysis analysis = RunIScanAnalysis);
    ~CQB_VemoDavIScanDialog() override;

    virtual void EndWith(int code);
    // False, with its message, when the file gives no photograph; the shown result stays.
    virtual bool LoadPhoto(const CQB_FilePath& path);
    virtual void OnOk();
    virtual void OnCancel();
    virtual void OnRemove();
    virtual void OnChooseImage();

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The close box is Cancel.
    bool OnClose() override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override;
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override;

    // What the preview shows: the page's result, a new one or nothing.
    const tarnix::ui::PreviewObjects& Shown() const { return shown_; }
    const CQB_Image& Photo() const { return *photo_; }
    const CQB_FilePath& PhotoPath() const { return photo_path_; }
    // The text of the last error box; empty for none.
    const std::wstring& LastError() const { return last_error_; }

private:
    // The record of one analysis: what the worker hands back to the UI thread.
    struct WorkerRecord : CQB_DialogWorkerThreadParams {
        void Reset() override;
        IScanGroupMaker made;
        bool failed = false;
    };

    CQB_VemoPage* current_page() const;
    void show(CQB_VemoObjectGroup* result);
    void clear_preview();
    void show_error(unsigned text, const std::wstring& argument = {});
    // Marked changed and told to the autosave: the scan result is no undo step.
    void note_page_changed(CQB_VemoPage& page);

    CQB_VemoDialogHost* workspace_;
    Analysis analysis_;
    CQB_VemoControlObjectPreview preview_;
    CQB_ControlImage image_;
    CQB_ControlStaticText file_label_;
    CQB_ControlButton choose_;
    CQB_ControlButton remove_;
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
    std::unique_ptr<CQB_Image> photo_ = std::make_unique<CQB_Image>();
    CQB_FilePath photo_path_;
    tarnix::ui::PreviewObjects shown_;
    // A new result the dialog made and still owns; OK hands it to the page.
    std::unique_ptr<CQB_VemoObjectGroup> fresh_;
    WorkerRecord worker_;
    std::wstring last_error_;
    bool ended_ = false;
};
