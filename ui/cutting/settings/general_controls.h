// CQB_VemoCutSettingsGeneralControls4: the controls at the top of the cut settings window's General
// tab (model, "Settings...", cut mode, cut options, end action, page count) on top of the
// material controls. The host dialog binds it to its items and answers its host hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cutting/links/device_port.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/worker_thread.h"
#include "ui/cutting/settings/material_controls.h"

class CQB_VemoControlCutPreviewData;
class CQB_VemoCutJobList;
class CQB_VemoDevice;
class CQB_LocalNetworkServer;

namespace tarnix::ui {
struct FoundPortMailbox;
// Whether a Bluetooth LE device's advertised name is one of the model's: it begins with the
// model's name, ASCII case ignored; a model without a name takes every device.
bool BluetoothLeNameBelongsToModel(const std::wstring& model, const std::wstring& device);
}

class CQB_VemoCutSettingsGeneralControls4 : public CQB_VemoCutSettingsMaterialControls4 {
public:
    enum GeneralItem : int {
        kCutterGroup = 1815,
        kModelList = 1378,
        kSettingsButton = 1742,
        kConnectionList = 1792,
        kPortList = 1811,
        kPortLabel = 1884,
        kAddressBox = 1599,
        kRescanButton = 1371,
        kTestConnectionButton = 1741,
        kTestCutButton = 1905,
        kCutModeList = 1504,
        kSoftwareSpeedBox = 1384,
        kCuttingMatBox = 2433,
        kCutSelectionBox = 1170,
        kMirrorHBox = 1169,
        kMirrorVBox = 2033,
        kEndActionLabel = 1816,
        kEndActionList = 1809,
        kAdvanceBox = 1810,
        kPagesLabel = 2224,
        kPagesBox = 2017,
    };

    // Feature word 1.
    static constexpr std::uint32_t kModelRow = 0x1;
    static constexpr std::uint32_t kPortRow = 0x2;
    static constexpr std::uint32_t kCutModeRow = 0x8;
    static constexpr std::uint32_t kCutModeToPreview = 0x100;
    static constexpr std::uint32_t kSoftwareSpeedRow = 0x1000;
    static constexpr std::uint32_t kCenterPointMode = 0x8000;
    static constexpr std::uint32_t kEndActionRow = 0x10000;
    static constexpr std::uint32_t kCutSelectionRow = 0x20000;
    static constexpr std::uint32_t kSettingsShown = 0x40000;
    static constexpr std::uint32_t kConnectionRow = 0x80000;
    static constexpr std::uint32_t kTestCutShown = 0x100000;
    static constexpr std::uint32_t kMirrorRow = 0x10000000;
    // Feature word 2.
    static constexpr std::uint32_t kPagesRow = 0x10;
    static constexpr std::uint32_t kTestConnectionHidden = 0x80;
    static constexpr std::uint32_t kCuttingMatRow = 0x1000;

    // String ids.
    static constexpr unsigned kWysiwygString = 556;
    static constexpr unsigned kOriginPointString = 557;
    static constexpr unsigned kCenterPointString = 562;
    static constexpr unsigned kDoNothingString = 565;
    static constexpr unsigned kRewindString = 563;
    static constexpr unsigned kAdvanceString = 564;
    static constexpr unsigned kAdvanceRewindString = 1285;
    static constexpr unsigned kAdvanceCutOffString = 1282;
    static constexpr unsigned kAutoDetectString = 555;
    static constexpr unsigned kPortLabelString = 1022;
    static constexpr unsigned kRescanIcon = 243;

    // Posted to the host dialog when a scanner's thread found a device; lParam unused.
    static constexpr ::win::UINT kPortsFoundMessage = 0x8000 + 0x179;
    static constexpr ::win::UINT kDiscoverySocketMessage = 0x600;
    // Serial, parallel and USB lists number their ports up to this.
    static constexpr std::int32_t kNumberedPorts = 99;
    // The server entry.
    static constexpr std::int32_t kServerPortNumber = 9101;

    CQB_VemoCutSettingsGeneralControls4(CQB_Dialog* host, CQB_VemoDocument* document,
                                        CQB_VemoDevice* device);
    virtual ~CQB_VemoCutSettingsGeneralControls4();

    bool OnCommand(int command_id, int notification) override;
    bool OnStepperNotify(int item_id, void* header) override;
    bool OnSliderMoved(::win::HWND window) override;
    bool OnValueBoxChanged(::win::HWND window) override;
    void LoadValues() override;
    bool StoreValues() override;
    std::int32_t SetUnits(std::int32_t unit) override;

    virtual bool InitControls();
    // Claims the discovery sockets' message and the found-device mail.
    virtual bool OnSocketMessage(::win::MSG* msg);
    virtual void LoadCutMode();
    // Host hooks.
    virtual void OnModelSwitched() {}
    virtual CQB_VemoControlCutPreviewData* GetPreviewData() { return nullptr; }
    virtual CQB_VemoCutJobList* GetJobList() { return nullptr; }
    virtual void OnScanStarted() {}
    // Worker thread: collects the Bluetooth entries into the scan's own list.
    virtual void ScanBluetoothWorker();
    // UI thread: takes the scan's entries and refills the port list.
    virtual void OnScanFinished();
    virtual bool InitModelControls();
    virtual void OnModelChanged();
    virtual void OnCutterSettings() {}
    virtual bool InitTestCutButton();
    virtual void OnTestCut() {}
    // Entry of a serial rate in a baud-rate list: 4800 at 0, 9600 at 1 (also for unknown rates),
    // then 14400 up to the fastest rate.
    virtual int SelectBaudRate(CQB_ControlDropList& list, std::int32_t rate);
    virtual bool InitCutModeControls();
    virtual bool OnCutModeChanged();
    virtual bool SetCutMode(std::int32_t mode);
    virtual bool ApplyCutMode(std::int32_t mode);
    virtual bool SelectCutMode(int index);
    double ToMillimetres(double value) const { return value / unit_factor * 25.4; }
    double FromMillimetres(double value) const { return value / 25.4 * unit_factor; }
    virtual void OnPortChanged() { StorePortChoice(); }
    // Whether a port (or none, for "<Auto Detect>") was stored; an unreadable address stores
    // nothing.
    virtual bool StorePortChoice();
    virtual bool InitPortControls();
    // Runs the device's connection test on a worker behind the please-wait window.
    virtual bool TestConnection();
    // The "Test Connection" question; true on OK.
    virtual bool ConfirmConnectionTest();
    virtual void RescanPorts();
    virtual bool InitConnectionControls();
    virtual void OnConnectionChanged();
    virtual int FindConnectionIndex(std::int32_t type) const;
    virtual void FillConnectionList();
    virtual bool InitPagesControls();
    virtual void SelectModel(std::int32_t index) {}
    virtual void FillModelList() {}
    virtual void StoreModelChoice();
    virtual void UpdateSpeedText();
    virtual void ApplyModelRanges(std::int32_t model_index);
    virtual void OnSoftwareSpeedForceToggled();
    virtual bool InitEndActionControls();
    virtual void OnEndActionChanged();
    virtual bool InitCutSelectionControl();
    virtual void OnCutSelectionToggled() {}
    virtual bool InitMirrorControls();
    virtual void OnMirrorHToggled() {}
    virtual void OnMirrorVToggled() {}
    virtual void OnUseCuttingMatToggled();
    virtual int FindEndActionIndex(std::int32_t action) const;
    virtual void FillEndActionList();

    void SelectPortList(std::int32_t type);
    void ScanPorts(std::int32_t type, bool force);
    void FillPortList();
    // UI thread: the entries the scanners' threads found go into their lists.
    void TakeFoundPorts();

    CQB_VemoDevice* GetDevice() const { return device_; }
    const std::vector<std::int32_t>& GetPortTypes() const { return port_types_; }
    // The list of a port type; types without one of their own share the USB list.
    CQB_DevicePortList& PortListOf(std::int32_t type);
    const CQB_DevicePortList* GetCurrentPortList() const { return current_list_; }
    bool IsTestingConnection() const { return testing_connection_; }
    std::int32_t GetCurrentModelIndex() const { return current_model_index_; }
    std::int32_t GetSpeedValue() const { return speed_value_; }
    const std::vector<std::int32_t>& GetEndActions() const { return end_actions_; }

    CQB_ControlDropList& ModelList() { return model_list_; }
    CQB_ControlButton& SettingsButton() { return settings_button_; }
    CQB_ControlButton& TestCutButton() { return test_cut_button_; }
    CQB_ControlDropList& CutModeList() { return cut_mode_list_; }
    CQB_ControlCheckBox& SoftwareSpeedBox() { return software_speed_box_; }
    CQB_ControlCheckBox& CuttingMatBox() { return cutting_mat_box_; }
    CQB_ControlCheckBox& CutSelectionBox() { return cut_selection_box_; }
    CQB_ControlCheckBox& MirrorHBox() { return mirror_h_box_; }
    CQB_ControlCheckBox& MirrorVBox() { return mirror_v_box_; }
    CQB_ControlDropList& EndActionList() { return end_action_list_; }
    CQB_ControlEditBox& AdvanceBox() { return advance_box_; }
    CQB_ControlEditBox& PagesBox() { return pages_box_; }
    CQB_ControlDropList& ConnectionList() { return connection_list_; }
    CQB_ControlDropList& PortList() { return port_list_; }
    CQB_ControlStaticText& PortLabel() { return port_label_; }
    CQB_ControlEditBox& AddressBox() { return address_box_; }
    CQB_ControlButton& TestConnectionButton() { return test_connection_button_; }

protected:
    // The current model's settings, fetched from the cutter each time.
    CQB_VemoCutterSettings* model_settings() const;
    void read_feature_words();
    void on_box_edited(CQB_ControlEditBox* box);
    bool show_cut_mode(std::int32_t mode);
    // The test's please-wait window; tests answer it through the harness.
    virtual void run_behind_progress(const wchar_t* text, std::function<void()> body);
    // Leaves the scanners and browsers; a callback still running afterwards posts nothing.
    void detach_scanners();
    void load_port_values(CQB_VemoCutterSettings& m);
    void register_bluetooth();
    void register_bluetooth_le();
    void list_local_network(std::int32_t type);
    void scan_bluetooth_le();
    // The port box's typed text as the serial port's device path; false when it names none.
    bool store_typed_serial_path(CQB_VemoCutterSettings& m);

    CQB_VemoDevice* device_;
    std::int32_t current_model_index_ = 0;
    std::int32_t speed_value_ = 0;
    std::vector<std::int32_t> end_actions_;

    CQB_ControlStaticText cutter_group_;
    CQB_ControlDropList model_list_;
    CQB_ControlButton settings_button_;
    CQB_ControlButton test_cut_button_;
    CQB_ControlDropList cut_mode_list_;
    CQB_ControlCheckBox software_speed_box_;
    CQB_ControlCheckBox cutting_mat_box_;
    CQB_ControlCheckBox cut_selection_box_;
    CQB_ControlCheckBox mirror_h_box_;
    CQB_ControlCheckBox mirror_v_box_;
    CQB_ControlStaticText end_action_label_;
    CQB_ControlDropList end_action_list_;
    CQB_ControlEditBox advance_box_;
    CQB_ControlStaticText pages_label_;
    CQB_ControlEditBox pages_box_;

    CQB_ControlDropList connection_list_;
    CQB_ControlDropList port_list_;
    CQB_ControlStaticText port_label_;
    CQB_ControlEditBox address_box_;
    CQB_ControlButton rescan_button_;
    CQB_ControlButton test_connection_button_;
    std::vector<std::int32_t> port_types_;
    // Indexed by port type; the TCP/IP list stays empty.
    std::array<CQB_DevicePortList, 12> port_lists_;
    CQB_DevicePortList* current_list_ = nullptr;
    // The list row shown for the stored port, and whether that port was missing from the list
    // (unplugged): leaving the row as shown then keeps the stored port.
    int shown_port_row_ = 0;
    bool stored_port_unlisted_ = false;
    // Shared with the scanners' callbacks, which may outlive the window.
    std::shared_ptr<tarnix::ui::FoundPortMailbox> mailbox_;
    bool bluetooth_registered_ = false;
    bool bluetooth_le_registered_ = false;
    CQB_LocalNetworkServer* cutter_browser_ = nullptr;
    CQB_LocalNetworkServer* printer_browser_ = nullptr;
    CQB_WorkerThreadParams scan_params_;
    // What the Bluetooth scan worker found, taken on the UI thread.
    CQB_DevicePortList scanned_bluetooth_;
    bool testing_connection_ = false;
};
