// Tests of the cutter connection: saved ports, the makers' probe orders and forwarding, through
// a factory of recording transports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/generic_local_network.h"
#include "cutting/links/generic_com_io.h"
#include "cutting/links/generic_printer.h"
#include "cutting/links/generic_printer_raw.h"
#include "cutting/links/generic_tcp.h"
#include "cutting/links/local_network_services.h"
#include "core/net/local_network_server.h"
#include "tests/support/test_cutter.h"

namespace {

namespace slot = CQB_VemoUsbSlot;
namespace pk = CQB_PortKind;

// What the transports were asked, in order.
struct Journal {
    struct Probe {
        std::int32_t slot;
        std::int32_t vendor;
        std::int32_t product;
        bool had_log = false;
        bool operator==(const Probe& o) const {
            return slot == o.slot && vendor == o.vendor && product == o.product;
        }
    };
    std::vector<Probe> probes;
    std::vector<std::string> calls;
    // Slots whose transports find their device.
    std::vector<std::int32_t> present;
    int made = 0;
    int deleted = 0;
};

// Records every call; finds its device when its slot is listed as present.
template <typename Base>
class Recording : public Base {
public:
    Recording(CQB_VemoCutter* owner, std::int32_t slot, Journal& journal)
        : Base(owner), slot_(slot), journal_(journal) {
        ++journal_.made;
    }
    ~Recording() override { ++journal_.deleted; }

    bool Find(std::int32_t vendor, std::int32_t product, const wchar_t*) override {
        journal_.probes.push_back({slot_, vendor, product, this->log != nullptr});
        for (std::int32_t s : journal_.present) {
            if (s == slot_) {
                return true;
            }
        }
        return false;
    }
    bool Open(const CQB_DeviceCommSettings&) override { return note("open"); }
    bool SetCommSettings(const CQB_DeviceCommSettings&) override { return note("settings"); }
    bool Close() override { return note("close"); }
    bool Write(const void*, std::uint32_t length, std::uint32_t& written) override {
        written = length;
        return note("write");
    }
    bool Read(void*, std::uint32_t, std::uint32_t& read) override {
        read = 0;
        return note("read");
    }
    bool Control(std::int32_t, std::int32_t) override {
        note("control");
        return false;
    }

private:
    bool note(const char* what) {
        journal_.calls.push_back(std::to_string(slot_) + " " + what);
        return true;
    }
    std::int32_t slot_;
    Journal& journal_;
};

class RecordingFactory : public CQB_VemoTransportFactory {
public:
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t s,
                                                       CQB_VemoCutter* owner) override {
        switch (s) {
        case slot::kUsbPrinter:
            return std::make_unique<Recording<CQB_VemoDevice_GenericPrinter>>(owner, s, journal);
        case slot::kTcp:
        case slot::kServerTcp:
            return std::make_unique<Recording<CQB_VemoDevice_GenericTcp>>(owner, s, journal);
        default:
            return std::make_unique<Recording<CQB_VemoDevice_GenericBase>>(owner, s, journal);
        }
    }
    Journal journal;
};

class BaseConnection : public CQB_VemoUsb_Base {
public:
    using CQB_VemoUsb_Base::CQB_VemoUsb_Base;
    bool FindDevice(CQB_VemoCutter*) override { return false; }
};

std::vector<std::int32_t> filled_slots(const CQB_VemoUsb_Base& connection) {
    std::vector<std::int32_t> filled;
    for (std::int32_t s = 0; s < slot::kCount; ++s) {
        if (connection.GetSlot(s) != nullptr) {
            filled.push_back(s);
        }
    }
    return filled;
}

class ConnectionTest : public ::testing::Test {
protected:
    ConnectionTest() : cutter_(1, L"Zorvel", L"Zorvel", {L"Z1"}) {}
    CQB_VemoCutterSettings& settings() { return *cutter_.GetModelSettings(); }
    // Sets the connection kind and its saved port.
    void save_port(std::int32_t kind, std::int32_t index, const wchar_t* name,
                   const wchar_t* path) {
        settings().connection_kind = kind;
        CQB_DevicePort& port = settings().GetCurrentDevicePort();
        port.index = index;
        port.name.Set(name);
        port.path.Set(path);
    }
    tarnix::test::TestCutter cutter_;
    RecordingFactory factory_;
    CQB_LogFile log_;
};

using Probe = Journal::Probe;

// ---- saved ports

TEST_F(ConnectionTest, SavedPortsChooseTheirTransportWithoutAProbe) {
    struct Case {
        std::int32_t kind;
        std::int32_t index;
        const wchar_t* name;
        const wchar_t* path;
        std::int32_t expected_slot;  // -1: unusable, the maker's order runs
    };
    const Case cases[] = {
        {pk::kSerial, 0, L"", L"", -1},
        {pk::kSerial, 3, L"", L"", slot::kSerial},
        {pk::kPrinter, 2, L"", L"", slot::kSpooler},
        {pk::kPrinter, 0, L"Cutter queue", L"", slot::kSpooler},
        {pk::kPrinter, 0, L"", L"", -1},
        {pk::kTcp, 5, L"", L"", -1},
        {pk::kTcp, 0, L"", L"127.0.0.1:9100", slot::kTcp},
        {pk::kParallel, 1, L"", L"", slot::kParallel},
        {pk::kFile, 1, L"", L"", slot::kFile},
        {pk::kServer, 1, L"", L"", slot::kServerTcp},
        {pk::kUsbPrinterClass, 1, L"", L"", slot::kUsbPrinter},
        {pk::kAirPrint, 1, L"", L"", slot::kAirPrint},
        {pk::kLocalNetwork, 1, L"", L"", slot::kLocalNetwork},
        {pk::kBluetooth, 1, L"", L"", slot::kBluetooth},
        {pk::kBluetoothLE, 0, L"", L"AA:BB", slot::kBluetoothLE},
        {pk::kUsb, 2, L"", L"", slot::kSerial},
    };
    for (const Case& c : cases) {
        CQB_VemoUsb_Zorvel connection(&factory_);
        save_port(c.kind, c.index, c.name, c.path);
        EXPECT_EQ(connection.UseSavedPort(&cutter_), c.expected_slot >= 0) << c.kind;
        const std::vector<std::int32_t> expected =
            c.expected_slot >= 0 ? std::vector<std::int32_t>{c.expected_slot}
                                 : std::vector<std::int32_t>{};
        EXPECT_EQ(filled_slots(connection), expected) << c.kind;
        if (c.expected_slot >= 0) {
            // The transport holds the saved port.
            const CQB_Device* device = connection.GetSlot(c.expected_slot);
            EXPECT_EQ(device->port.index, c.index);
            EXPECT_STREQ(device->port.path.c_str(), c.path);
        }
    }
    EXPECT_TRUE(factory_.journal.probes.empty());
}

TEST_F(ConnectionTest, AnUnusableSavedSerialPortRunsTheMakersOrder) {
    save_port(pk::kSerial, 0, L"", L"");
    factory_.journal.present = {slot::kSerial};
    CQB_VemoUsb_Zorvel connection(&factory_);
    ASSERT_TRUE(connection.FindDevice(&cutter_));
    EXPECT_EQ(factory_.journal.probes, (std::vector<Probe>{{slot::kSerial, 0x0403, 0x6001}}));
    EXPECT_EQ(filled_slots(connection), (std::vector<std::int32_t>{slot::kSerial}));
    EXPECT_EQ(connection.owner, &cutter_);
}

TEST_F(ConnectionTest, ASavedPrinterPortWithAnIndexIsASpoolerQueue) {
    save_port(pk::kPrinter, 2, L"", L"");
    CQB_VemoUsb_Zorvel connection(&factory_);
    ASSERT_TRUE(connection.FindDevice(&cutter_));
    EXPECT_TRUE(factory_.journal.probes.empty());
    EXPECT_NE(connection.GetSpooler(), nullptr);
    EXPECT_EQ(connection.GetSpooler()->port.index, 2);
}

TEST_F(ConnectionTest, ASavedTcpPortNeedsItsAddress) {
    save_port(pk::kTcp, 0, L"", L"");
    CQB_VemoUsb_Zorvel empty_path(&factory_);
    EXPECT_FALSE(empty_path.UseSavedPort(&cutter_));
    save_port(pk::kTcp, 0, L"", L"127.0.0.1:9100");
    CQB_VemoUsb_Zorvel with_path(&factory_);
    ASSERT_TRUE(with_path.FindDevice(&cutter_));
    EXPECT_EQ(filled_slots(with_path), (std::vector<std::int32_t>{slot::kTcp}));
    EXPECT_STREQ(with_path.GetSlot(slot::kTcp)->port.path.c_str(), L"127.0.0.1:9100");
}

TEST_F(ConnectionTest, AUsbPortWithAnInstanceIdIsAPrinterOnlyForTheBaseClass) {
    CQB_DevicePort port;
    port.index = 1;
    port.instanceId.Set(L"usb\\vid_0483&pid_5448\\A1");
    BaseConnection base(&factory_);
    ASSERT_TRUE(base.UseUsbPort(port));
    EXPECT_EQ(filled_slots(base), (std::vector<std::int32_t>{slot::kUsbPrinter}));
    CQB_VemoUsb_Zorvel zorvel(&factory_);
    ASSERT_TRUE(zorvel.UseUsbPort(port));
    EXPECT_EQ(filled_slots(zorvel), (std::vector<std::int32_t>{slot::kSerial}));
    CQB_VemoUsb_Pelvor4 pelvor(&factory_);
    ASSERT_TRUE(pelvor.UseUsbPort(port));
    EXPECT_EQ(filled_slots(pelvor), (std::vector<std::int32_t>{slot::kSerial}));
    // Without an instance id the base class takes a serial port too.
    port.instanceId.Set(L"");
    BaseConnection plain(&factory_);
    ASSERT_TRUE(plain.UseUsbPort(port));
    EXPECT_EQ(filled_slots(plain), (std::vector<std::int32_t>{slot::kSerial}));
}

// ---- the makers' orders

TEST_F(ConnectionTest, ZorvelOrderWithTheSerialKindTriesFtdiSerialFirst) {
    save_port(pk::kSerial, 0, L"", L"");
    CQB_VemoUsb_Zorvel connection(&factory_);
    connection.SetLog(&log_);
    EXPECT_FALSE(connection.FindDevice(&cutter_));
    const std::vector<Probe> expected = {
        {slot::kSerial, 0x0403, 0x6001},     {slot::kUsbPrinter, 0x0483, 0x5448},
        {slot::kUsbPrinter, 0x0483, 0x5750}, {slot::kSpooler, 0x0483, 0x5448},
        {slot::kCdc, 0x04D8, 0x000A},        {slot::kFtdi, 0x0403, 0x6001},
    };
    EXPECT_EQ(factory_.journal.probes, expected);
    // Every failed probe left its slot empty and its transport deleted.
    EXPECT_TRUE(filled_slots(connection).empty());
    EXPECT_EQ(factory_.journal.made, factory_.journal.deleted);
}

TEST_F(ConnectionTest, ZorvelOrderByConnectionKind) {
    const std::vector<Probe> usb_first = {
        {slot::kUsbPrinter, 0x0483, 0x5448}, {slot::kUsbPrinter, 0x0483, 0x5750},
        {slot::kSpooler, 0x0483, 0x5448},    {slot::kSerial, 0x0403, 0x6001},
        {slot::kCdc, 0x04D8, 0x000A},        {slot::kFtdi, 0x0403, 0x6001},
    };
    const std::vector<Probe> printer_first = {
        {slot::kSpooler, 0x0483, 0x5448},    {slot::kUsbPrinter, 0x0483, 0x5448},
        {slot::kUsbPrinter, 0x0483, 0x5750}, {slot::kSerial, 0x0403, 0x6001},
        {slot::kCdc, 0x04D8, 0x000A},        {slot::kFtdi, 0x0403, 0x6001},
    };
    struct Case {
        std::int32_t kind;
        const std::vector<Probe>* expected;
    };
    const Case cases[] = {
        {pk::kUsb, &usb_first},      {pk::kUsbPrinterClass, &usb_first},
        {pk::kTcp, &usb_first},      {pk::kPrinter, &printer_first},
        {pk::kLocalNetwork, &usb_first},
    };
    for (const Case& c : cases) {
        factory_.journal = Journal();
        save_port(c.kind, 0, L"", L"");
        CQB_VemoUsb_Zorvel connection(&factory_);
        connection.SetLog(&log_);
        EXPECT_FALSE(connection.FindDevice(&cutter_)) << c.kind;
        EXPECT_EQ(factory_.journal.probes, *c.expected) << c.kind;
    }
}

TEST_F(ConnectionTest, TheLogGoesToEveryProbeButCdc) {
    save_port(pk::kUsb, 0, L"", L"");
    CQB_VemoUsb_Zorvel connection(&factory_);
    connection.SetLog(&log_);
    EXPECT_FALSE(connection.FindDevice(&cutter_));
    for (const Probe& p : factory_.journal.probes) {
        EXPECT_EQ(p.had_log, p.slot != slot::kCdc) << p.slot;
    }
}

TEST_F(ConnectionTest, TheFirstFoundTransportEndsTheOrder) {
    save_port(pk::kUsb, 0, L"", L"");
    factory_.journal.present = {slot::kSpooler, slot::kSerial};
    CQB_VemoUsb_Zorvel connection(&factory_);
    ASSERT_TRUE(connection.FindDevice(&cutter_));
    EXPECT_EQ(factory_.journal.probes.size(), 3u);
    EXPECT_EQ(filled_slots(connection), (std::vector<std::int32_t>{slot::kSpooler}));
}

TEST_F(ConnectionTest, PelvorOrderNeverProbesTheFirstPrinterProduct) {
    for (const std::int32_t kind : {pk::kUsb, pk::kSerial, pk::kPrinter}) {
        factory_.journal = Journal();
        save_port(kind, 0, L"", L"");
        CQB_VemoUsb_Pelvor4 connection(&factory_);
        connection.SetLog(&log_);
        EXPECT_FALSE(connection.FindDevice(&cutter_));
        const std::vector<Probe> expected = {
            {slot::kSerial, 0x0403, 0x6001},
            {slot::kUsbPrinter, 0x0483, 0x5750},
            {slot::kCdc, 0x04D8, 0x000A},
            {slot::kFtdi, 0x0403, 0x6001},
        };
        EXPECT_EQ(factory_.journal.probes, expected) << kind;
        // The printer probe goes without the log.
        EXPECT_FALSE(factory_.journal.probes[1].had_log);
        EXPECT_TRUE(factory_.journal.probes[0].had_log);
    }
}

TEST_F(ConnectionTest, NoCutterFindsNothing) {
    CQB_VemoUsb_Zorvel zorvel(&factory_);
    EXPECT_FALSE(zorvel.FindDevice(nullptr));
    CQB_VemoUsb_Pelvor4 pelvor(&factory_);
    EXPECT_FALSE(pelvor.FindDevice(nullptr));
    EXPECT_TRUE(factory_.journal.probes.empty());
}

TEST_F(ConnectionTest, TheCh34xProbeIsTheBaseClassesOnly) {
    CQB_VemoUsb_Zorvel zorvel(&factory_);
    EXPECT_FALSE(zorvel.TryCh34xSerial());
    EXPECT_TRUE(factory_.journal.probes.empty());
    factory_.journal.present = {slot::kSerial};
    BaseConnection base(&factory_);
    EXPECT_TRUE(base.TryCh34xSerial());
    EXPECT_EQ(factory_.journal.probes, (std::vector<Probe>{{slot::kSerial, 0x1A86, 0x5523}}));
}

// ---- forwarding

TEST_F(ConnectionTest, ForwardingUsesTheFirstSlotInTableOrder) {
    BaseConnection connection(&factory_);
    CQB_DevicePort port;
    port.index = 1;
    port.path.Set(L"127.0.0.1:9100");
    ASSERT_TRUE(connection.UseParallelPort(port));
    ASSERT_TRUE(connection.UseTcpPort(port));
    CQB_DeviceCommSettings settings;
    std::uint32_t count = 0;
    char buffer[4];
    EXPECT_TRUE(connection.Open(settings));
    EXPECT_TRUE(connection.Write("abc", 3, count));
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(connection.Read(buffer, 4, count));
    EXPECT_FALSE(connection.Control(1, 2));
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_TRUE(connection.Close());
    const std::string tcp = std::to_string(slot::kTcp);
    EXPECT_EQ(factory_.journal.calls,
              (std::vector<std::string>{tcp + " open", tcp + " write", tcp + " read",
                                        tcp + " control", tcp + " close"}));
    // Close emptied the TCP slot only; the parallel slot is next.
    EXPECT_EQ(filled_slots(connection), (std::vector<std::int32_t>{slot::kParallel}));
}

TEST_F(ConnectionTest, WithoutATransportCloseIsTrueAndTheRestFalse) {
    BaseConnection connection(&factory_);
    std::uint32_t count = 7;
    char buffer[2];
    EXPECT_TRUE(connection.Close());
    EXPECT_FALSE(connection.Write("x", 1, count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(connection.Read(buffer, 2, count));
    EXPECT_FALSE(connection.Open(CQB_DeviceCommSettings()));
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(connection.Control(0, 0));
    EXPECT_FALSE(connection.QueryStatus());
    EXPECT_FALSE(connection.ApplyTimeouts(CQB_DeviceCommSettings()));
    EXPECT_TRUE(connection.SetCommSettings(CQB_DeviceCommSettings()));
    EXPECT_EQ(connection.GetNetworkTransport(), nullptr);
    EXPECT_TRUE(factory_.journal.calls.empty());
    EXPECT_EQ(factory_.journal.made, 0);
}

TEST_F(ConnectionTest, CommSettingsGoOnlyToTheSpooler) {
    BaseConnection connection(&factory_);
    CQB_DevicePort port;
    port.index = 1;
    ASSERT_TRUE(connection.UseSerialPort(port));
    EXPECT_TRUE(connection.SetCommSettings(CQB_DeviceCommSettings()));
    EXPECT_TRUE(factory_.journal.calls.empty());
    ASSERT_TRUE(connection.UseSpoolerPort(port));
    EXPECT_TRUE(connection.SetCommSettings(CQB_DeviceCommSettings()));
    EXPECT_EQ(factory_.journal.calls,
              (std::vector<std::string>{std::to_string(slot::kSpooler) + " settings"}));
}

TEST_F(ConnectionTest, AFailedProbeEmptiesItsOwnSlotOnly) {
    BaseConnection connection(&factory_);
    CQB_DevicePort port;
    port.index = 1;
    ASSERT_TRUE(connection.UseFilePort(port));
    EXPECT_FALSE(connection.TryMimaki(&cutter_, 0x1234, 0x5678, L""));
    EXPECT_EQ(filled_slots(connection), (std::vector<std::int32_t>{slot::kFile}));
    EXPECT_EQ(factory_.journal.probes, (std::vector<Probe>{{slot::kMimaki, 0x1234, 0x5678}}));
    factory_.journal.present = {slot::kMimaki};
    EXPECT_TRUE(connection.TryMimaki(&cutter_, 0x1234, 0x5678, L""));
    EXPECT_EQ(filled_slots(connection),
              (std::vector<std::int32_t>{slot::kMimaki, slot::kFile}));
}

TEST_F(ConnectionTest, SlotQueries) {
    BaseConnection connection(&factory_);
    CQB_DevicePort port;
    port.index = 1;
    EXPECT_FALSE(connection.HasBluetooth());
    ASSERT_TRUE(connection.UseBluetoothPort(port));
    EXPECT_TRUE(connection.HasBluetooth());
    EXPECT_FALSE(connection.HasBluetoothLE());
    ASSERT_TRUE(connection.UseAirPrintPort(port));
    EXPECT_EQ(connection.GetNetworkTransport(), connection.GetSlot(slot::kAirPrint));
    ASSERT_TRUE(connection.UseLocalNetworkPort(port));
    EXPECT_EQ(connection.GetNetworkTransport(), connection.GetLocalNetwork());
    EXPECT_EQ(connection.GetSlot(-1), nullptr);
    EXPECT_EQ(connection.GetSlot(slot::kCount), nullptr);
}

TEST_F(ConnectionTest, TcpTriesSetTheAddressOnly) {
    BaseConnection connection(&factory_);
    EXPECT_TRUE(connection.TryTcp(&cutter_, L"127.0.0.1", 9100));
    EXPECT_TRUE(connection.TryServerTcp(&cutter_, L"127.0.0.1", 9101));
    EXPECT_TRUE(factory_.journal.probes.empty());
    EXPECT_EQ(filled_slots(connection),
              (std::vector<std::int32_t>{slot::kTcp, slot::kServerTcp}));
    auto* tcp = dynamic_cast<CQB_VemoDevice_GenericTcp*>(connection.GetSlot(slot::kTcp));
    ASSERT_NE(tcp, nullptr);
    EXPECT_TRUE(tcp->HasSocket());
}

TEST_F(ConnectionTest, NetworkTriesNeedADiscoveryList) {
    BaseConnection connection(&factory_);
    EXPECT_FALSE(connection.TryLocalNetwork(&cutter_, L""));
    EXPECT_FALSE(connection.TryAirPrint(&cutter_, L""));
    EXPECT_TRUE(filled_slots(connection).empty());
}

// Both discovery lists hold services while it lives.
class DiscoveryLists {
public:
    DiscoveryLists() {
        auto cutters = std::make_unique<CQB_LocalNetworkServerBonjour>();
        cutters->AddService(CQB_WString(L"Cutter A"), CQB_WString(L"127.0.0.5"), 55123);
        cutters->AddService(CQB_WString(L"Cutter B"), CQB_WString(L"127.0.0.6"), 55123);
        services().cutter_browser = std::move(cutters);
        auto printers = std::make_unique<CQB_LocalNetworkServerBonjour>();
        printers->AddService(CQB_WString(L"Printer P"), CQB_WString(L"127.0.0.7"), 631);
        services().printer_browser = std::move(printers);
    }
    ~DiscoveryLists() {
        services().cutter_browser.reset();
        services().printer_browser.reset();
    }
    static tarnix::cutting::LocalNetworkServices& services() {
        return tarnix::cutting::local_network_services();
    }
};

TEST_F(ConnectionTest, NetworkTriesTakeTheFirstDiscoveredService) {
    DiscoveryLists lists;
    BaseConnection connection(&factory_);
    ASSERT_TRUE(connection.TryLocalNetwork(&cutter_, L""));
    ASSERT_NE(connection.GetLocalNetwork(), nullptr);
    EXPECT_STREQ(connection.GetLocalNetwork()->port.path.c_str(), L"Cutter A");
    ASSERT_TRUE(connection.TryAirPrint(&cutter_, L""));
    EXPECT_STREQ(connection.GetSlot(slot::kAirPrint)->port.path.c_str(), L"Printer P");
    EXPECT_TRUE(factory_.journal.probes.empty());
}

TEST_F(ConnectionTest, TheLocalNetworkTryEndsTheOrderOnlyForItsKind) {
    DiscoveryLists lists;
    for (const std::int32_t kind : {pk::kUsb, pk::kSerial, pk::kLocalNetwork}) {
        save_port(kind, 0, L"", L"");
        CQB_VemoUsb_Zorvel zorvel(&factory_);
        EXPECT_EQ(zorvel.FindDevice(&cutter_), kind == pk::kLocalNetwork) << kind;
        EXPECT_EQ(filled_slots(zorvel),
                  kind == pk::kLocalNetwork ? std::vector<std::int32_t>{slot::kLocalNetwork}
                                            : std::vector<std::int32_t>{})
            << kind;
        CQB_VemoUsb_Pelvor4 pelvor(&factory_);
        EXPECT_EQ(pelvor.FindDevice(&cutter_), kind == pk::kLocalNetwork) << kind;
    }
}

TEST_F(ConnectionTest, TheBuiltInFactoryFillsOnlyTheKindsItHas) {
    BaseConnection connection;
    CQB_DevicePort port;
    port.index = 1;
    EXPECT_TRUE(connection.UseSerialPort(port));
    EXPECT_NE(dynamic_cast<CQB_VemoDevice_GenericComIO*>(connection.GetSlot(slot::kSerial)),
              nullptr);
    EXPECT_TRUE(connection.UseSpoolerPort(port));
    EXPECT_NE(
        dynamic_cast<CQB_VemoDevice_GenericPrinterRaw*>(connection.GetSlot(slot::kSpooler)),
        nullptr);
    EXPECT_TRUE(connection.UseUsbPrinterPort(port));
    EXPECT_TRUE(connection.UseParallelPort(port));
    EXPECT_TRUE(connection.UseFilePort(port));
    EXPECT_TRUE(connection.UseTcpPort(port));
    EXPECT_TRUE(connection.UseServerPort(port));
    EXPECT_TRUE(connection.UseAirPrintPort(port));
    EXPECT_TRUE(connection.UseBluetoothPort(port));
    EXPECT_TRUE(connection.UseBluetoothLEPort(port));
    EXPECT_TRUE(connection.UseLocalNetworkPort(port));
    EXPECT_NE(dynamic_cast<CQB_VemoDevice_GenericLocalNetwork*>(
                  connection.GetSlot(slot::kLocalNetwork)),
              nullptr);
    // No USB device of these kinds is attached here, so their tries answer false and
    // leave their slots empty.
    EXPECT_FALSE(connection.TryFtdi(&cutter_, 0x0403, 0x6001, L""));
    EXPECT_FALSE(connection.TryCP210(&cutter_, 0x10C4, 0xEA60, L""));
    EXPECT_FALSE(connection.TryCh375(&cutter_, 0x4348, 0x5537, L""));
    EXPECT_FALSE(connection.TryWinUsb(&cutter_, 1, 2, L""));
    EXPECT_FALSE(connection.TrySumma(&cutter_, 1, 2, L""));
    EXPECT_FALSE(connection.TryMimaki(&cutter_, 1, 2, L""));
    EXPECT_FALSE(connection.TryIOKit(&cutter_, 1, 2, L""));
    CQB_DevicePortList list;
    EXPECT_FALSE(connection.QueryIOKit(&cutter_, list, 1, 2, 0));
    EXPECT_EQ(filled_slots(connection),
              (std::vector<std::int32_t>{slot::kUsbPrinter, slot::kSpooler, slot::kSerial,
                                         slot::kBluetooth, slot::kBluetoothLE,
                                         slot::kLocalNetwork, slot::kAirPrint, slot::kTcp,
                                         slot::kParallel, slot::kServerTcp, slot::kFile}));
}

}  // namespace
