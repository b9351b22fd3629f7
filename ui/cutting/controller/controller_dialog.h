// The base of the controller dialogs that move a connected cutter's head by hand: the hint page,
// the blade jog pad with its arrow hot keys and key hook, the head readout, Enter and Esc and the
// two-second poll timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/controller/blade_mover.h"

class CQB_VemoDevice;
class CQB_VemoCutHost;

// The program folder's "Hints", then family, then name.
void MakeHintFolder(CQB_FilePath& folder, const wchar_t* family, const wchar_t* name);

class CQB_VemoHpglControllerDialogBase : public CQB_Dialog {
public:
    static constexpr int kHintItem = 1457;
    static constexpr int kReadoutItem = 1460;
    static constexpr int kPadItem = 1461;
    static constexpr int kPadSize = 160;
    static constexpr unsigned kNotAvailableString = 227;
    static constexpr ::win::UINT_PTR kPollTimerId = 19115;
    static constexpr ::win::UINT kPollPeriodMs = 2000;
    static constexpr int kExecuteKey = 43;

    CQB_VemoHpglControllerDialogBase(CQB_VemoCutHost* workspace, CQB_VemoDevice* device);
    ~CQB_VemoHpglControllerDialogBase() override;

    virtual void OnHeadMoved(int& x, int& y, int code);
    virtual void CloseWithCancel() { OnCancel(); }
    virtual void CloseWithOk() { OnOk(); }
    virtual void ReleaseJogKeys();
    virtual void PollDevice() {}
    virtual void StartPollTimer();
    virtual void StopPollTimer();
    virtual std::unique_ptr<CQB_VemoControlBladeMoverHpgl> CreateBladeMover();
    virtual bool SetUpControls() { return true; }
    virtual bool OnOk();
    virtual void OnCancel();
    // Only the jog key hook calls it, on an arrow's release.
    virtual void OnJogKeyReleased();

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnKeyDown(::win::MSG* msg) override;
    bool OnHotKey(::win::MSG* msg) override;
    // A release lost to another window or program must not block the next Ctrl+arrow.
    bool OnActivate(bool active) override;
    bool OnFocus(bool gained) override;

    // Runs the device calls on a worker behind the please-wait window while this thread goes on
    // with its windows; the dialog takes no command, key or poll meanwhile. Answers what the work
    // answered; false when it threw, could not start or another run was under way.
    bool RunDeviceWork(const std::function<bool()>& work);
    bool IsDeviceBusy() const { return deviceBusy; }
    // Stops the poll and the jog keys, ends the device's job with the flags when this dialog
    // opened it and closes the device: on the worker while a port is open (a serial port's close
    // waits for its output to drain).
    void ReleaseDevice(std::uint32_t end_flags);

    // Navigates the hint browser to the page of that name in hintFolder, in the user's language
    // when there is such a page.
    void ShowHintPage(const wchar_t* name);

    CQB_VemoControlBladeMoverHpgl* GetPad() const { return pad_.get(); }
    CQB_ControlStaticText& GetReadout() { return readout_; }
    CQB_WebBrowserControl& GetHintBrowser() { return hintBrowser_; }
    CQB_VemoDevice* GetDevice() const { return device_; }
    bool IsPollTimerRunning() const { return pollTimerRunning; }
    bool AreJogKeysRegistered() const { return jogKeysRegistered; }

    // The family's process-wide state: one controller dialog is active at a time.
    static CQB_VemoHpglControllerDialogBase* ActiveControllerDialog();
    static ::win::HHOOK JogKeyHook();
    static bool IsJogKeyHeld();
    static ::win::LRESULT JogKeyHookProc(int code, ::win::WPARAM wparam, ::win::LPARAM lparam);

protected:
    // The pad's enabled state, and its mode with a redraw when that changes.
    void SetPad(bool enabled, int mode);

    bool pollTimerRunning = false;
    std::unique_ptr<CQB_VemoControlBladeMoverHpgl> pad_;
    CQB_ControlStaticText spareText_;
    CQB_ControlStaticText readout_;
    CQB_WebBrowserControl hintBrowser_;
    CQB_VemoCutHost* workspace_;
    CQB_VemoDevice* device_;
    CQB_FilePath hintFolder;
    bool deviceOpen = false;
    bool jogKeysRegistered = false;
    bool deviceBusy = false;

private:
    static void head_moved(int x, int y, int code, void* user);
    static void open_failed(void* user);
    static void poll(::win::HWND hwnd, ::win::UINT message, ::win::UINT_PTR id, ::win::DWORD time);
    void remove_hook();
};
