// The wrapping kinds of the USB chip links: inner devices made on demand, found, opened and
// forwarded to.
#include "cutting/links/generic_usb_chips.h"

#include <chrono>
#include <thread>

#include "core/system/debug_log.h"

namespace {

// The wrapping kinds' common open: settings copied, the usable port handed on, the inner opened.
template <typename Inner>
bool open_inner(CQB_Device& outer, Inner& inner, const CQB_DeviceCommSettings& settings) {
    if (IsDevicePortUsable(outer.port)) {
        inner.SetPort(&outer.port);
    }
    inner.SetLog(outer.log);
    return inner.Open(settings);
}

}  // namespace

// ---- the chip wrappers

template <typename Chip>
bool CQB_VemoDevice_GenericChip<Chip>::Find(std::int32_t vendorId, std::int32_t productId,
                                            const wchar_t* text) {
    if (!device_) {
        device_ = std::make_unique<Chip>();
    }
    if (!device_->Find(vendorId, productId, text)) {
        device_.reset();
        return false;
    }
    return true;
}

template <typename Chip>
bool CQB_VemoDevice_GenericChip<Chip>::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (!device_) {
        device_ = std::make_unique<Chip>();
    }
    return open_inner(*this, *device_, settings);
}

template <typename Chip>
bool CQB_VemoDevice_GenericChip<Chip>::Close() {
    if (device_) {
        device_->Close();
        device_.reset();
    }
    return true;
}

template class CQB_VemoDevice_GenericChip<CQB_UsbDeviceCdc>;
template class CQB_VemoDevice_GenericChip<CQB_UsbDeviceCh375>;

// ---- CDC

bool CQB_VemoDevice_GenericCDC::Find(std::int32_t vendorId, std::int32_t productId,
                                     const wchar_t* text) {
    if (!CQB_VemoDevice_GenericChip::Find(vendorId, productId, text)) {
        return false;
    }
    port.index = device_->FoundNumber();
    return true;
}

bool CQB_VemoDevice_GenericCDC::ApplyTimeouts(const CQB_DeviceCommSettings& settings) {
    return device_ && device_->ApplyTimeouts(settings);
}

// ---- CH375

bool CQB_VemoDevice_GenericCh375::GetInputCount(std::uint32_t& count) {
    count = 0;
    return false;
}

bool CQB_VemoDevice_GenericCh375::GetOutputCount(std::uint32_t& count) {
    count = 0;
    return false;
}

void CQB_VemoDevice_GenericCh375::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- FTDI

CQB_VemoDevice_GenericFtdi::~CQB_VemoDevice_GenericFtdi() {
    if (active_ != nullptr) {
        active_->Close();
    }
}

bool CQB_VemoDevice_GenericFtdi::Find(std::int32_t vendorId, std::int32_t productId,
                                      const wchar_t* text) {
    active_ = nullptr;
    dll_.reset();
    io_ = std::make_unique<CQB_FtdiDeviceIO>();
    if (io_->Find(vendorId, productId, text) || io_->FindByDescription(L"usb serial port")) {
        active_ = io_.get();
        return true;
    }
    io_.reset();
    dll_ = std::make_unique<CQB_FtdiDll>();
    if (dll_->Load() && dll_->Find(vendorId, productId, text)) {
        active_ = dll_.get();
        return true;
    }
    dll_.reset();
    return false;
}

bool CQB_VemoDevice_GenericFtdi::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    if (active_ == nullptr) {
        LogMessage(log, "Open failed");
        return false;
    }
    active_->SetLog(log);
    if (!active_->Open(commSettings)) {
        LogMessage(log, "Open failed");
        return false;
    }
    if (active_ == io_.get()) {
        return true;
    }
    // The library device starts with the chip's own settings: rate, 8N1, handshake, time-outs.
    // The handshake calls run in this order so the last that applies stays in force.
    active_->SetBaudRate(commSettings.baudRate);
    active_->SetDataCharacteristics(8, 0, 0);
    const std::uint32_t flow = commSettings.flowControl;
    if ((flow & CQB_DeviceCommSettings::kDtrDsr) != 0) {
        active_->SetFlowControl(tarnix::platform::kFtdiFlowDtrDsr, commSettings.xonChar,
                                commSettings.xoffChar);
    }
    if ((flow & CQB_DeviceCommSettings::kRtsCts) != 0) {
        active_->SetFlowControl(tarnix::platform::kFtdiFlowRtsCts, commSettings.xonChar,
                                commSettings.xoffChar);
    }
    if ((flow & CQB_DeviceCommSettings::kXonXoff) != 0) {
        active_->SetFlowControl(tarnix::platform::kFtdiFlowXonXoff, commSettings.xonChar,
                                commSettings.xoffChar);
    }
    active_->SetTimeouts(200, 200);
    return true;
}

// ---- CP210x

bool CQB_VemoDevice_GenericSiliconLabsCP210::Find(std::int32_t vendorId, std::int32_t productId,
                                                  const wchar_t* text) {
    active_ = bridge_.Find(vendorId, productId, text);
    return active_;
}

bool CQB_VemoDevice_GenericSiliconLabsCP210::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    active_ = true;
    return open_inner(*this, bridge_, settings);
}

bool CQB_VemoDevice_GenericSiliconLabsCP210::Close() {
    bridge_.Close();
    active_ = false;
    return true;
}

bool CQB_VemoDevice_GenericSiliconLabsCP210::Write(const void* bytes, std::uint32_t length,
                                                   std::uint32_t& written) {
    written = 0;
    return active_ && bridge_.Write(bytes, length, written);
}

bool CQB_VemoDevice_GenericSiliconLabsCP210::Read(void* buffer, std::uint32_t capacity,
                                                  std::uint32_t& read) {
    read = 0;
    return active_ && bridge_.Read(buffer, capacity, read);
}

bool CQB_VemoDevice_GenericSiliconLabsCP210::ApplyTimeouts(const CQB_DeviceCommSettings& settings) {
    return bridge_.ApplyTimeouts(settings);
}
