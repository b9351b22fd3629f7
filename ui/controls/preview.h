// CQB_VemoControlPreview: a picture its owner renders on request, shrunk to fit and centred on a
// light grey field with a 16-pixel grid.
#pragma once

#include <optional>

#include "core/system/event.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_VemoControlPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_PREVIEW";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    static constexpr ::win::COLORREF kField = ::win::RGB(238, 238, 238);
    static constexpr int kGridStep = 16;

    CQB_VemoControlPreview();
    ~CQB_VemoControlPreview() override;

    bool OnAttached() override;
    // Keeps the flag only; the window itself stays enabled.
    bool Enable(bool enable) override;
    void GetContentSize(int* width, int* height) const override;

    // A child window of the parent at rect (parent's client coordinates), owned by the control.
    virtual bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);
    // Remakes the buffer at the client size and clears it to white. Answers true.
    virtual bool Reset();
    // Copies the laid-out area of the buffer to the window. Answers false.
    virtual bool Present();
    // Mouse handlers for derived previews; true ends the message.
    virtual bool OnButtonDown(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnButtonUp(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnMove(int x, int y, ::win::WPARAM keys) { return false; }
    // Draws the grey field, the grid and the picture's surface fitted without enlarging and
    // centred, then presents. A picture without a surface or of no area leaves the field and
    // grid. Answers true.
    virtual bool ShowPicture(CQB_DrawContext* picture, int flag);
    virtual void Clear();
    virtual bool HasBuffer() const;
    // Draws the field and grid and asks the owner for a picture through the event.
    virtual void Refresh();
    // Each side clamped to 1..32767; remade only when the size differs or there is none.
    virtual bool MakeBuffer(int width, int height);
    virtual void DrawGrid();

    TQB_Event<CQB_VemoControlPreview*>& PictureEvent() { return event_; }
    bool IsPreviewEnabled() const { return enabled_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }
    int LaidOutWidth() const { return buffer_.LaidOutWidth(); }
    int LaidOutHeight() const { return buffer_.LaidOutHeight(); }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // Takes the client size as the laid-out size; the buffer is remade when the size changed.
    // Answers whether the buffer has a context to draw on.
    bool follow_client_size();

    TQB_Event<CQB_VemoControlPreview*> event_;
    tarnix::ui::BackBuffer buffer_;
    bool enabled_ = true;
};
