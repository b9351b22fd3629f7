// File > Open Project's chooser and its picture pane.
#include "ui/dialogs/open_project_dialog.h"

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/draw/resample.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace tarnix::ui {

void AddOpenProjectFileTypes(CQB_FileTypeFilterList& list) {
    const wchar_t* const patterns[] = {L"*.tx5", L"*.tx4"};
    list.AddType(L"Tarnix Projects (*.tx5,*.tx4)", std::size(patterns), patterns);
    list.AddTypeForPattern(L"*.tx5");
    list.AddTypeForPattern(L"*.tx4");
}

bool looks_like_project(const CQB_FilePath& path) {
    std::error_code error;
    const std::filesystem::path file(path.GetPathUtf8());
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > kMaxPreviewProjectBytes) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    char head[1024] = {};
    in.read(head, sizeof head - 1);
    const std::string text(head, static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    at = text.find_first_not_of(" \t\r\n", at);
    // Every project edition is XML under a "korrand" root.
    return at != std::string::npos && text[at] == '<' && text.find("<korrand", at) != std::string::npos;
}

}  // namespace tarnix::ui

namespace {

constexpr COLORREF kOpenPaneGrey = RGB(204, 204, 204);

bool box_checked(HWND box) {
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

CQB_VemoOpenPlyxDialog* open_dialog_of(HWND pane) {
    return reinterpret_cast<CQB_VemoOpenPlyxDialog*>(GetWindowLongPtrW(pane, GWLP_USERDATA));
}

// The project's picture, when the file looks like one.
bool read_picture(CQB_VemoDialogHost* host, const CQB_FilePath& path, CQB_Image& picture) {
    picture.resolution_x = 72;
    picture.resolution_y = 72;
    return host && tarnix::ui::looks_like_project(path) && host->ReadProjectPreview(path, picture) &&
           picture.width > 0 && picture.height > 0;
}

}  // namespace

CQB_VemoOpenPlyxDialog::CQB_VemoOpenPlyxDialog(CQB_VemoDialogHost* host) : host_(host) {}

CQB_VemoOpenPlyxDialog::~CQB_VemoOpenPlyxDialog() = default;

bool CQB_VemoOpenPlyxDialog::Run(std::unique_ptr<CQB_FileDialogOptions> options, HWND owner,
                                 Handler handler) {
    SetFileBufferChars(kNameChars);
    SetHook(GetAppSettings().disable_open_preview ? nullptr : &CQB_VemoOpenPlyxDialog::hook);
    if (!CQB_FileOpenDialog::Run(std::move(options), owner, std::move(handler))) {
        // The handler releases the dialog, so it hears the cancel too.
        FireResult();
    }
    return true;
}

bool CQB_VemoOpenPlyxDialog::DrawFilePreview(const CQB_FilePath* path, CQB_DrawContext* context) {
    if (path == nullptr || context == nullptr) {
        return true;
    }
    CQB_Image picture;
    if (!read_picture(host_, *path, picture) || !picture.pixels) {
        return true;
    }
    const int w = context->Width();
    const int h = context->Height();
    if (w > 0 && h > 0 && (static_cast<int>(picture.width) != w || static_cast<int>(picture.height) != h)) {
        auto pixels = ResampleImagePixels(
            picture.pixels.get(),
            RECT{0, 0, static_cast<LONG>(picture.width), static_cast<LONG>(picture.height)},
            RECT{0, 0, w, h}, picture.bits_per_pixel);
        if (pixels) {
            picture.pixels = std::move(pixels);
            picture.width = static_cast<std::uint32_t>(w);
            picture.height = static_cast<std::uint32_t>(h);
            picture.byte_size = static_cast<std::uint32_t>(static_cast<std::size_t>(w) * h *
                                                           (picture.bits_per_pixel / 8));
        }
    }
    context->DrawImage(picture, 0, 0, false);
    return true;
}

UINT_PTR CQB_VemoOpenPlyxDialog::hook(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const auto* request = reinterpret_cast<const OPENFILENAMEW*>(lparam);
        auto* dialog = request ? reinterpret_cast<CQB_VemoOpenPlyxDialog*>(request->lCustData)
                               : nullptr;
        if (dialog) {
            SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
            dialog->build_pane(pane);
        }
        return 1;
    }
    CQB_VemoOpenPlyxDialog* dialog = open_dialog_of(pane);
    if (!dialog) {
        return 0;
    }
    if (message == WM_NOTIFY) {
        const auto* note = reinterpret_cast<const OFNOTIFYW*>(lparam);
        if (note && note->hdr.code == CDN_SELCHANGE && note->pszFile) {
            dialog->selection_changed(std::wstring(note->pszFile, wcsnlen(note->pszFile, 512)));
        }
    } else if (message == WM_DESTROY) {
        dialog->close_pane();
        SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
    }
    return 0;
}

LRESULT CQB_VemoOpenPlyxDialog::box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    CQB_VemoOpenPlyxDialog* dialog = open_dialog_of(GetParent(box));
    if (!dialog || !dialog->box_old_proc_) {
        return DefWindowProcW(box, message, wparam, lparam);
    }
    const bool clicked = message == WM_LBUTTONUP && GetCapture() == box;
    const LRESULT result = CallWindowProcW(dialog->box_old_proc_, box, message, wparam, lparam);
    if (clicked) {
        dialog->box_released();
    }
    return result;
}

void CQB_VemoOpenPlyxDialog::build_pane(HWND pane) {
    pane_ = pane;
    AttachWindow(pane, true);
    SetWindowPos(pane, HWND(), 0, 0, tarnix::ui::kOpenPaneWidth, tarnix::ui::kOpenPaneHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    constexpr int W = 0;
    CQB_WString text;
    text.LoadResource(kPreviewString);
    preview_box_ = CreateWindowExW(0, L"BUTTON", text.c_str(),
                                   WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, W, 50, 100, 20, pane,
                                   HMENU(std::uint64_t{8888}), HINSTANCE(), nullptr);
    const WPARAM font = static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value);
    SendMessageW(preview_box_, WM_SETFONT, font, FALSE);
    SendMessageW(preview_box_, BM_SETCHECK,
                 GetAppSettings().show_plyx_preview ? BST_CHECKED : BST_UNCHECKED, 0);
    box_old_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(preview_box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&box_proc)));
    image_.SetBackground(CQB_Color::FromColorRef(kOpenPaneGrey));
    image_.Create(this, 8889, RECT{W, 78, W + 196, 274});
    show_background();
    size_text_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, W, 282, 196,
                                 20, pane, HMENU(std::uint64_t{8890}), HINSTANCE(), nullptr);
    SendMessageW(size_text_, WM_SETFONT, font, FALSE);
}

void CQB_VemoOpenPlyxDialog::close_pane() {
    if (size_text_) {
        DestroyWindow(size_text_);
    }
    if (preview_box_) {
        DestroyWindow(preview_box_);
    }
    size_text_ = preview_box_ = HWND();
    box_old_proc_ = nullptr;
    image_.DetachWindow();
    pane_ = HWND();
    AttachWindow(HWND(), true);
}

void CQB_VemoOpenPlyxDialog::show_background() {
    image_.Clear(CQB_Color::FromColorRef(kOpenPaneGrey));
    image_.SetImage(CQB_Image(), 0);
    InvalidateRect(image_.GetHwnd(), nullptr, TRUE);
}

void CQB_VemoOpenPlyxDialog::selection_changed(const std::wstring& selected) {
    if (selected.empty() || !pane_ || !box_checked(preview_box_)) {
        return;
    }
    CQB_FilePath path;
    path.SetPath(selected.c_str());
    CQB_Image picture;
    if (read_picture(host_, path, picture)) {
        image_.SetImage(picture, 0);
        InvalidateRect(image_.GetHwnd(), nullptr, TRUE);
    } else {
        show_background();
    }
    if (size_text_) {
        SetWindowTextW(size_text_, L"");
    }
}

void CQB_VemoOpenPlyxDialog::box_released() {
    const bool on = box_checked(preview_box_);
    GetAppSettings().show_plyx_preview = on;
    if (!on) {
        show_background();
    }
}
