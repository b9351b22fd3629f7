// Flatbed scanning through SANE: devices listed and opened, one page read on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CQB_Image;

// What a device says about the page it is about to send.
struct CQB_ScanImageInfo {
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // lines
    std::uint16_t bits_per_pixel = 0;  // 8 grey or 24 colour
    double resolution = 0;             // dots per inch
};

struct CQB_ScanDevice {
    std::string name;  // what SelectSource takes, e.g. "test:0"
    std::string vendor;
    std::string model;
    std::string type;
};

// Stand-in for the source's own settings window: what the owner sets before Acquire. Each is
// clamped to what the device allows.
struct CQB_ScanSettings {
    double resolution = 75;  // dots per inch
    bool colour = true;      // colour, else grey
    // The scan area from the top-left corner, inches; 0 leaves the device's own extent.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The part of the device's page the owner asked for, in pixels; a size of 0 runs to the page's
// edge.
struct CQB_ScanCrop {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// How the last transfer ended.
enum class CQB_ScanOutcome { kNone, kTransferred, kSkipped, kCancelled, kFailed };

// Called on the worker thread with each page; the owner moves it to its own thread. The
// callback and the virtual operations that run on the worker may not close the scanner.
using CQB_ScanImageCallback =
    std::function<void(std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo& info,
                       void* owner_data)>;

// The scanner of the scan-and-cut dialog. The calling order: Open, SelectSource, settings,
// Acquire; CloseSource and Close (or the destructor) end it. Every closing step acts only when
// its opening step succeeded, so closing twice is harmless. A subclass whose overrides run on
// the worker calls Close in its own destructor, before its members go.
class CQB_ScannerTwain {
public:
    // Pages bigger than these are refused before anything is allocated.
    static constexpr std::uint32_t kMaxSide = 32767;
    static constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 28;

    CQB_ScannerTwain();
    virtual ~CQB_ScannerTwain();
    CQB_ScannerTwain(const CQB_ScannerTwain&) = delete;
    CQB_ScannerTwain& operator=(const CQB_ScannerTwain&) = delete;

    // Starts SANE (once for all scanners of the process) and lists the local devices; false
    // when there is none.
    bool Open();
    // Chooses the first device unless one was chosen by name; false without devices.
    virtual bool SelectSource();
    bool SelectSource(const std::string& name);
    // Opens the chosen device (choosing the default first when none was chosen).
    virtual bool OpenSource();
    // Applies the settings to the open device, each clamped to the device's range.
    bool ApplySettings(const CQB_ScanSettings& settings);
    // Reads one page on a worker thread. With `wait` the call returns when the transfer has
    // ended, with whether a page was handed on; otherwise once the worker runs.
    bool Acquire(bool wait);
    // Waits for a running transfer; true when it handed a page on.
    bool WaitForTransfer();
    // Stops a running transfer from any thread: the read loop ends within one read.
    void Cancel();
    // No message hook on this system: always false.
    bool ProcessEvent();
    // 0 transfer the page, 1 skip it, 2 cancel all; the scanner answers 0.
    virtual int OnImageInfo(const CQB_ScanImageInfo& info);
    // Hands the page to the image callback, if one is set.
    virtual void OnImage(std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo& info);
    // Called on the worker after each read with the lines complete so far.
    virtual void OnProgress(std::uint32_t lines);
    // Stops a running transfer and waits for its worker; false when nothing was enabled.
    virtual bool DisableSource();
    virtual bool OnCloseRequest();
    // Drops the pending page.
    void ResetTransfers();
    void CloseSource();
    void Close();

    const std::vector<CQB_ScanDevice>& GetDevices() const { return devices_; }
    const std::string& GetSourceName() const { return source_name_; }
    bool IsOpen() const { return manager_open_; }
    bool IsSourceOpen() const { return source_open_; }
    int GetTransferCount() const { return transfer_count_; }
    CQB_ScanOutcome GetOutcome() const { return outcome_.load(); }
    // Why the last operation failed, empty when none did.
    std::string GetError() const;
    // The number of reads the last transfer made, and of those after a cancel.
    int GetReadCount() const { return reads_.load(); }
    int GetReadsAfterCancel() const { return reads_after_cancel_.load(); }

    void* owner_data = nullptr;
    CQB_ScanImageCallback image_callback;

private:
    void TransferImages();
    bool TransferPage(const CQB_ScanImageInfo& info, std::uint32_t page_lines,
                      std::size_t bytes_per_line, int channels);
    void JoinWorker();
    bool OnWorkerThread() const;
    void SetError(std::string text);

    std::mutex handle_mutex_;  // Cancel against CloseSource
    void* handle_ = nullptr;   // SANE_Handle
    std::vector<CQB_ScanDevice> devices_;
    std::string source_name_;
    bool source_chosen_ = false;
    bool manager_open_ = false;
    bool source_open_ = false;
    std::atomic<bool> source_enabled_{false};
    int transfer_count_ = -1;
    CQB_ScanCrop crop_;
    std::atomic<CQB_ScanOutcome> outcome_{CQB_ScanOutcome::kNone};
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> reads_{0};
    std::atomic<int> reads_after_cancel_{0};
    mutable std::mutex error_mutex_;
    std::string error_;
};

namespace tarnix::imaging {

// How often this process has run sane_init and sane_exit (tests check they balance).
int sane_init_calls();
int sane_exit_calls();

}  // namespace tarnix::imaging
