// The blade jog pad: a round arrow pad that moves the cutter's head, drawn from nine pictures
// whose transparency is also their hit area.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_Dialog;
class CQB_VemoDevice;

class CQB_VemoControlBladeMover : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_BLADE_MOVER";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;

    CQB_VemoControlBladeMover();
    ~CQB_VemoControlBladeMover() override;

    bool OnAttached() override;

    virtual void Paint() {}
    virtual void SetEnabled(bool enabled);
    virtual void OnButtonDown(int x, int y) {}
    virtual bool OnDoubleClick(int x, int y) { return false; }
    virtual void OnButtonUp(int x, int y) {}
    virtual bool IsJogPad() const { return false; }
    virtual void OnKey(int virtual_key, int modifiers) {}
    virtual void OnKeyReleased() {}
    // Either key of the pair.
    virtual bool IsControlKeyDown() const;
    virtual bool IsAltKeyDown() const { return false; }
    virtual bool IsWinKeyDown() const { return false; }
    virtual bool IsShiftKeyDown() const;
    virtual void Redraw() { Paint(); }
    virtual bool CreateCanvas() { return true; }
    virtual void LoadPictures() {}

    bool GetEnabled() const { return enabled_; }
    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    bool enabled_ = true;
    int client_width_ = 0;
    int client_height_ = 0;
};

// The pad of the HP-GL cutters: jogs the device by the arrow clicked or the key given.
class CQB_VemoControlBladeMoverHpgl : public CQB_VemoControlBladeMover {
public:
    // Pad modes.
    static constexpr int kModePlain = 0;
    static constexpr int kModeBlade = 1;
    static constexpr int kModeTarget = 2;
    static constexpr int kModeDirection = 3;
    // Pressed parts.
    static constexpr int kPressedNone = 0;
    static constexpr int kPressedUp = 1;
    static constexpr int kPressedDown = 2;
    static constexpr int kPressedRight = 3;
    static constexpr int kPressedLeft = 4;
    static constexpr int kPressedCentre = 5;
    // Move codes.
    static constexpr int kMoveCentre = 0;
    static constexpr int kMoveConfirm = 1;
    static constexpr int kMoveLeft = 2;
    static constexpr int kMoveRight = 4;
    static constexpr int kMoveUp = 8;
    static constexpr int kMoveDown = 16;
    // Modifier codes of a key.
    static constexpr int kKeyShift = 4;
    static constexpr int kKeyControl = 8;
    // The pictures, by the resource each comes from.
    enum Picture : int {
        kPadPlain,     // 451
        kPadBlade,     // 452
        kPadTarget,    // 456
        kCentreBlade,  // 453
        kCentreTarget, // 457, also the centre's hit area
        kArrowUp,      // 459
        kArrowDown,    // 454
        kArrowLeft,    // 455
        kArrowRight,   // 458
        kPictureCount,
    };
    static constexpr std::array<int, kPictureCount> kPictureIds = {451, 452, 456, 453, 457,
                                                                   459, 454, 455, 458};
    static constexpr ::win::COLORREF kBackground = 0x00C5D8DA;  // RGB(218, 216, 197)

    using HeadMovedFn = void (*)(int x, int y, int code, void* user);
    using DirectionFn = void (*)(int direction, int value, void* user);
    using ClickFilterFn = bool (*)(void* user, int x, int y);
    // The device could not be opened for a jog; called once per pad.
    using OpenFailedFn = void (*)(void* user);

    CQB_VemoControlBladeMoverHpgl(CQB_Dialog* owner, CQB_VemoDevice* device, int size);
    ~CQB_VemoControlBladeMoverHpgl() override;

    bool OnAttached() override;
    void Paint() override;
    void SetEnabled(bool enabled) override;
    void OnButtonDown(int x, int y) override;
    void OnButtonUp(int x, int y) override;
    bool IsJogPad() const override { return true; }
    void OnKey(int virtual_key, int modifiers) override;
    void OnKeyReleased() override;
    bool CreateCanvas() override;
    void LoadPictures() override;
    // Reports the head position with the confirm code, outside the plain mode.
    void ReportPosition();

    // The step mode of the Ctrl and Shift state: 0 both, 1 Ctrl, 2 neither, 3 Shift.
    static int StepModeFor(bool control, bool shift);

    // The arrow hot keys of the windows that hold a pad: ids 1 to 4 run Left, Right, Up, Down;
    // each further four add Shift, Ctrl and Ctrl+Shift. A combination held elsewhere simply
    // does not jog.
    static constexpr int kJogKeyCount = 16;
    static void RegisterJogKeys(::win::HWND window);
    static void UnregisterJogKeys(::win::HWND window);
    // 0 plain, 1 Shift, 2 Ctrl, 3 Ctrl+Shift.
    static int JogKeyGroup(int id) { return (id - 1) / 4; }
    // Jogs as the hot key's arrow with its modifiers.
    void OnJogKey(int id);

    int GetSize() const { return size_; }
    CQB_VemoDevice* GetDevice() const { return device_; }
    CQB_ImagePng& GetPicture(Picture which) { return pictures_[which]; }
    const CQB_MemoryCanvas& GetCanvas() const { return canvas_; }

    int padMode = kModePlain;
    int pressedPart = kPressedNone;
    HeadMovedFn onHeadMoved = nullptr;
    void* onHeadMovedUser = nullptr;
    DirectionFn onDirection = nullptr;
    void* onDirectionUser = nullptr;
    ClickFilterFn clickFilter = nullptr;
    void* clickFilterUser = nullptr;
    OpenFailedFn onOpenFailed = nullptr;
    void* onOpenFailedUser = nullptr;

private:
    // Left, up, right, down.
    void press_arrow(int arrow, int step_mode);
    bool hit(Picture which, int x, int y) const;
    bool open_device();

    CQB_Dialog* owner_;
    CQB_VemoDevice* device_;
    int size_;
    CQB_MemoryCanvas canvas_;
    std::array<CQB_ImagePng, kPictureCount> pictures_;
    bool open_failed_ = false;
};

// A "GFXX" picture by number: the language module's first, then the program's own. False, with
// the picture left empty, when neither has it or it does not decode.
bool LoadGfxxPicture(CQB_ImagePng& picture, int id);
