// The about box and the splash window: the program's picture with its version, and for the
// splash window a status line the start-up steps update.
#pragma once

#include <cstdint>
#include <string>

#include "core/draw/memory_canvas.h"
#include "core/text/wstring.h"
#include "framework/dialogs/dialog.h"

inline constexpr int kAboutPicture = 1281;
inline constexpr int kAboutTemplate = 934;
inline constexpr int kSplashPicture = 498;
inline constexpr int kSplashTemplate = 214;

struct CQB_XAppAboutInfo {
    std::uint16_t picture = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t version_x = 10;
    std::int32_t version_y = 60;
    CQB_WString title;
};

// The picture's size in a client of `client_width`: the width of the client, the height
// scaled by the same ratio (integer arithmetic); unchanged when the widths agree.
::win::SIZE AboutPictureSize(int width, int height, int client_width);
// The status band of the splash picture: 0..picture width across, status y ± 20 kept inside
// the picture.
::win::RECT SplashStatusBand(int status_y, int picture_width, int picture_height);

class CQB_XAppAboutBox : public CQB_Dialog {
public:
    explicit CQB_XAppAboutBox(const CQB_XAppAboutInfo& info) : info_(info) {}
    ~CQB_XAppAboutBox() override = default;

    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnPaint(::win::MSG* msg) override;
    bool Redraw() override;
    bool OnLButtonDown(int x, int y, ::win::WPARAM keys) override;

    int PictureWidth() const { return picture_width_; }
    int PictureHeight() const { return picture_height_; }

private:
    CQB_XAppAboutInfo info_;
    CQB_MemoryCanvas canvas_;
    int picture_width_ = 0;
    int picture_height_ = 0;
};

class CQB_XAppSplashScreen : public CQB_Dialog {
public:
    CQB_XAppSplashScreen(std::int32_t major, std::int32_t minor, bool layered)
        : major_(major), minor_(minor), layered_(layered) {}
    ~CQB_XAppSplashScreen() override = default;

    bool OnInitDialog() override;
    bool OnClose() override;
    bool Redraw() override;
    // Our windows are repainted from their surface on exposure, layered or not: the picture is
    // drawn again (the status line is not kept).
    bool OnPaint(::win::MSG* msg) override;

    void SetStatus(const wchar_t* text);
    void SetStatusFromResource(unsigned string_id);
    // The status line last asked for, shown or not.
    const std::wstring& StatusText() const { return status_text_; }

    void SetVersionPosition(int x, int y) {
        version_x_ = x;
        version_y_ = y;
    }
    void SetStatusPosition(int x, int y) {
        status_x_ = x;
        status_y_ = y;
    }
    const ::win::RECT& StatusBand() const { return band_; }
    int CanvasWidth() const { return canvas_.width; }
    int CanvasHeight() const { return canvas_.height; }

private:
    std::int32_t major_;
    std::int32_t minor_;
    std::int32_t version_x_ = 10;
    std::int32_t version_y_ = 20;
    std::int32_t status_x_ = 10;
    std::int32_t status_y_ = 400;
    bool layered_;
    CQB_MemoryCanvas canvas_;
    // The layered picture with the current status line.
    CQB_MemoryCanvas shown_;
    ::win::RECT band_;
    std::wstring status_text_;
};

// The splash window the start-up steps report to (null when none is shown).
CQB_XAppSplashScreen*& CurrentSplashScreen();
