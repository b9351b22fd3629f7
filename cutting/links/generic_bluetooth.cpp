// The connection's Bluetooth transports.
#include "cutting/links/generic_bluetooth.h"

#include <cstdint>
#include <cwchar>
#include <memory>
#include <utility>

namespace {

// A new device of the class, logging to `log`; it becomes `inner` when it finds the cutter.
template <class Device>
bool find_as(std::unique_ptr<CQB_BluetoothDevice>& inner, CQB_LogFile* log, std::int32_t vendorId,
             std::int32_t productId, const wchar_t* text) {
    auto device = std::make_unique<Device>();
    device->SetLog(log);
    if (!device->Find(vendorId, productId, text)) {
        return false;
    }
    inner = std::move(device);
    return true;
}

}  // namespace

// ---- classic

bool CQB_VemoDevice_GenericBluetooth::Find(std::int32_t vendorId, std::int32_t productId,
                                           const wchar_t* text) {
    inner.reset();
    return find_as<CQB_BluetoothDevice>(inner, log, vendorId, productId, text) ||
           find_as<CQB_BluetoothDeviceWinSock>(inner, log, vendorId, productId, text);
}

bool CQB_VemoDevice_GenericBluetooth::Open(const CQB_DeviceCommSettings& settings) {
    if (!inner && IsDevicePortUsable(port)) {
        inner = std::make_unique<CQB_BluetoothDevice>();
        inner->SetLog(log);
        inner->SetPort(&port);
    }
    if (!inner) {
        return false;
    }
    if (inner->Open(settings)) {
        return true;
    }
    inner.reset();
    return false;
}

void CQB_VemoDevice_GenericBluetooth::SetLog(CQB_LogFile* newLog) {
    log = newLog;
    if (inner) {
        inner->SetLog(newLog);
    }
}

// ---- Bluetooth LE

bool CQB_VemoDevice_GenericBluetoothLE::Find(std::int32_t vendorId, std::int32_t productId,
                                             const wchar_t* text) {
    inner.reset();
    CQB_BluetoothLeScanner* records = GetBluetoothLeScanner();
    if (records == nullptr) {
        return false;
    }
    inner = std::make_unique<CQB_BluetoothDevice>();
    const wchar_t* wanted = text != nullptr ? text : L"";
    const std::shared_ptr<CQB_BluetoothLeDeviceInfo> scanned =
        records->FindDevice([wanted](const CQB_BluetoothLeDeviceInfo& device) {
            return std::wcscmp(device.name.c_str(), wanted) == 0;
        });
    if (scanned) {
        const std::unique_ptr<CQB_DevicePort> found = scanned->NewDevicePort();
        inner->SetPort(found.get());
        SetPort(found.get());
        return true;
    }
    if (inner->Find(vendorId, productId, text)) {
        return true;
    }
    inner.reset();
    return false;
}

bool CQB_VemoDevice_GenericBluetoothLE::Open(const CQB_DeviceCommSettings& settings) {
    scanner = GetBluetoothLeScanner();
    if (scanner == nullptr) {
        return false;
    }
    const CQB_WString name = port.name;
    const CQB_WString path = port.path;
    std::shared_ptr<CQB_BluetoothLeDeviceInfo> scanned =
        scanner->FindDevice([&name, &path](const CQB_BluetoothLeDeviceInfo& device) {
            return std::wcscmp(device.name.c_str(), name.c_str()) == 0 &&
                   std::wcscmp(device.deviceId.c_str(), path.c_str()) == 0;
        });
    if (!scanned) {
        return false;
    }
    scannedDevice = scanned;
    // The discovery may be listing devices meanwhile: the services change under the lock.
    scanner->Locked([&] {
        writeService = &scanned->FindOrAddService(settings.texts[2].c_str());
        writeCharacteristic = &writeService->FindOrAddCharacteristic(settings.texts[3].c_str());
        readService = &scanned->FindOrAddService(settings.texts[4].c_str());
        readCharacteristic = &readService->FindOrAddCharacteristic(settings.texts[5].c_str());
    });
    // What would travel over the characteristics is not settled: nothing is opened.
    return false;
}

bool CQB_VemoDevice_GenericBluetoothLE::Close() {
    scannedDevice.reset();
    writeService = nullptr;
    writeCharacteristic = nullptr;
    readService = nullptr;
    readCharacteristic = nullptr;
    return !inner || inner->Close();
}

bool CQB_VemoDevice_GenericBluetoothLE::Write(const void*, std::uint32_t, std::uint32_t& written) {
    written = 0;
    return false;
}

bool CQB_VemoDevice_GenericBluetoothLE::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}
