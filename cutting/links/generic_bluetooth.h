// CQB_VemoDevice_GenericBluetooth and CQB_VemoDevice_GenericBluetoothLE: the connection's
// Bluetooth transports, each wrapping a Bluetooth serial port or RFCOMM link as its inner device.
#pragma once

#include <memory>

#include "cutting/links/bluetooth_device.h"
#include "cutting/links/bluetooth_scanner.h"
#include "cutting/links/generic_base.h"
#include "cutting/links/generic_forward.h"

class CQB_VemoDevice_GenericBluetooth : public CQB_VemoDevice_GenericForward {
public:
    using CQB_VemoDevice_GenericForward::CQB_VemoDevice_GenericForward;

    // A Bluetooth serial port first, then an RFCOMM device; the one found stays the inner
    // device with its port, the transport's own port is not changed.
    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Without an inner device a usable own port becomes a Bluetooth serial port to open; an
    // inner device that does not open is dropped.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Kept, and handed to the inner device.
    void SetLog(CQB_LogFile* newLog) override;

    std::unique_ptr<CQB_BluetoothDevice> inner;

protected:
    CQB_Device* forwarded() const override { return inner.get(); }
};

// Bluetooth LE transfers no data: Open, Write and Read answer false. Its port is found among
// the devices of the LE scanner record, else among the Bluetooth serial ports.
class CQB_VemoDevice_GenericBluetoothLE : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;

    bool Find(std::int32_t vendorId, std::int32_t productId, const wchar_t* text) override;
    // Looks up the scanned device of the own port and its write and read service and
    // characteristic (added when absent); then false.
    bool Open(const CQB_DeviceCommSettings& settings) override;
    // Forgets the scanned device and its services, then closes the inner device; true without
    // one.
    bool Close() override;
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override;
    bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read) override;
    // Kept only; the inner device logs nothing.
    void SetLog(CQB_LogFile* newLog) override { log = newLog; }

    std::unique_ptr<CQB_BluetoothDevice> inner;
    // Not owned.
    CQB_BluetoothLeScanner* scanner = nullptr;
    // Shared with the scanner's list, so it outlives the list being emptied.
    std::shared_ptr<CQB_BluetoothLeDeviceInfo> scannedDevice;
    // Inside `scannedDevice`.
    CQB_BluetoothLeService* writeService = nullptr;
    CQB_BluetoothLeCharacteristic* writeCharacteristic = nullptr;
    CQB_BluetoothLeService* readService = nullptr;
    CQB_BluetoothLeCharacteristic* readCharacteristic = nullptr;
};
