// File > Import's chooser: its type list, the preview pane beside the file list and the reads
// behind it, which run on workers so a slow file never holds the chooser up.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/controls/image_control.h"
#include "framework/dialogs/file_dialog.h"
#include "ui/controls/object_preview.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;

namespace tarnix::ui {

// The pane's items and size (client pixels of the chooser's pane window).
inline constexpr int kPanePreviewBox = 8888;
inline constexpr int kPaneObjectPreview = 8889;
inline constexpr int kPaneSizeText = 8890;
inline constexpr int kPaneImage = 8891;
inline constexpr int kPaneOutlinesBox = 8892;
inline constexpr int kPaneWidth = 224;
inline constexpr int kPaneHeight = 300;
// Sent to a pane window: non-zero while a preview read has not been shown yet.
inline constexpr ::win::UINT kPaneBusyMessage = ::win::WM_APP + 0x234;
// Posted to a pane window by a worker whose read ended.
inline constexpr ::win::UINT kPaneReadEndedMessage = ::win::WM_APP + 0x235;

// The import chooser's types: "All Readable Files" first, the table's types, the kinds the
// import command also takes, then "All Files".
void AddImportFileTypes(CQB_FileTypeFilterList& list);

// What the pane does with a selected file, by its extension (any case).
enum class ImportPreviewKind { kNone, kProject, kSvg, kPdf, kGsd, kPostScript, kAi, kMtc };
ImportPreviewKind import_preview_kind(const std::wstring& path);

// "W x H in." for a content size in inches; empty unless both are above 0.
std::wstring preview_size_text(double width, double height);

// Reads run one worker each; only the newest selection's read is kept, an older one that ends
// later is freed.
class PreviewReads {
public:
    using Job = std::function<std::unique_ptr<CQB_VemoObject>()>;

    PreviewReads();
    ~PreviewReads();
    PreviewReads(const PreviewReads&) = delete;
    PreviewReads& operator=(const PreviewReads&) = delete;

    // Starts a read in place of every earlier one; `ended` runs on the worker after it.
    void Start(Job job, std::function<void()> ended);
    // Makes every running read stale without starting another.
    void Supersede();
    // True once the newest read has ended and not been taken; its group (null when it read
    // nothing) moves to `out`.
    bool TakeNewest(std::unique_ptr<CQB_VemoObject>& out);
    // Whether the newest read has yet to be taken.
    bool Busy() const;
    // Waits for every worker; what they read is freed.
    void WaitAll();

private:
    struct Shared;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void join_finished();

    std::shared_ptr<Shared> shared_;
    std::vector<Worker> workers_;
};

}  // namespace tarnix::ui

class CQB_VemoImportDialog : public CQB_FileOpenDialog {
public:
    // The name buffer of the chooser.
    static constexpr std::size_t kNameChars = 520;
    static constexpr unsigned kPreviewString = 973;
    static constexpr unsigned kOutlinesString = 974;

    explicit CQB_VemoImportDialog(CQB_VemoDialogHost* host);
    ~CQB_VemoImportDialog() override;

    bool Run(std::unique_ptr<CQB_FileDialogOptions> options, ::win::HWND owner,
             Handler handler) override;

    // The pane's parts, for the pane's own tests; null while no chooser is open.
    CQB_VemoControlObjectPreview& ObjectPreview() { return preview_; }
    CQB_ControlImage& ImagePane() { return image_; }
    std::size_t HeldGroupCount() const { return held_.size(); }

private:
    static ::win::UINT_PTR hook(::win::HWND pane, ::win::UINT message, ::win::WPARAM wparam,
                                ::win::LPARAM lparam);
    static ::win::LRESULT pane_proc(::win::HWND pane, ::win::UINT message, ::win::WPARAM wparam,
                                    ::win::LPARAM lparam);
    static ::win::LRESULT box_proc(::win::HWND box, ::win::UINT message, ::win::WPARAM wparam,
                                   ::win::LPARAM lparam);
    void build_pane(::win::HWND pane);
    void close_pane();
    void selection_changed(const std::wstring& path);
    void show_read();
    void box_released(int id);
    void release_held();
    void show_held();
    void set_size_text(const std::wstring& text);

    ::win::HWND pane_;
    ::win::HWND preview_box_;
    ::win::HWND outlines_box_;
    ::win::HWND size_text_;
    ::win::WNDPROC pane_old_proc_ = nullptr;
    ::win::WNDPROC preview_box_old_proc_ = nullptr;
    ::win::WNDPROC outlines_box_old_proc_ = nullptr;
    CQB_VemoControlObjectPreview preview_;
    CQB_ControlImage image_;
    CQB_VemoDialogHost* host_;
    std::vector<std::unique_ptr<CQB_VemoObject>> held_;
    tarnix::ui::PreviewObjects shown_;
    tarnix::ui::PreviewReads reads_;
};
