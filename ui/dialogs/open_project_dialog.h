// File > Open Project's chooser: the project types and a pane showing the picture a project
// stores.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/image_control.h"
#include "framework/dialogs/file_dialog.h"

class CQB_VemoDialogHost;

namespace tarnix::ui {

// Projects past this size are not opened for their picture.
inline constexpr std::uintmax_t kMaxPreviewProjectBytes = 256u << 20;
inline constexpr int kOpenPaneWidth = 224;
inline constexpr int kOpenPaneHeight = 300;

// The three project types of the chooser, with no "All Files".
void AddOpenProjectFileTypes(CQB_FileTypeFilterList& list);
// Whether the file looks like a project (its root element) and is small enough to be read for
// its picture.
bool looks_like_project(const CQB_FilePath& path);

}  // namespace tarnix::ui

class CQB_VemoOpenPlyxDialog : public CQB_FileOpenDialog {
public:
    static constexpr std::size_t kNameChars = 520;
    static constexpr unsigned kPreviewString = 973;

    explicit CQB_VemoOpenPlyxDialog(CQB_VemoDialogHost* host);
    ~CQB_VemoOpenPlyxDialog() override;

    // Fires the result event in every case, also on cancel, and answers true.
    bool Run(std::unique_ptr<CQB_FileDialogOptions> options, ::win::HWND owner,
             Handler handler) override;
    // The project's picture drawn at (0, 0), resampled to the surface when the sizes differ.
    virtual bool DrawFilePreview(const CQB_FilePath* path, CQB_DrawContext* context);
    bool DrawPreview(const CQB_FilePath* path, CQB_DrawContext* context) override {
        return DrawFilePreview(path, context);
    }

    CQB_ControlImage& ImagePane() { return image_; }

private:
    static ::win::UINT_PTR hook(::win::HWND pane, ::win::UINT message, ::win::WPARAM wparam,
                                ::win::LPARAM lparam);
    static ::win::LRESULT box_proc(::win::HWND box, ::win::UINT message, ::win::WPARAM wparam,
                                   ::win::LPARAM lparam);
    void build_pane(::win::HWND pane);
    void close_pane();
    void selection_changed(const std::wstring& path);
    void box_released();
    void show_background();

    ::win::HWND pane_;
    ::win::HWND preview_box_;
    ::win::HWND size_text_;
    ::win::WNDPROC box_old_proc_ = nullptr;
    CQB_ControlImage image_;
    CQB_VemoDialogHost* host_;
};
