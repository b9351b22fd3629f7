// The status bar along the bottom of the main window: the zoom box and its list, the pointer
// position and the message field.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/canvas/canvas_view.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

inline constexpr int kStatusBarDialog = 803;
inline constexpr int kStatusBarDialogNumber = 2987;
inline constexpr int kZoomBoxItem = 2017;
inline constexpr int kZoomListItem = 1807;
inline constexpr int kPositionFieldItem = 1937;
inline constexpr int kMessageFieldItem = 1938;
inline constexpr unsigned kFitToWindowString = 901;
// The pointer position " %.2f, %.2f" and the first message "Ready".
inline constexpr unsigned kCursorPositionFormat = 3930;
inline constexpr unsigned kReadyString = 3931;
inline constexpr int kZoomListDroppedWidth = 100;
inline constexpr int kZoomListWidth = 20;
inline constexpr double kTypedZoomMin = 0.1;
// The main window takes zooms below 100 only: a typed zoom stops at the canvas's largest.
inline constexpr double kTypedZoomMax = CanvasView::kMaxFitZoom;

// The zoom list after its first entry (fit to window): texts and factors.
struct ZoomLevel {
    const wchar_t* text;
    double factor;
};
inline constexpr std::array<ZoomLevel, 9> kZoomLevels{{
    {L"500%", 5}, {L"400%", 4}, {L"300%", 3}, {L"200%", 2}, {L"150%", 1.5}, {L"100%", 1},
    {L"75%", 0.75}, {L"50%", 0.5}, {L"25%", 0.25},
}};

// The factor of a zoom list index 1..9; 1 for any other index (0 fits instead).
double ZoomListFactor(int index);
// The factor a typed zoom box asks for: its leading digits as a percentage, limited to
// 0.1..100; none for an empty box or a value of 0. More than nine digits count as the upper
// limit, so a long run cannot overflow.
std::optional<double> TypedZoomFactor(const std::wstring& text);
// "%d%%" of the factor times 100, truncated.
std::wstring ZoomPercentText(double zoom);

}  // namespace tarnix::ui

class CQB_VemoStatusBarUI : public CQB_Dialog, public CQB_VemoWorkspaceBar {
public:
    explicit CQB_VemoStatusBarUI(CQB_VemoWorkspaceDialog* workspace);
    ~CQB_VemoStatusBarUI() override;

    bool BindControls() override;
    bool FillControls();
    bool OnInitDialog() override;
    bool OnPaint(::win::MSG* msg) override;
    ::win::HBRUSH OnCtlColorStatic(::win::HDC dc, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool Create();

    void ShowZoom(double zoom);
    // Field 0 (position) or 1 (message): the string table's format `format_id` with the values;
    // another field sets nothing. Formats come only from the table, whose language packs keep
    // the built-in conversions.
    void SetFieldTextf(int field, unsigned format_id, ...);
    // The text as it is, never read as a format.
    void SetFieldText(int field, const wchar_t* text);
    std::wstring GetFieldText(int field) const;
    // The list's choice and the typed zoom, as the controls' notifications apply them.
    void ApplyListChoice();
    void ApplyTypedZoom();

    CQB_ControlEditBox& ZoomBox() { return zoom_box_; }
    CQB_ControlDropList& ZoomList() { return zoom_list_; }
    std::wstring& SavedText() { return saved_text_; }

    bool CreateBarWindow(::win::HWND) override { return Create(); }
    ::win::HWND GetBarWindow() const override { return GetHwnd(); }

private:
    CQB_ControlStaticText* field(int index);
    void zoom_about_centre(double factor);

    CQB_VemoWorkspaceDialog* workspace_;
    CQB_ControlStaticText position_;
    CQB_ControlStaticText message_;
    CQB_ControlDropList zoom_list_;
    CQB_ControlEditBox zoom_box_;
    std::wstring saved_text_;
    ::win::HBRUSH brush_;
};
