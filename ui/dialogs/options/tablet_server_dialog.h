// The Tablet Server dialog: starts, restarts and stops the server the companion app sends cut
// jobs to, keeps its start-up and password settings and shows the pairing code while open.
#pragma once

#include <cstdint>

#include "cutting/drivers/local_network_jobs.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_LocalNetworkServer;

// What the dialog asks of the window that owns the program's one app server.
class CQB_VemoTabletServerHost {
public:
    virtual ~CQB_VemoTabletServerHost() = default;
    // The server; null before it was made.
    virtual CQB_LocalNetworkServer* GetLocalServer() = 0;
    // Makes the server without starting it; false when it cannot be made.
    virtual bool CreateLocalServer() = 0;
    // Starts the server publishing the app's service, stopping it first when it runs; true when
    // it runs afterwards.
    virtual bool StartLocalServer() = 0;
    virtual void StopLocalServer() = 0;
    // Hands the job intake the password settings just stored.
    virtual void ApplyServerSettings() = 0;
    // Where new pairing codes go while `display` is set (null: back to the window).
    virtual void SetPairingCodeDisplay(tarnix::cutting::PairingCodeDisplay* display) = 0;
    // The code shown last; 0 before any.
    virtual std::int32_t GetCurrentPairingCode() const = 0;
};

class CQB_VemoWifiManagerDialog : public CQB_Dialog, public tarnix::cutting::PairingCodeDisplay {
public:
    static constexpr int kResource = 609;
    static constexpr int kDialogNumber = 2955;
    static constexpr int kAutoStart = 1789;
    static constexpr int kRequirePassword = 1169;
    static constexpr int kPassword = 1599;
    static constexpr int kPairingCode = 1801;
    static constexpr int kStart = 1798;
    static constexpr int kStop = 1797;
    static constexpr unsigned kRestartString = 605;
    static constexpr unsigned kStartString = 606;
    static constexpr unsigned kPasswordTooShortString = 9881;
    static constexpr std::size_t kMinPasswordLength = 6;
    static constexpr std::size_t kMaxPasswordLength = 511;

    explicit CQB_VemoWifiManagerDialog(CQB_VemoTabletServerHost* host);
    ~CQB_VemoWifiManagerDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    // Takes the flags and the password into the settings and saves them; false, with a message
    // and nothing stored, for a required password that is too short.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnClose() override;

    // Stores the settings, then starts (or restarts) the server; ends the dialog with OK once
    // it runs, and stays open with nothing changed when it cannot start.
    void StartServer();
    void StopServer();

    void ShowPairingCode(std::int32_t code) override;

private:
    void show_start_text();
    void enable_password_box();

    CQB_VemoTabletServerHost* host_;
    CQB_ControlCheckBox auto_start_;
    CQB_ControlCheckBox require_password_;
    CQB_ControlEditBox password_;
    CQB_ControlStaticText pairing_code_;
    CQB_ControlButton start_;
    CQB_ControlButton stop_;
};
