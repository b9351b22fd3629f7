// The weeding dialog's preview: the design with its weeding box and lines, fitted, where the
// user places lines with a click and picks existing ones up to move them.
#pragma once

#include <cstdint>
#include <optional>

#include "document/page/preview_snap.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/object_preview.h"

class CQB_VemoObjectWeedBox;

// What the weed preview needs of the weeding dialog: its line mode, 0 to 3 horizontal lines and
// 4 to 7 vertical ones.
class CQB_VemoWeedLineSource {
public:
    virtual ~CQB_VemoWeedLineSource() = default;
    virtual std::int32_t WeedLineMode() const = 0;
};

class CQB_VemoControlWeedPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_WEED_PREVIEW";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    static constexpr std::uint32_t kDrawFlags = 0x5015;
    // Client pixels (exclusive) within which a press picks a line up.
    static constexpr double kPickDistance = 6;
    enum DragState : std::int32_t {
        kIdle = 0,
        kPlacingLine = 1,
        kOverHorizontal = 3,
        kOverVertical = 4
    };

    explicit CQB_VemoControlWeedPreview(CQB_VemoWeedLineSource* dialog);
    ~CQB_VemoControlWeedPreview() override;

    bool OnAttached() override;
    // Draws at once at the client size and presents.
    void Repaint() override;
    virtual void PresentToWindow();
    // The dialog's design and box (not owned; nulls show nothing). Answers true.
    virtual bool SetObjects(const tarnix::ui::PreviewObjects* objects, CQB_VemoObjectWeedBox* box,
                            std::int32_t options);
    virtual void Render();
    virtual bool OnButtonDown(int x, int y);
    virtual bool OnButtonUp(int x, int y);
    virtual bool OnMouseMove(int x, int y);
    // The "Reset" button: every line of the box goes.
    void ResetLines();
    // Forgets the design and box: the dialog calls it before it frees them.
    void DetachObjects();

    std::int32_t State() const { return state_; }
    // The rubber line shown, if any: x1, y1, x2, y2.
    bool RubberLine(int out[4]) const;
    const CQB_VemoPreviewList& PreviewList() const { return list_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // Takes the client size, growing the buffer when the client grew.
    void follow_client_size();
    bool vertical_mode() const;
    // The pick distance in internal units at the last fit.
    double pick_tolerance() const;

    std::int32_t state_ = kIdle;
    tarnix::ui::BackBuffer buffer_;
    int width_ = 0;
    int height_ = 0;
    CQB_VemoPreviewList list_;
    CQB_VemoObjectWeedBox* box_ = nullptr;
    const tarnix::ui::PreviewObjects* objects_ = nullptr;
    int cursor_x_ = 0;
    int cursor_y_ = 0;
    ::win::HCURSOR size_we_ = nullptr;
    ::win::HCURSOR size_ns_ = nullptr;
    CQB_VemoWeedLineSource* dialog_;
};
