// CQB_VemoHpglFirmwareUpdateDialog: a firmware file the cutter accepts, sent to it on a worker
// behind the please-wait window, with the connection set up for the transfer only while it runs.
#pragma once

#include <cstdint>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "resources/common_strings.h"

class CQB_DeviceCommSettings;
class CQB_VemoCutter;
class CQB_VemoDevice;
class CQB_VemoDocument;
class CQB_VemoCutHost;

// Puts the transfer's connection values in and restores the model's own on every way out.
class CQB_FirmwareCommGuard {
public:
    explicit CQB_FirmwareCommGuard(CQB_DeviceCommSettings* settings);
    ~CQB_FirmwareCommGuard();
    CQB_FirmwareCommGuard(const CQB_FirmwareCommGuard&) = delete;
    CQB_FirmwareCommGuard& operator=(const CQB_FirmwareCommGuard&) = delete;

private:
    CQB_DeviceCommSettings* settings_;
    std::uint32_t read_timeout_ = 0;
    std::uint32_t flow_control_ = 0;
    std::uint32_t switch_e_ = 0;
    std::uint32_t switch_f_ = 0;
};

class CQB_VemoHpglFirmwareUpdateDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 949;
    static constexpr int kFileLabel = 2379;
    static constexpr int kBrowse = 2380;
    static constexpr int kUpdate = 2381;
    static constexpr int kUpdated = 1;
    static constexpr int kCancelled = 2;
    static constexpr unsigned kErrorCaption = tarnix::resources::kErrorCaption;
    static constexpr unsigned kOkCaption = 172;
    static constexpr unsigned kInvalidFileText = 1141;
    static constexpr unsigned kCompleteText = 1142;
    static constexpr unsigned kFailedText = 1143;
    static constexpr std::uint32_t kTransferReadTimeoutMs = 10;

    CQB_VemoHpglFirmwareUpdateDialog(CQB_VemoCutHost* workspace, CQB_VemoCutter* cutter,
                                     CQB_VemoDevice* device, CQB_VemoDocument* document);

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    virtual void OnBrowse();
    // The device checks the file; the update button follows its answer.
    virtual void OnFileChosen(const CQB_FilePath& path);
    virtual void OnUpdate();
    // The worker's part: connect, send, let go; false on any failure, a throw included.
    virtual bool TransferFirmware();
    // The box; tests record it.
    virtual void ShowBox(unsigned caption_id, unsigned text_id, unsigned type);
    // The file picked in the open-file dialog; false when the user cancelled.
    virtual bool ChooseFile(CQB_FilePath* path);

    const CQB_FilePath& GetFile() const { return file_; }

protected:
    CQB_VemoCutHost* workspace_;
    CQB_VemoCutter* cutter_;
    CQB_VemoDevice* device_;
    CQB_VemoDocument* document_;
    CQB_ControlStaticText file_label_;
    CQB_ControlButton update_;
    CQB_FilePath file_;
};
