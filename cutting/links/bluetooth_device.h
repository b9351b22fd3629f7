// CQB_BluetoothDevice (a Bluetooth serial port, an rfcomm tty) and CQB_BluetoothDeviceWinSock
// (an RFCOMM socket to a device found by name), with the write loop both share.
#pragma once

#include <cstdint>
#include <string>

#include "cutting/links/device.h"
#include "platform/serial/serial_line.h"

// The COM variant. `Find` leaves the port number of a Bluetooth serial port in the port's
// `index` and its description in `name`; `Open` opens the port of that number.
class CQB_BluetoothDevice : public CQB_Device {
public:
    // Port opens are tried twice this far apart; a write loop that gives up pauses this long.
    static constexpr std::uint32_t kOpenRetryMs = 2000;
    static constexpr std::uint32_t kGiveUpPauseMs = 100;
    // Failed attempts, in all, before a write gives up.
    static constexpr int kWriteAttempts = 10;

    CQB_BluetoothDevice() = default;
    ~CQB_BluetoothDevice() override;

    // The first Bluetooth serial port whose lower-cased description contains `text` and that
    // takes the single byte ";"; it is closed again. The ids are not used.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // 9600 baud, 8 data bits, one stop bit, the parity the port had, raw; the handshake of the
    // settings' flow bits and fixed time-outs. The settings' rate is not used.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    bool Close() override;
    bool Reset() override { return true; }
    // Up to ten failed attempts in all (a failure, or nothing written); then a pause and false
    // with `written` holding what went.
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    // One read within the time-outs; true when the system call succeeds.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    bool Control(std::int32_t, std::int32_t) override { return false; }

    virtual bool IsOpen() const;
    // One write call of the system. A failed write logs "BT Write failed" and answers false, a
    // short one "BT Write incomplete" and answers true.
    virtual bool WriteOnce(const void* bytes, std::uint32_t length, std::uint32_t& written);

protected:
    // Tests replace the waits.
    virtual void Pause(std::uint32_t milliseconds);

private:
    // The device node of the port numbered `index`; false when there is none.
    bool node_of(std::int32_t index, std::string& node) const;
    bool open_line(const std::string& node);

    tarnix::platform::SerialLine line_;
};

// The RFCOMM variant. `Find` keeps the found device's address in the port's `extra`; `Open`
// connects to the RFCOMM channel the device's service records give for the RFCOMM protocol.
class CQB_BluetoothDeviceWinSock : public CQB_BluetoothDevice {
public:
    CQB_BluetoothDeviceWinSock() = default;
    ~CQB_BluetoothDeviceWinSock() override;

    // The first device in range whose upper-cased name contains `text`.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Shuts the sending side down and closes the socket; true.
    bool Close() override;
    // Waits at most the settings' read time-out for data; a failed receive answers false with 0.
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;

    bool IsOpen() const override { return socket_ >= 0; }
    // One send; a failed send answers false with 0 written.
    bool WriteOnce(const void* bytes, std::uint32_t length, std::uint32_t& written) override;

    // The connected socket, -1 when closed.
    int Socket() const { return socket_; }

private:
    int socket_ = -1;
};
