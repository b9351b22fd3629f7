// The scanner on SANE. The device's steps map onto the scanner's operations: Open is sane_init
// and sane_get_devices, OpenSource sane_open, Acquire sane_start, sane_get_parameters and the
// sane_read loop, DisableSource and ResetTransfers sane_cancel, CloseSource sane_close, Close
// sane_exit.
#include "imaging/scan/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "core/draw/image.h"

namespace {

// SANE keeps one global state per process: the first open scanner starts it, the last one
// closed ends it.
std::mutex g_sane_mutex;
int g_sane_users = 0;
int g_sane_inits = 0;
int g_sane_exits = 0;

// A row wider than this (bytes) is not a page we can hold.
constexpr std::size_t kMaxScanRowBytes = std::size_t(1) << 20;
// Bounds on what a device describes: its option count and a text option's size.
constexpr SANE_Int kMaxScanOptions = 4096;
constexpr SANE_Int kMaxScanTextSize = 4096;
// More devices than any desk holds are not listed.
constexpr std::size_t kMaxScanDevices = 256;
// Reads allowed after the last announced line while waiting for the page's end.
constexpr int kMaxTrailingReads = 4;

SANE_Handle sane_handle(void* handle) { return static_cast<SANE_Handle>(handle); }

std::string sane_reason(SANE_Status status) {
    const char* text = sane_strstatus(status);
    return text ? text : "unknown error";
}

// The index and descriptor of the named option, or -1 when the device has none that can be set.
SANE_Int find_scan_option(SANE_Handle handle, const char* name,
                          const SANE_Option_Descriptor** out) {
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
        SANE_STATUS_GOOD) {
        return -1;
    }
    // A device that claims more options than any has is not searched past them.
    count = std::min<SANE_Int>(count, kMaxScanOptions);
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (option && option->name && std::strcmp(option->name, name) == 0 &&
            SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap)) {
            *out = option;
            return i;
        }
    }
    return -1;
}

// Clamps a value (in the option's own unit) to the option's range or nearest listed word; a
// range's steps round down for `direction` < 0, up for > 0, else to the nearest.
double clamp_to_constraint(const SANE_Option_Descriptor& option, double value, int direction) {
    const bool fixed = option.type == SANE_TYPE_FIXED;
    auto to_double = [fixed](SANE_Word word) {
        return fixed ? SANE_UNFIX(word) : static_cast<double>(word);
    };
    if (option.constraint_type == SANE_CONSTRAINT_RANGE && option.constraint.range) {
        const SANE_Range& range = *option.constraint.range;
        const double low = to_double(range.min);
        const double high = to_double(range.max);
        value = std::clamp(value, std::min(low, high), std::max(low, high));
        const double quant = to_double(range.quant);
        if (quant > 0) {
            const double steps = (value - low) / quant;
            value = low + (direction < 0   ? std::floor(steps + 1e-9)
                           : direction > 0 ? std::ceil(steps - 1e-9)
                                           : std::round(steps)) *
                              quant;
            value = std::min(value, std::max(low, high));
        }
    } else if (option.constraint_type == SANE_CONSTRAINT_WORD_LIST && option.constraint.word_list &&
               option.constraint.word_list[0] > 0) {
        const SANE_Word* list = option.constraint.word_list;
        double best = to_double(list[1]);
        for (SANE_Word i = 2; i <= list[0]; ++i) {
            if (std::fabs(to_double(list[i]) - value) < std::fabs(best - value)) {
                best = to_double(list[i]);
            }
        }
        value = best;
    }
    return value;
}

// Sets a one-word number option, clamped, and reads back what the device took; false when the
// device has no such option.
bool set_number_option(SANE_Handle handle, const char* name, double value, int direction,
                       double* taken) {
    const SANE_Option_Descriptor* option = nullptr;
    const SANE_Int index = find_scan_option(handle, name, &option);
    if (index < 0 || option->size != static_cast<SANE_Int>(sizeof(SANE_Word)) ||
        (option->type != SANE_TYPE_FIXED && option->type != SANE_TYPE_INT)) {
        return false;
    }
    const bool fixed = option->type == SANE_TYPE_FIXED;
    value = clamp_to_constraint(*option, value, direction);
    // Fixed point rounds up, so that a length times a resolution is not one pixel short.
    SANE_Word word = fixed ? static_cast<SANE_Word>(
                                 std::ceil(value * (1 << SANE_FIXED_SCALE_SHIFT) - 1e-6))
                           : static_cast<SANE_Word>(std::lround(value));
    SANE_Int info = 0;
    if (sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &word, &info) !=
        SANE_STATUS_GOOD) {
        return false;
    }
    if (taken) {
        *taken = value;
        if (sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) ==
            SANE_STATUS_GOOD) {
            *taken = fixed ? SANE_UNFIX(word) : static_cast<double>(word);
        }
    }
    return true;
}

// Sets a string option to the first listed value that the device offers.
bool set_string_option(SANE_Handle handle, const char* name,
                       std::initializer_list<const char*> wanted) {
    const SANE_Option_Descriptor* option = nullptr;
    const SANE_Int index = find_scan_option(handle, name, &option);
    if (index < 0 || option->type != SANE_TYPE_STRING || option->size <= 0 ||
        option->size > kMaxScanTextSize) {
        return false;
    }
    for (const char* value : wanted) {
        bool offered = option->constraint_type != SANE_CONSTRAINT_STRING_LIST;
        for (const SANE_String_Const* item = option->constraint.string_list;
             !offered && item && *item; ++item) {
            offered = std::strcmp(*item, value) == 0;
        }
        if (!offered || std::strlen(value) >= static_cast<std::size_t>(option->size)) {
            continue;
        }
        std::string buffer(static_cast<std::size_t>(option->size), '\0');
        std::memcpy(buffer.data(), value, std::strlen(value));
        SANE_Int info = 0;
        if (sane_control_option(handle, index, SANE_ACTION_SET_VALUE, buffer.data(), &info) ==
            SANE_STATUS_GOOD) {
            return true;
        }
    }
    return false;
}

// Sets a scan area edge given in inches; the device's edge is rounded outwards (`direction`)
// and answered in inches. False when the device has no such edge.
bool set_area_edge(SANE_Handle handle, const char* name, double inches, double dpi,
                   int direction, double& taken_inches) {
    const SANE_Option_Descriptor* option = nullptr;
    if (find_scan_option(handle, name, &option) < 0) {
        return false;
    }
    const double scale = option->unit == SANE_UNIT_PIXEL ? dpi : 25.4;
    double taken = 0;
    if (!set_number_option(handle, name, inches * scale, direction, &taken)) {
        return false;
    }
    taken_inches = taken / scale;
    return true;
}

// A page as the device sends it and as the owner receives it.
struct ScanPage {
    CQB_ScanImageInfo info;
    std::uint32_t lines = 0;
    std::size_t bytes_per_line = 0;
    int channels = 0;
};

// The page a device describes, checked against our bounds and cut to the area asked for.
bool describe_scan_page(const SANE_Parameters& params, const CQB_ScanCrop& crop,
                        ScanPage& page, std::string& error) {
    int channels = 0;
    if (params.format == SANE_FRAME_GRAY) {
        channels = 1;
    } else if (params.format == SANE_FRAME_RGB) {
        channels = 3;
    }
    if (channels == 0 || params.depth != 8 || !params.last_frame) {
        error = "the scanner sends pages of a kind that cannot be read (only 8-bit grey or "
                "colour in one pass)";
        return false;
    }
    if (params.pixels_per_line <= 0 || params.lines <= 0) {
        error = "the scanner does not say how large its page is";
        return false;
    }
    const auto width = static_cast<std::uint64_t>(params.pixels_per_line);
    const auto height = static_cast<std::uint64_t>(params.lines);
    if (width > CQB_ScannerTwain::kMaxSide || height > CQB_ScannerTwain::kMaxSide || width * height > CQB_ScannerTwain::kMaxPixels) {
        error = "the scanned page of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is too large";
        return false;
    }
    const auto bytes_per_line = static_cast<std::size_t>(std::max(params.bytes_per_line, 0));
    if (bytes_per_line < width * static_cast<std::uint64_t>(channels) ||
        bytes_per_line > kMaxScanRowBytes) {
        error = "the scanner's row length does not fit its page";
        return false;
    }
    if (crop.x >= width || crop.y >= height) {
        error = "the scan area lies outside the scanner's page";
        return false;
    }
    const std::uint64_t across = width - crop.x;
    const std::uint64_t down = height - crop.y;
    page.info.width = static_cast<std::uint32_t>(
        crop.width ? std::min<std::uint64_t>(crop.width, across) : across);
    page.info.height = static_cast<std::uint32_t>(
        crop.height ? std::min<std::uint64_t>(crop.height, down) : down);
    page.info.bits_per_pixel = static_cast<std::uint16_t>(channels * 8);
    page.lines = static_cast<std::uint32_t>(height);
    page.bytes_per_line = bytes_per_line;
    page.channels = channels;
    return true;
}

}  // namespace

namespace tarnix::imaging {

int sane_init_calls() {
    std::lock_guard<std::mutex> lock(g_sane_mutex);
    return g_sane_inits;
}

int sane_exit_calls() {
    std::lock_guard<std::mutex> lock(g_sane_mutex);
    return g_sane_exits;
}

}  // namespace tarnix::imaging

CQB_ScannerTwain::CQB_ScannerTwain() = default;

CQB_ScannerTwain::~CQB_ScannerTwain() { Close(); }

bool CQB_ScannerTwain::Open() {
    if (!manager_open_) {
        std::lock_guard<std::mutex> lock(g_sane_mutex);
        if (g_sane_users == 0) {
            SANE_Int version = 0;
            const SANE_Status status = sane_init(&version, nullptr);
            if (status != SANE_STATUS_GOOD) {
                SetError("the scanner library did not start: " + sane_reason(status));
                return false;
            }
            ++g_sane_inits;
        }
        ++g_sane_users;
        manager_open_ = true;
    }
    devices_.clear();
    const SANE_Device** list = nullptr;
    // Local devices only: listing must not wait on the network.
    const SANE_Status status = sane_get_devices(&list, SANE_TRUE);
    if (status != SANE_STATUS_GOOD) {
        SetError("the scanners could not be listed: " + sane_reason(status));
        return false;
    }
    for (const SANE_Device** device = list;
         device && *device && devices_.size() < kMaxScanDevices; ++device) {
        const SANE_Device& d = **device;
        devices_.push_back({d.name ? d.name : "", d.vendor ? d.vendor : "",
                            d.model ? d.model : "", d.type ? d.type : ""});
    }
    if (devices_.empty()) {
        SetError("no scanner found");
        return false;
    }
    SetError({});
    return true;
}

bool CQB_ScannerTwain::SelectSource() {
    if (!source_chosen_ && !devices_.empty()) {
        source_name_ = devices_.front().name;
        source_chosen_ = true;
    }
    return source_chosen_;
}

bool CQB_ScannerTwain::SelectSource(const std::string& name) {
    const auto found = std::find_if(devices_.begin(), devices_.end(),
                                    [&](const CQB_ScanDevice& d) { return d.name == name; });
    if (found == devices_.end()) {
        SetError("no scanner named " + name);
        return false;
    }
    if (source_open_ && source_name_ != name) {
        CloseSource();
    }
    source_name_ = name;
    source_chosen_ = true;
    return true;
}

bool CQB_ScannerTwain::OpenSource() {
    if (source_open_) {
        return true;
    }
    if (!manager_open_ || !SelectSource()) {
        SetError("no scanner found");
        return false;
    }
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(source_name_.c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        SetError("the scanner " + source_name_ + " did not open: " + sane_reason(status));
        return false;
    }
    std::lock_guard<std::mutex> lock(handle_mutex_);
    handle_ = handle;
    source_open_ = true;
    return true;
}

bool CQB_ScannerTwain::ApplySettings(const CQB_ScanSettings& settings) {
    if (source_enabled_) {
        SetError("a scan is running");
        return false;
    }
    if (!OpenSource()) {
        return false;
    }
    if (!std::isfinite(settings.resolution) || settings.resolution <= 0 ||
        !std::isfinite(settings.left) || !std::isfinite(settings.top) ||
        !std::isfinite(settings.width) || !std::isfinite(settings.height) ||
        settings.left < 0 || settings.top < 0 || settings.width < 0 || settings.height < 0) {
        SetError("the scan settings are out of range");
        return false;
    }
    SANE_Handle handle = sane_handle(handle_);
    // Mode and depth first: they may change which resolutions and areas are offered.
    if (settings.colour) {
        set_string_option(handle, SANE_NAME_SCAN_MODE, {SANE_VALUE_SCAN_MODE_COLOR, "Colour"});
    } else {
        set_string_option(handle, SANE_NAME_SCAN_MODE, {SANE_VALUE_SCAN_MODE_GRAY, "Grey"});
    }
    set_number_option(handle, SANE_NAME_BIT_DEPTH, 8, 0, nullptr);
    double dpi = settings.resolution;
    set_number_option(handle, SANE_NAME_SCAN_RESOLUTION, settings.resolution, 0, &dpi);
    if (!(dpi > 0)) {
        dpi = settings.resolution;
    }
    // Devices step their area (the test device by whole millimetres): the area asked for is
    // widened to the steps around it and the page cut back to it as it arrives.
    double left = 0;
    double top = 0;
    double unused = 0;
    set_area_edge(handle, SANE_NAME_SCAN_TL_X, settings.left, dpi, -1, left);
    set_area_edge(handle, SANE_NAME_SCAN_TL_Y, settings.top, dpi, -1, top);
    if (settings.width > 0) {
        set_area_edge(handle, SANE_NAME_SCAN_BR_X, settings.left + settings.width, dpi, 1, unused);
    }
    if (settings.height > 0) {
        set_area_edge(handle, SANE_NAME_SCAN_BR_Y, settings.top + settings.height, dpi, 1,
                      unused);
    }
    const auto pixels_of = [dpi](double inches) {
        return static_cast<std::uint32_t>(
            std::clamp(std::lround(inches * dpi), 0L, static_cast<long>(kMaxSide)));
    };
    crop_ = {};
    crop_.x = pixels_of(std::max(0.0, settings.left - left));
    crop_.y = pixels_of(std::max(0.0, settings.top - top));
    crop_.width = pixels_of(settings.width);
    crop_.height = pixels_of(settings.height);
    return true;
}

bool CQB_ScannerTwain::Acquire(bool wait) {
    if (OnWorkerThread()) {
        return false;
    }
    JoinWorker();
    if (!OpenSource()) {
        return false;
    }
    transfer_count_ = 1;
    cancel_ = false;
    reads_ = 0;
    reads_after_cancel_ = 0;
    outcome_ = CQB_ScanOutcome::kNone;
    source_enabled_ = true;
    try {
        worker_ = std::thread([this] { TransferImages(); });
    } catch (const std::system_error&) {
        source_enabled_ = false;
        SetError("the scan could not start a worker");
        return false;
    }
    return wait ? WaitForTransfer() : true;
}

bool CQB_ScannerTwain::WaitForTransfer() {
    JoinWorker();
    return outcome_ == CQB_ScanOutcome::kTransferred;
}

void CQB_ScannerTwain::Cancel() {
    cancel_ = true;
    std::lock_guard<std::mutex> lock(handle_mutex_);
    if (handle_ && source_enabled_) {
        // SANE lets sane_cancel interrupt a sane_read running on another thread.
        sane_cancel(sane_handle(handle_));
    }
}

bool CQB_ScannerTwain::ProcessEvent() { return false; }

int CQB_ScannerTwain::OnImageInfo(const CQB_ScanImageInfo&) { return 0; }

void CQB_ScannerTwain::OnImage(std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo& info) {
    if (image_callback) {
        image_callback(std::move(image), info, owner_data);
    }
}

void CQB_ScannerTwain::OnProgress(std::uint32_t) {}

bool CQB_ScannerTwain::DisableSource() {
    if (!source_enabled_) {
        return false;
    }
    Cancel();
    JoinWorker();
    source_enabled_ = false;
    return true;
}

bool CQB_ScannerTwain::OnCloseRequest() { return true; }

void CQB_ScannerTwain::ResetTransfers() {
    std::lock_guard<std::mutex> lock(handle_mutex_);
    if (handle_) {
        sane_cancel(sane_handle(handle_));
    }
}

void CQB_ScannerTwain::CloseSource() {
    // The worker cannot close the device it reads from.
    if (!source_open_ || OnWorkerThread()) {
        return;
    }
    DisableSource();
    JoinWorker();
    std::lock_guard<std::mutex> lock(handle_mutex_);
    sane_close(sane_handle(handle_));
    handle_ = nullptr;
    source_open_ = false;
}

void CQB_ScannerTwain::Close() {
    if (!manager_open_ || OnWorkerThread()) {
        return;
    }
    CloseSource();
    devices_.clear();
    std::lock_guard<std::mutex> lock(g_sane_mutex);
    if (--g_sane_users == 0) {
        sane_exit();
        ++g_sane_exits;
    }
    manager_open_ = false;
}

std::string CQB_ScannerTwain::GetError() const {
    std::lock_guard<std::mutex> lock(error_mutex_);
    return error_;
}

void CQB_ScannerTwain::SetError(std::string text) {
    std::lock_guard<std::mutex> lock(error_mutex_);
    error_ = std::move(text);
}

bool CQB_ScannerTwain::OnWorkerThread() const {
    return worker_.joinable() && worker_.get_id() == std::this_thread::get_id();
}

void CQB_ScannerTwain::JoinWorker() {
    if (worker_.joinable() && !OnWorkerThread()) {
        worker_.join();
    }
}

// One page: start, read the parameters, ask the owner, read the rows. Any failure ends the loop
// and drops the pending page; nothing is retried.
// One page: the owner is asked on the device's description before the device starts (so a
// page not wanted is never started), then the rows are read. Any failure ends the loop and
// drops the pending page; nothing is retried.
void CQB_ScannerTwain::TransferImages() {
    SANE_Handle handle = sane_handle(handle_);
    auto fail = [this](std::string reason) {
        SetError(std::move(reason));
        ResetTransfers();
        outcome_ = cancel_ ? CQB_ScanOutcome::kCancelled : CQB_ScanOutcome::kFailed;
        source_enabled_ = false;
    };
    ScanPage page;
    {
        // Read before the start: some devices refuse options while they scan.
        const SANE_Option_Descriptor* option = nullptr;
        const SANE_Int index = find_scan_option(handle, SANE_NAME_SCAN_RESOLUTION, &option);
        SANE_Word word = 0;
        if (index >= 0 && option->size == static_cast<SANE_Int>(sizeof(SANE_Word)) &&
            sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &word, nullptr) ==
                SANE_STATUS_GOOD) {
            const double dpi = option->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : word;
            page.info.resolution = dpi > 0 && dpi <= 1e5 ? dpi : 0;
        }
    }
    const auto describe = [&] {
        SANE_Parameters params{};
        std::string error;
        const SANE_Status described = sane_get_parameters(handle, &params);
        if (described != SANE_STATUS_GOOD) {
            error = "the scanner did not describe its page: " + sane_reason(described);
        }
        if (error.empty() && describe_scan_page(params, crop_, page, error)) {
            return true;
        }
        fail(error);
        return false;
    };
    if (!describe()) {
        return;
    }
    const int answer = OnImageInfo(page.info);
    if (answer != 0) {
        // Nothing was started; the cancel only tells the device the batch is over.
        ResetTransfers();
        outcome_ = answer == 1 ? CQB_ScanOutcome::kSkipped : CQB_ScanOutcome::kCancelled;
        source_enabled_ = false;
        return;
    }
    const SANE_Status started = cancel_ ? SANE_STATUS_CANCELLED : sane_start(handle);
    if (started != SANE_STATUS_GOOD) {
        fail("the scan did not start: " + sane_reason(started));
        return;
    }
    // Only now are the parameters exact; the page read is the one they describe.
    if (!describe()) {
        return;
    }
    if (TransferPage(page.info, page.lines, page.bytes_per_line, page.channels)) {
        ResetTransfers();  // ends the batch: one page to a transfer
        outcome_ = CQB_ScanOutcome::kTransferred;
        source_enabled_ = false;
    } else {
        fail(cancel_ ? "the scan was cancelled" : GetError());
    }
}

bool CQB_ScannerTwain::TransferPage(const CQB_ScanImageInfo& info, std::uint32_t page_lines,
                                    std::size_t bytes_per_line, int channels) {
    SANE_Handle handle = sane_handle(handle_);
    const std::size_t pixel_row = static_cast<std::size_t>(info.width) * channels;
    const std::size_t total = pixel_row * info.height;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[total]);
    std::vector<std::uint8_t> row;
    if (!pixels) {
        SetError("no memory for the scanned page");
        return false;
    }
    try {
        row.resize(bytes_per_line);
    } catch (const std::bad_alloc&) {
        SetError("no memory for the scanned page");
        return false;
    }
    std::size_t filled = 0;  // bytes of the current row
    std::uint32_t lines = 0;
    const std::size_t skip = static_cast<std::size_t>(crop_.x) * channels;
    const std::uint32_t first = crop_.y;
    while (lines < page_lines) {
        if (cancel_) {
            return false;
        }
        SANE_Int got = 0;
        const SANE_Status status = sane_read(handle, row.data() + filled,
                                             static_cast<SANE_Int>(bytes_per_line - filled), &got);
        ++reads_;
        if (cancel_) {
            ++reads_after_cancel_;
        }
        if (status == SANE_STATUS_EOF) {
            SetError("the page ended after " + std::to_string(lines) + " of " +
                     std::to_string(page_lines) + " lines");
            return false;
        }
        if (status != SANE_STATUS_GOOD) {
            SetError("the scan failed: " + sane_reason(status));
            return false;
        }
        if (got < 0 || static_cast<std::size_t>(got) > bytes_per_line - filled) {
            SetError("the scanner sent more than it was asked for");
            return false;
        }
        filled += static_cast<std::size_t>(got);
        if (filled == bytes_per_line) {
            if (lines >= first && lines - first < info.height) {
                std::memcpy(pixels.get() + static_cast<std::size_t>(lines - first) * pixel_row,
                            row.data() + skip, pixel_row);
            }
            ++lines;
            filled = 0;
            OnProgress(lines);
        }
    }
    // The device frees its page only once it has said the page ended; what it sends past the
    // lines it announced is dropped, a few reads at most.
    for (int extra = 0; extra < kMaxTrailingReads && !cancel_; ++extra) {
        SANE_Int got = 0;
        const SANE_Status status =
            sane_read(handle, row.data(), static_cast<SANE_Int>(bytes_per_line), &got);
        ++reads_;
        if (status != SANE_STATUS_GOOD) {
            break;
        }
    }
    auto image = std::make_unique<CQB_Image>();
    tarnix::core::replace_pixels(*image, info.width, info.height, info.bits_per_pixel,
                                 static_cast<std::uint32_t>(total), std::move(pixels));
    if (info.resolution > 0) {
        image->resolution_x = info.resolution;
        image->resolution_y = info.resolution;
    }
    OnImage(std::move(image), info);
    return true;
}
