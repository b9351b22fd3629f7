// The open, save and folder dialogs: an options record in, a result record and event out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/event.h"
#include "core/text/wstring.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_types.h"

class CQB_DrawContext;
class CQB_MediaImporterRegistry;

// Option flags: which fields a run reads.
inline constexpr std::uint32_t kFileDialogInitialFolderText = 0x1;
inline constexpr std::uint32_t kFileDialogInitialFolderPath = 0x2;
inline constexpr std::uint32_t kFileDialogInitialName = 0x4;
inline constexpr std::uint32_t kFileDialogTitle = 0x8;
inline constexpr std::uint32_t kFileDialogAcceptCaption = 0x10;
inline constexpr std::uint32_t kFileDialogFilters = 0x80;
inline constexpr std::uint32_t kFileDialogMultiple = 0x100;
inline constexpr std::uint32_t kFileDialogDefaultExtension = 0x200;

// The file buffer of a run: 2600 characters, grown to hold the initial name, and for a
// multiple selection up to kMaxFileSelectionChars; a longer choice is refused with an error.
inline constexpr std::size_t kFileBufferChars = 2600;
inline constexpr std::size_t kMaxFileSelectionChars = 1 << 20;

struct CQB_FileDialogOptions {
    std::uint32_t flags = 0;
    CQB_WString default_extension;
    CQB_FileTypeFilterList filters;
    std::int32_t filter_index = 0;  // one-based; 0 lets the system choose
    CQB_WString initial_folder_text;
    CQB_FilePath initial_folder_path;
    CQB_FilePath second_path;
    CQB_WString initial_name;
    CQB_WString title;
    CQB_WString accept_caption;
    CQB_WString text1;
    CQB_WString text2;
    std::int32_t caller_value = 0;
    std::int32_t caller_flags = 0;
    void* caller_data = nullptr;
};

struct CQB_FileDialogResult {
    std::int32_t filter_index = 0;  // zero-based; save dialogs only
    std::int32_t filter_value = 0;
    std::int32_t unused = 0;
    std::int32_t caller_value = 0;
    std::int32_t count = 0;
    CQB_FilePath first_path;
    std::vector<CQB_FilePath> further_paths;
    bool success = false;
    // Why a run failed, when it was not a plain cancel (empty otherwise).
    std::wstring error;
};

class CQB_FileDialog : public CQB_Dialog {
public:
    using Handler = std::function<void(CQB_FileDialog*)>;

    explicit CQB_FileDialog(std::int32_t mode);
    ~CQB_FileDialog() override;

    virtual void FireResult();
    virtual void DeleteOptions();
    virtual void DeleteResult();
    // DeleteOptions, DeleteResult, then deletes the dialog.
    virtual void Release();
    // Takes the options; the handler has been called when this answers true.
    virtual bool Run(std::unique_ptr<CQB_FileDialogOptions> options, ::win::HWND owner,
                     Handler handler);
    // Draws the file's first picture fitted into the context's bounds at its top-left corner;
    // false without a path, true otherwise (also when nothing could be read).
    virtual bool DrawPreview(const CQB_FilePath* path, CQB_DrawContext* context);
    // The media readers previews are read with (the application's registry; null: none).
    static void SetPreviewRegistry(const CQB_MediaImporterRegistry* registry);
    virtual bool CompleteWithPath(const CQB_FilePath* path);
    virtual bool BrowseGoogleDrive() { return false; }
    virtual bool BrowseOneDrive() { return false; }
    virtual void CustomizeRequest(void* request) {}

    TQB_Event<CQB_FileDialog*>& ResultEvent() { return result_event_; }
    std::int32_t Mode() const { return mode_; }
    CQB_FileDialogOptions* Options() const { return options_.get(); }
    CQB_FileDialogResult* Result() const { return result_.get(); }
    std::vector<std::int32_t>& FilterValues() { return filter_values_; }

protected:
    using HookProc = ::win::UINT_PTR (*)(::win::HWND, ::win::UINT, ::win::WPARAM, ::win::LPARAM);
    // A run with a hook gets the chooser's pane window and its selection changes; `chars`
    // sizes the file name buffer (0 keeps the default).
    void SetHook(HookProc hook) { hook_ = hook; }
    void SetFileBufferChars(std::size_t chars) { buffer_chars_ = chars; }

private:
    bool run_folder(::win::HWND owner);
    bool run_file(::win::HWND owner);

    TQB_Event<CQB_FileDialog*> result_event_;
    std::int32_t mode_;
    std::unique_ptr<CQB_FileDialogOptions> options_;
    std::unique_ptr<CQB_FileDialogResult> result_;
    std::vector<std::int32_t> filter_values_;
    std::int32_t spare_ = 0;
    HookProc hook_ = nullptr;
    std::size_t buffer_chars_ = 0;
};

namespace tarnix::framework {
// Deleter of a file dialog held by its caller: Release, never plain delete.
struct ReleaseFileDialog {
    void operator()(CQB_FileDialog* dialog) const {
        if (dialog != nullptr) {
            dialog->Release();
        }
    }
};
}  // namespace tarnix::framework

class CQB_FileSaveDialog : public CQB_FileDialog {
public:
    CQB_FileSaveDialog() : CQB_FileDialog(0) {}
};

class CQB_FileOpenDialog : public CQB_FileDialog {
public:
    CQB_FileOpenDialog() : CQB_FileDialog(1) {}
};

class CQB_FolderChooseDialog : public CQB_FileDialog {
public:
    CQB_FolderChooseDialog() : CQB_FileDialog(3) {}
};
