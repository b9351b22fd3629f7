// CQB_Device: the byte transport every cutter link derives from.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/text/wstring.h"
#include "cutting/links/comm_settings.h"
#include "cutting/links/device_port.h"

class CQB_LogFile;

// Used in this order: SetLog; Find or SetPort; Open; Write and Read; Close; destruction (which
// releases whatever is still open).
class CQB_Device {
public:
    CQB_Device() = default;
    CQB_Device(const CQB_Device&) = delete;
    CQB_Device& operator=(const CQB_Device&) = delete;
    virtual ~CQB_Device() = default;

    // Locates the device by USB ids, name or address and remembers it; false when absent.
    virtual bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) = 0;
    // Takes a copy of the settings and opens the port.
    virtual bool Open(const CQB_DeviceCommSettings& settings) = 0;
    virtual bool SetCommSettings(const CQB_DeviceCommSettings& settings);
    virtual bool Close() = 0;
    virtual bool Reset() { return true; }
    virtual bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) = 0;
    virtual bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) = 0;
    // Not owned; null logs nothing.
    virtual void SetLog(CQB_LogFile* newLog) { log = newLog; }
    // A copy of `newPort`; null forgets the port but its kind and serial.
    virtual void SetPort(const CQB_DevicePort* newPort);
    virtual bool Control(std::int32_t, std::int32_t) { return false; }
    // Network transports gather what is written and send it here; the others have nothing to
    // send.
    virtual bool Send() { return false; }
    // Not empty, and decimal digits only (or ":" as well with `allowColon`).
    virtual bool IsDigits(const wchar_t* text, bool allowColon) const;
    virtual bool IsDigitsNarrow(const char* text, bool allowColon) const;
    // ASCII upper-case letters made lower case.
    virtual CQB_WString ToLowerCopy(const wchar_t* text) const;

    // Set by the run that writes: a blocking transport waits at most kWaitSliceMs at a time and
    // gives up once the flag is raised, so a cutter that stopped reading cannot hold a Cancel.
    bool CancelRequested() const {
        return cancelFlag != nullptr && cancelFlag->load(std::memory_order_acquire);
    }
    static constexpr unsigned kWaitSliceMs = 200;

    CQB_DevicePort port;
    CQB_LogFile* log = nullptr;
    CQB_DeviceCommSettings commSettings;
    // Not owned; null never cancels.
    const std::atomic<bool>* cancelFlag = nullptr;
    // errno of the last failed Open of a device node; 0 when it opened or names no node.
    int openErrno = 0;
};
