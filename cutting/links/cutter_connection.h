// CQB_VemoUsb_Base: the connection a built-in cutter driver reaches its cutter through. It owns
// at most one transport, chosen from the model's saved port or by trying transport kinds in the
// maker's order, and forwards open, write, read and close to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "cutting/links/device.h"
#include "cutting/links/generic_base.h"

class CQB_LogFile;
class CQB_VemoCutter;

// The transport slots, in the order the forwarding operations look at them.
namespace CQB_VemoUsbSlot {
inline constexpr std::int32_t kCdc = 0;
inline constexpr std::int32_t kUsbPrinter = 1;
inline constexpr std::int32_t kSpooler = 2;
inline constexpr std::int32_t kSerial = 3;
inline constexpr std::int32_t kBluetooth = 4;
inline constexpr std::int32_t kBluetoothLE = 5;
inline constexpr std::int32_t kCh375 = 6;
inline constexpr std::int32_t kFtdi = 7;
inline constexpr std::int32_t kCP210 = 8;
inline constexpr std::int32_t kLocalNetwork = 9;
inline constexpr std::int32_t kAirPrint = 10;
inline constexpr std::int32_t kTcp = 11;
inline constexpr std::int32_t kParallel = 12;
inline constexpr std::int32_t kWinUsb = 13;
inline constexpr std::int32_t kSumma = 14;
inline constexpr std::int32_t kMimaki = 15;
inline constexpr std::int32_t kIOKit = 16;
inline constexpr std::int32_t kServerTcp = 17;
inline constexpr std::int32_t kFile = 18;
inline constexpr std::int32_t kCount = 19;
}  // namespace CQB_VemoUsbSlot

// Makes the transport of a slot's kind; tests hand the connection one that records.
class CQB_VemoTransportFactory {
public:
    virtual ~CQB_VemoTransportFactory() = default;
    // A new transport made for `owner`; null for a kind this program has no transport of.
    virtual std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t slot,
                                                               CQB_VemoCutter* owner) = 0;
};

// Serial, USB printer class, print queue, Bluetooth (both kinds), network printer, TCP (both
// kinds), parallel and file.
CQB_VemoTransportFactory& DefaultTransportFactory();

class CQB_VemoUsb_Base {
public:
    // Every slot empty and no log; a null factory is the default one. Not owned.
    explicit CQB_VemoUsb_Base(CQB_VemoTransportFactory* factory = nullptr);
    CQB_VemoUsb_Base(const CQB_VemoUsb_Base&) = delete;
    CQB_VemoUsb_Base& operator=(const CQB_VemoUsb_Base&) = delete;
    virtual ~CQB_VemoUsb_Base();

    virtual bool Initialize() { return true; }
    // Chooses the transport: the saved port, else the maker's order of probes.
    virtual bool FindDevice(CQB_VemoCutter* cutter) = 0;
    virtual bool BeginSession() { return true; }
    virtual bool EndSession() { return true; }
    // The first filled slot, given the log, opens; false when none is filled.
    virtual bool Open(const CQB_DeviceCommSettings& settings);
    // Only the print-queue transport takes new settings while open; true otherwise.
    virtual bool SetCommSettings(const CQB_DeviceCommSettings& settings);
    // Closes and deletes the transport of the first filled slot; true, also with none.
    virtual bool Close();
    virtual bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written);
    virtual bool Read(void* buffer, std::uint32_t capacity, std::uint32_t& read);
    virtual bool IsOpen() const;
    virtual bool Flush() { return true; }
    // No transport reports a status: false.
    virtual bool QueryStatus();
    // The CP210x bridge takes the settings' time-outs; false without one.
    virtual bool ApplyTimeouts(const CQB_DeviceCommSettings& settings);
    virtual void Sleep(std::uint32_t milliseconds);
    virtual bool HasBluetooth() const;
    virtual bool HasBluetoothLE() const;
    // The local-network transport, else the network printer transport, else null.
    virtual CQB_Device* GetNetworkTransport() const;
    virtual bool Control(std::int32_t code, std::int32_t value);

    // The saved port of the cutter's current connection kind, when usable, becomes the
    // transport without any probe.
    virtual bool UseSavedPort(CQB_VemoCutter* cutter);
    // A port with an instance id is a USB printer, any other a serial port.
    virtual bool UseUsbPort(const CQB_DevicePort& port);
    virtual bool UseUsbPrinterPort(const CQB_DevicePort& port);
    virtual bool UseSpoolerPort(const CQB_DevicePort& port);
    virtual bool UseSerialPort(const CQB_DevicePort& port);
    virtual bool UseParallelPort(const CQB_DevicePort& port);
    virtual bool UseBluetoothPort(const CQB_DevicePort& port);
    virtual bool UseBluetoothLEPort(const CQB_DevicePort& port);
    virtual bool UseLocalNetworkPort(const CQB_DevicePort& port);
    virtual bool UseAirPrintPort(const CQB_DevicePort& port);
    virtual bool UseTcpPort(const CQB_DevicePort& port);
    virtual bool UseServerPort(const CQB_DevicePort& port);
    virtual bool UseFilePort(const CQB_DevicePort& port);

    // Probes: each fills its slot and asks the transport to find the device; a failed probe
    // leaves the slot empty.
    virtual bool TrySerial(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                           const wchar_t* description);
    virtual bool TryFtdi(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                         const wchar_t* description);
    virtual bool TryCP210(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                          const wchar_t* description);
    virtual bool TryCh375(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                          const wchar_t* description);
    virtual bool TryBluetooth(CQB_VemoCutter* cutter, const wchar_t* text);
    virtual bool TryBluetoothLE(CQB_VemoCutter* cutter, const wchar_t* text);
    // The serial port of a CH34x bridge (0x1A86, 0x5523).
    virtual bool TryCh34xSerial();
    virtual bool TryUsbPrinter(CQB_VemoCutter* cutter, std::int32_t vendorId,
                               std::int32_t productId, const wchar_t* description);
    // The first USB printer interface of the ids into `list`, through a transport made only
    // for this; true when the list is then not empty.
    virtual bool ListUsbPrinters(CQB_VemoCutter* cutter, CQB_DevicePortList& list,
                                 std::int32_t vendorId, std::int32_t productId);
    // Sets the address; the connection is made by Open. True when there is a TCP transport.
    virtual bool TryTcp(CQB_VemoCutter* cutter, const wchar_t* host, std::uint32_t tcpPort);
    // The first service of the program's list of local-network cutters.
    virtual bool TryLocalNetwork(CQB_VemoCutter* cutter, const wchar_t* text);
    // The first service of the program's list of network printers.
    virtual bool TryAirPrint(CQB_VemoCutter* cutter, const wchar_t* text);
    virtual bool TryWinUsb(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                           const wchar_t* description);
    virtual bool TrySumma(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                          const wchar_t* description);
    virtual bool TryMimaki(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                           const wchar_t* description);
    virtual bool TryIOKit(CQB_VemoCutter* cutter, std::int32_t vendorId, std::int32_t productId,
                          const wchar_t* description);
    virtual bool QueryIOKit(CQB_VemoCutter* cutter, CQB_DevicePortList& list,
                            std::int32_t vendorId, std::int32_t productId, std::int32_t value);
    virtual bool TryServerTcp(CQB_VemoCutter* cutter, const wchar_t* host,
                              std::uint32_t tcpPort);
    virtual bool Finish() { return true; }

    // Not owned; may be null.
    void SetLog(CQB_LogFile* newLog) { log = newLog; }
    CQB_Device* GetSlot(std::int32_t slot) const;
    CQB_Device* GetUsbPrinter() const { return GetSlot(CQB_VemoUsbSlot::kUsbPrinter); }
    CQB_Device* GetSpooler() const { return GetSlot(CQB_VemoUsbSlot::kSpooler); }
    CQB_Device* GetLocalNetwork() const { return GetSlot(CQB_VemoUsbSlot::kLocalNetwork); }

    CQB_LogFile* log = nullptr;
    CQB_VemoCutter* owner = nullptr;
    // errno of the transport's last failed Open; 0 when there is none to tell.
    int GetOpenErrno() const;
    // The run's cancel flag, handed to the transport on every write and read; not owned.
    const std::atomic<bool>* cancelFlag = nullptr;

protected:
    // The first filled slot; -1 when none.
    std::int32_t first_filled() const;
    // A new transport of the slot's kind in the slot (replacing what was there); null when the
    // kind has no transport.
    CQB_VemoDevice_GenericBase* fill(std::int32_t slot, CQB_VemoCutter* cutter);
    bool use_port(std::int32_t slot, const CQB_DevicePort& port);
    // Fills the slot and asks the transport to find the device; empties the slot again when it
    // is not found.
    bool probe(std::int32_t slot, CQB_VemoCutter* cutter, bool hand_log, std::int32_t vendorId,
               std::int32_t productId, const wchar_t* text);
    // The probe of a transport already in its slot; empties the slot when the device is absent.
    bool probe_filled(std::int32_t slot, std::int32_t vendorId, std::int32_t productId,
                      const wchar_t* text);
    // The connection kind of the cutter's current model; USB without settings.
    static std::int32_t connection_kind_of(CQB_VemoCutter* cutter);
    // The probes both makers end their orders with: the CDC device, the FTDI chip, the CH34x
    // bridge and, for the local-network kind, the local network.
    bool try_last_resorts(CQB_VemoCutter* cutter, std::int32_t kind);

private:
    bool try_network_list(std::int32_t slot, CQB_VemoCutter* cutter, bool cutters);
    // A TCP transport in `slot` aimed at the host; the slot is emptied when none can be made.
    bool try_tcp(std::int32_t slot, CQB_VemoCutter* cutter, const wchar_t* host,
                 std::uint32_t tcpPort);

    CQB_VemoTransportFactory* factory_;
    std::array<std::unique_ptr<CQB_VemoDevice_GenericBase>, CQB_VemoUsbSlot::kCount> slots_;
};

// The edition firm's cutters: FTDI serial, the USB printer ids 0x0483/0x5448 and 0x0483/0x5750,
// a print queue, a CDC device, in an order set by the connection kind.
class CQB_VemoUsb_Zorvel : public CQB_VemoUsb_Base {
public:
    using CQB_VemoUsb_Base::CQB_VemoUsb_Base;
    bool FindDevice(CQB_VemoCutter* cutter) override;
    // Every USB port is a serial port.
    bool UseUsbPort(const CQB_DevicePort& port) override;
    bool TryCh34xSerial() override { return false; }
};

// The Pelvor4 cutters: FTDI serial, then only the USB printer id 0x0483/0x5750.
class CQB_VemoUsb_Pelvor4 : public CQB_VemoUsb_Base {
public:
    using CQB_VemoUsb_Base::CQB_VemoUsb_Base;
    bool FindDevice(CQB_VemoCutter* cutter) override;
    bool UseUsbPort(const CQB_DevicePort& port) override;
    bool TryCh34xSerial() override { return false; }
};
