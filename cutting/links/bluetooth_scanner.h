// The Bluetooth device records the cut settings window's discovery keeps, the two process-wide
// scanner records and the Bluetooth port list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/links/device_port.h"

// A classic device found by a scan.
class CQB_BluetoothDeviceInfo {
public:
    // Kind Bluetooth, the name, the address text as `path` and the number as `index`.
    std::unique_ptr<CQB_DevicePort> NewDevicePort() const;

    CQB_WString address;
    std::int32_t number = 0;
    CQB_WString name;
};

class CQB_BluetoothLeService;

class CQB_BluetoothLeCharacteristic {
public:
    // Not owned.
    CQB_BluetoothLeService* service = nullptr;
    CQB_WString name;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

class CQB_BluetoothLeService {
public:
    // The characteristic named `text` without regard to ASCII case, added at the end when
    // absent.
    CQB_BluetoothLeCharacteristic& FindOrAddCharacteristic(const wchar_t* text);

    std::vector<std::unique_ptr<CQB_BluetoothLeCharacteristic>> characteristics;
    CQB_WString name;
};

// A Bluetooth LE device found by a scan.
class CQB_BluetoothLeDeviceInfo {
public:
    // Kind Bluetooth LE, otherwise as the classic record.
    std::unique_ptr<CQB_DevicePort> NewDevicePort() const;
    // The service named `text` without regard to ASCII case, added at the end when absent.
    CQB_BluetoothLeService& FindOrAddService(const wchar_t* text);

    // The identifier of the system's device object, compared with a port's `path`.
    CQB_WString deviceId;
    std::int32_t number = 0;
    CQB_WString name;
    CQB_WString address;
    std::vector<std::unique_ptr<CQB_BluetoothLeService>> services;
};

// Deletes every object of a vector of owned objects and empties it.
template <typename Owned>
void DeleteVectorObjects(std::vector<Owned>& objects) {
    objects.clear();
}

// One scanner record. The discovery on the UI thread and a cut on its worker both reach it, so
// its fields are read and written under its lock; records are shared so that one a transport
// still holds outlives the list being emptied.
template <typename Info>
class TQB_BluetoothScannerRecord {
public:
    struct Callbacks {
        // Whether a found device is listed at all; none lists every device.
        std::function<bool(const Info&)> filter;
        std::function<void(const Info&)> found;
        std::function<void()> finished;
        std::function<void(int)> failed;
    };

    // `owner` is the window that set the callbacks; not owned.
    void SetOwner(void* owner, Callbacks callbacks) {
        std::lock_guard<std::mutex> lock(mutex_);
        owner_ = owner;
        callbacks_ = std::move(callbacks);
    }
    void* GetOwner() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return owner_;
    }
    void ClearDevices() {
        std::lock_guard<std::mutex> lock(mutex_);
        DeleteVectorObjects(devices_);
    }
    // Offers the device to the filter, lists it and tells the found callback (outside the
    // lock, so a callback may look at the list). False when the filter refused it.
    bool AddDevice(std::shared_ptr<Info> device) {
        if (!device) {
            return false;
        }
        Callbacks callbacks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            callbacks = callbacks_;
        }
        if (callbacks.filter && !callbacks.filter(*device)) {
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            devices_.push_back(device);
        }
        if (callbacks.found) {
            callbacks.found(*device);
        }
        return true;
    }
    std::size_t DeviceCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return devices_.size();
    }
    // The first listed device `match` accepts (called under the lock); null when none.
    std::shared_ptr<Info> FindDevice(const std::function<bool(const Info&)>& match) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::shared_ptr<Info>& device : devices_) {
            if (match(*device)) {
                return device;
            }
        }
        return nullptr;
    }
    // Runs `change` under the lock, for changes to a listed device.
    void Locked(const std::function<void()>& change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change();
    }

private:
    mutable std::mutex mutex_;
    void* owner_ = nullptr;
    Callbacks callbacks_;
    std::vector<std::shared_ptr<Info>> devices_;
};

class CQB_BluetoothScanner : public TQB_BluetoothScannerRecord<CQB_BluetoothDeviceInfo> {};
class CQB_BluetoothLeScanner : public TQB_BluetoothScannerRecord<CQB_BluetoothLeDeviceInfo> {};

// The process-wide records, made on first use (safely from any thread); never null.
CQB_BluetoothScanner* GetBluetoothScanner();
CQB_BluetoothLeScanner* GetBluetoothLeScanner();

// Counts of the Bluetooth port list are kept to this.
inline constexpr std::int32_t kMaxBluetoothComPorts = 256;

// Appends Bluetooth ports numbered 1 to `count` (those listed already stay as they are), then
// names them after the system's serial ports. The window asks for 99.
bool AddBluetoothComPorts(CQB_DevicePortList& list, std::int32_t count);
// The n-th port of the list takes the description of the present serial port numbered n, for n
// up to `count`. True.
bool NameComPortsFromSystem(CQB_DevicePortList& list, std::int32_t count);
