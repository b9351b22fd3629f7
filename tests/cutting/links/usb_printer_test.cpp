// Tests of the USB printer-class transport, the print-queue transport's probe and the USB and
// serial port scans on a table of fake devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/system/debug_log.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/detail/bulk_slices.h"
#include "cutting/links/generic_printer.h"
#include "cutting/links/generic_printer_raw.h"
#include "cutting/links/port_scans.h"
#include "platform/serial/serial_ports.h"
#include "platform/usb/usb_devices.h"
#include "tests/cutting/links/link_fakes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace tp = tarnix::platform;
using tarnix::test::TestLog;

// What the fake devices saw, kept apart from the handles so that it outlives them.
struct UsbJournal {
    // Bytes per port path and endpoint.
    std::map<std::string, std::map<int, std::string>> written;
    std::vector<std::string> events;
    std::string to_read;
    int write_error = 0;
};

class FakeHandle : public tp::UsbDeviceHandle {
public:
    FakeHandle(UsbJournal& journal, std::string path) : journal_(journal), path_(std::move(path)) {}
    ~FakeHandle() override { journal_.events.push_back("close " + path_); }
    bool claim_interface(int number, int&) override {
        journal_.events.push_back("detach and claim " + path_ + " " + std::to_string(number));
        return true;
    }
    void release_interface(int number) override {
        journal_.events.push_back("release and reattach " + path_ + " " + std::to_string(number));
    }
    bool bulk_transfer(std::uint8_t endpoint, void* data, std::size_t length, std::size_t& done,
                       unsigned timeout_ms, int& error) override {
        done = 0;
        if ((endpoint & 0x80) != 0) {
            journal_.events.push_back("read timeout " + std::to_string(timeout_ms));
            done = std::min(length, journal_.to_read.size());
            journal_.to_read.copy(static_cast<char*>(data), done);
            journal_.to_read.erase(0, done);
            if (done == 0) {
                error = tp::kUsbErrorTimeout;
                return false;
            }
            return true;
        }
        journal_.events.push_back("write timeout " + std::to_string(timeout_ms));
        if (journal_.write_error != 0) {
            error = journal_.write_error;
            return false;
        }
        journal_.written[path_][endpoint].append(static_cast<const char*>(data), length);
        done = length;
        return true;
    }

private:
    UsbJournal& journal_;
    std::string path_;
};

class FakeUsbDevices : public tp::UsbDeviceSource {
public:
    bool list_devices(std::vector<tp::UsbDeviceInfo>& out, int& error) const override {
        if (fail) {
            error = -1;
            return false;
        }
        out = devices;
        return true;
    }
    std::unique_ptr<tp::UsbDeviceHandle> open(const tp::UsbDeviceInfo& device,
                                              int& error) const override {
        for (const tp::UsbDeviceInfo& present : devices) {
            if (present.port_path == device.port_path) {
                return std::make_unique<FakeHandle>(journal, device.port_path);
            }
        }
        error = tp::kUsbErrorNoDevice;
        return nullptr;
    }
    std::vector<tp::UsbDeviceInfo> devices;
    bool fail = false;
    mutable UsbJournal journal;
};

tp::UsbInterfaceInfo iface(int number, std::uint8_t klass, std::uint8_t out, std::uint8_t in) {
    tp::UsbInterfaceInfo info;
    info.number = number;
    info.interface_class = klass;
    info.subclass = 1;
    info.protocol = 2;
    info.bulk_out = out;
    info.bulk_in = in;
    return info;
}

tp::UsbDeviceInfo device(std::uint16_t vendor, std::uint16_t product, const char* serial,
                         const char* port_path, std::vector<tp::UsbInterfaceInfo> interfaces) {
    tp::UsbDeviceInfo info;
    info.vendor_id = vendor;
    info.product_id = product;
    info.serial = serial;
    info.port_path = port_path;
    info.interfaces = std::move(interfaces);
    return info;
}

class UsbPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A keyboard, then two printers of the same ids (the first by serial number, the second
        // without one), then a printer of another product.
        fake_.devices = {
            device(0x046D, 0xC31C, "", "1-1", {iface(0, 3, 0, 0x81)}),
            device(0x0483, 0x5448, "ZR00A1", "1-2",
                   {iface(0, 0xFF, 0x01, 0x82), iface(1, 7, 0x02, 0x83)}),
            device(0x0483, 0x5448, "", "1-3.4", {iface(0, 7, 0x03, 0)}),
            device(0x0483, 0x5750, "PV7", "2-1", {iface(0, 7, 0x01, 0x81)}),
        };
        tp::set_usb_device_source(&fake_);
    }
    void TearDown() override { tp::set_usb_device_source(nullptr); }

    FakeUsbDevices fake_;
};

// A device that took three bytes and then nothing: every transfer runs out its wait.
class StallingBulkHandle : public tp::UsbDeviceHandle {
public:
    bool claim_interface(int, int&) override { return true; }
    void release_interface(int) override {}
    bool bulk_transfer(std::uint8_t, void*, std::size_t length, std::size_t& done,
                       unsigned timeout_ms, int& error) override {
        waits.push_back(timeout_ms);
        done = waits.size() == 1 ? std::min<std::size_t>(3, length) : 0;
        if (waits.size() == cancel_after && cancel != nullptr) {
            *cancel = true;
        }
        error = tp::kUsbErrorTimeout;
        return false;
    }
    std::vector<unsigned> waits;
    std::size_t cancel_after = 0;
    std::atomic<bool>* cancel = nullptr;
};

TEST(UsbBulkSlicesTest, AWriteWithoutLimitWaitsInSlicesUntilCancelled) {
    StallingBulkHandle handle;
    std::atomic<bool> cancel{false};
    handle.cancel = &cancel;
    handle.cancel_after = 6;
    const std::string bytes(100, 'x');
    std::size_t done = 0;
    int error = 0;
    EXPECT_FALSE(tarnix::cutting::detail::write_bulk_in_slices(
        handle, 0x02, bytes.data(), bytes.size(), 0, 200, &cancel, done, error));
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(handle.waits, std::vector<unsigned>(6, 200u));

    // Cancelled before it starts: nothing is tried.
    StallingBulkHandle idle;
    EXPECT_FALSE(tarnix::cutting::detail::write_bulk_in_slices(
        idle, 0x02, bytes.data(), bytes.size(), 0, 200, &cancel, done, error));
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(idle.waits.empty());
}

TEST(UsbInstanceIdTest, SerialNumberElsePortPath) {
    EXPECT_EQ(tp::usb_instance_id(device(0x0483, 0x5448, "ZR00A1", "1-2", {})),
              "usb\\vid_0483&pid_5448\\ZR00A1");
    EXPECT_EQ(tp::usb_instance_id(device(0x04D8, 0x000A, "", "3-1.2", {})),
              "usb\\vid_04d8&pid_000a\\3-1.2");
}

TEST_F(UsbPrinterTest, FindTakesTheFirstPrinterInterfaceOfTheIds) {
    TestLog log;
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    printer.SetLog(&log.log);
    ASSERT_TRUE(printer.Find(0x0483, 0x5448, L""));
    EXPECT_STREQ(printer.port.name.c_str(), L"usb\\vid_0483&pid_5448\\ZR00A1");
    // Lower-cased as tried, as Windows-style paths are; the keyboard is no printer.
    EXPECT_EQ(log.text(),
              "FindPrinterDevice 0483; 5448\r\n"
              "Try usb\\vid_0483&pid_5448\\zr00a1\r\n"
              "Found usb\\vid_0483&pid_5448\\ZR00A1\r\n");
}

TEST_F(UsbPrinterTest, FindWithProductZeroTakesAnyProductOfTheVendor) {
    struct Case {
        std::int32_t vendor;
        std::int32_t product;
        const wchar_t* expected;  // null: not found
    };
    const Case cases[] = {
        {0x0483, 0, L"usb\\vid_0483&pid_5448\\ZR00A1"},
        {0x0483, -1, L"usb\\vid_0483&pid_5448\\ZR00A1"},
        {0x0483, 0x5750, L"usb\\vid_0483&pid_5750\\PV7"},
        {0x046D, 0, nullptr},  // a keyboard, not a printer
        {0x1234, 0x5448, nullptr},
    };
    for (const Case& c : cases) {
        CQB_VemoDevice_GenericPrinter printer(nullptr);
        EXPECT_EQ(printer.Find(c.vendor, c.product, L""), c.expected != nullptr) << c.product;
        if (c.expected != nullptr) {
            EXPECT_STREQ(printer.port.name.c_str(), c.expected);
        }
    }
}

TEST_F(UsbPrinterTest, NotFoundAndNoListAreLogged) {
    TestLog log;
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    printer.SetLog(&log.log);
    EXPECT_FALSE(printer.Find(0x1234, 0x0001, L""));
    EXPECT_NE(log.text().find("SetupDiFailed: -5\r\n"), std::string::npos);
    fake_.fail = true;
    EXPECT_FALSE(printer.Find(0x0483, 0x5448, L""));
    EXPECT_NE(log.text().find("SetupDiGetClassDev failed\r\n"), std::string::npos);
    CQB_DevicePortList list;
    EXPECT_FALSE(FindUsbPrinterPort(list));
    EXPECT_FALSE(ListUsbPrinterPorts(list));
}

TEST_F(UsbPrinterTest, ListPrintersEmptiesTheListAndAddsTheFirst) {
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    CQB_DevicePortList list;
    list.ports.push_back(std::make_unique<CQB_DevicePort>());
    ASSERT_TRUE(printer.ListPrinters(list, 0x0483, 0x5448));
    ASSERT_EQ(list.ports.size(), 1u);
    EXPECT_EQ(list.ports[0]->kind, CQB_PortKind::kPrinter);
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"usb\\vid_0483&pid_5448\\ZR00A1");
    EXPECT_FALSE(printer.ListPrinters(list, 0x9999, 0x5448));
    EXPECT_TRUE(list.ports.empty());
    // The connection's list goes through a transport made for it alone.
    CQB_VemoUsb_Zorvel connection;
    EXPECT_TRUE(connection.ListUsbPrinters(nullptr, list, 0x0483, 0x5750));
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"usb\\vid_0483&pid_5750\\PV7");
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(UsbPrinterTest, PortScansFollowTheIdList) {
    CQB_DevicePortList list;
    // Without an id list nothing is added.
    EXPECT_TRUE(ListUsbPrinterPorts(list));
    EXPECT_TRUE(FindUsbPrinterPort(list));
    EXPECT_TRUE(list.ports.empty());
    auto ids = std::make_unique<CQB_UsbIdList>();
    AppendUsbIdEntry(*ids);
    list.SetUsbIds(std::move(ids));

    ASSERT_TRUE(ListUsbPrinterPorts(list));
    ASSERT_EQ(list.ports.size(), 2u);
    EXPECT_STREQ(list.ports[0]->name.c_str(), L"usb\\vid_0483&pid_5448\\ZR00A1");
    EXPECT_STREQ(list.ports[0]->instanceId.c_str(), L"usb\\vid_0483&pid_5448\\ZR00A1");
    EXPECT_STREQ(list.ports[0]->serial.c_str(), L"ZR00A1");
    EXPECT_STREQ(list.ports[1]->name.c_str(), L"usb\\vid_0483&pid_5448\\1-3.4");
    EXPECT_STREQ(list.ports[1]->instanceId.c_str(), L"usb\\vid_0483&pid_5448\\1-3.4");
    EXPECT_STREQ(list.ports[1]->serial.c_str(), L"1-3.4");
    EXPECT_EQ(list.ports[1]->kind, CQB_PortKind::kPrinter);
    // A second scan adds nothing twice.
    ASSERT_TRUE(ListUsbPrinterPorts(list));
    EXPECT_EQ(list.ports.size(), 2u);

    CQB_DevicePortList first;
    auto more = std::make_unique<CQB_UsbIdList>();
    AppendUsbIdEntry(*more);
    first.SetUsbIds(std::move(more));
    ASSERT_TRUE(FindUsbPrinterPort(first));
    ASSERT_EQ(first.ports.size(), 1u);
    EXPECT_STREQ(first.ports[0]->name.c_str(), L"usb\\vid_0483&pid_5448\\ZR00A1");
    EXPECT_STREQ(first.ports[0]->serial.c_str(), L"ZR00A1");
    EXPECT_TRUE(first.ports[0]->instanceId.IsEmpty());
}

TEST_F(UsbPrinterTest, WrittenBytesArriveOnTheBulkOutEndpointWhole) {
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    ASSERT_TRUE(printer.Find(0x0483, 0x5448, L""));
    CQB_DeviceCommSettings settings;
    settings.flowControl = 0x07;
    ASSERT_TRUE(printer.Open(settings));
    EXPECT_TRUE(printer.IsOpen());
    std::string payload = "IN;PU0,0;PD100,0;";
    payload += std::string(5000, 'x');
    std::uint32_t written = 0;
    ASSERT_TRUE(printer.Write(payload.data(), static_cast<std::uint32_t>(payload.size()), written));
    EXPECT_EQ(written, payload.size());
    ASSERT_TRUE(printer.Write("PU;", 3, written));
    // Interface 1 of the first printer; its bulk OUT endpoint is 0x02.
    EXPECT_EQ(fake_.journal.written["1-2"][0x02], payload + "PU;");
    EXPECT_EQ(fake_.journal.written["1-2"].size(), 1u);

    fake_.journal.to_read = "OK";
    char buffer[8] = {};
    std::uint32_t got = 0;
    ASSERT_TRUE(printer.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "OK");
    // Nothing more to read: the time-out answers true with nothing.
    ASSERT_TRUE(printer.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(printer.Close());
    EXPECT_FALSE(printer.IsOpen());
    const std::vector<std::string> events = {
        "detach and claim 1-2 1", "write timeout 200",    "write timeout 200",
        "read timeout 500",       "read timeout 500",     "release and reattach 1-2 1",
        "close 1-2",
    };
    EXPECT_EQ(fake_.journal.events, events);
    // Closing twice changes nothing.
    EXPECT_TRUE(printer.Close());
    EXPECT_EQ(fake_.journal.events.size(), events.size());
}

TEST_F(UsbPrinterTest, APrinterWithoutBulkInCannotBeRead) {
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    CQB_DevicePort port;
    port.name.Set(L"USB\\VID_0483&PID_5448\\1-3.4");
    printer.SetPort(&port);
    ASSERT_TRUE(printer.Open(CQB_DeviceCommSettings()));
    char buffer[4];
    std::uint32_t got = 9;
    EXPECT_FALSE(printer.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
}

TEST_F(UsbPrinterTest, OpenFailuresAreLogged) {
    TestLog log;
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    printer.SetLog(&log.log);
    // No name: false and nothing logged.
    EXPECT_FALSE(printer.Open(CQB_DeviceCommSettings()));
    EXPECT_EQ(log.text(), "");
    CQB_DevicePort port;
    port.name.Set(L"usb\\vid_0483&pid_5448\\GONE");
    printer.SetPort(&port);
    CQB_DeviceCommSettings settings;
    settings.baudRate = 9600;
    settings.flowControl = 0x24;
    EXPECT_FALSE(printer.Open(settings));
    EXPECT_EQ(log.text(),
              "Opening: usb\\vid_0483&pid_5448\\GONE\r\nBr 9600\r\nFl 36\r\n"
              "Opening failed; -4\r\n");
    EXPECT_FALSE(printer.IsOpen());
    std::uint32_t written = 5;
    EXPECT_FALSE(printer.Write("x", 1, written));
    EXPECT_EQ(written, 0u);
}

TEST_F(UsbPrinterTest, AFailedWriteIsLogged) {
    TestLog log;
    CQB_VemoDevice_GenericPrinter printer(nullptr);
    printer.SetLog(&log.log);
    ASSERT_TRUE(printer.Find(0x0483, 0x5750, L""));
    ASSERT_TRUE(printer.Open(CQB_DeviceCommSettings()));
    fake_.journal.write_error = -4;
    std::uint32_t written = 0;
    EXPECT_FALSE(printer.Write("abcd", 4, written));
    EXPECT_NE(log.text().find("Write failed (fffffffc, -4): 4 -> 0\r\n"), std::string::npos);
}

TEST_F(UsbPrinterTest, TheSpoolerProbeLogsAndNeverFinds) {
    TestLog log;
    CQB_VemoDevice_GenericPrinterRaw spooler(nullptr);
    spooler.SetLog(&log.log);
    EXPECT_FALSE(spooler.Find(0x0483, 0x5448, L""));
    EXPECT_EQ(log.text(), "FindDevice PrinterRw 0483; 5448\r\n");
    EXPECT_FALSE(spooler.Find(0x1234, 0x5678, L""));
    fake_.fail = true;
    EXPECT_FALSE(spooler.Find(0x0483, 0x5448, L""));
    EXPECT_NE(log.text().find("SetupDiGetClassDev failed\r\n"), std::string::npos);
    // A spooler transport reads nothing back.
    char buffer[2];
    std::uint32_t got = 3;
    EXPECT_FALSE(spooler.Read(buffer, 2, got));
    EXPECT_EQ(got, 0u);
}

TEST_F(UsbPrinterTest, ZorvelFindsItsUsbPrinterThroughTheBuiltInTransports) {
    CQB_VemoUsb_Zorvel connection;
    EXPECT_TRUE(connection.TryUsbPrinter(nullptr, 0x0483, 0x5448, L""));
    ASSERT_NE(connection.GetUsbPrinter(), nullptr);
    ASSERT_TRUE(connection.Open(CQB_DeviceCommSettings()));
    std::uint32_t written = 0;
    ASSERT_TRUE(connection.Write("IN;", 3, written));
    EXPECT_TRUE(connection.Close());
    EXPECT_EQ(fake_.journal.written["1-2"][0x02], "IN;");
    EXPECT_EQ(connection.GetUsbPrinter(), nullptr);
}

// ---- serial port names

class FakeSerialPorts : public tp::SerialPortSource {
public:
    std::vector<tp::SerialPortEntry> present_ports() const override { return ports; }
    std::vector<tp::SerialPortEntry> ports;
};

class ComPortNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp::set_serial_port_source(&fake_);
        for (int n = 1; n <= 99; ++n) {
            auto port = std::make_unique<CQB_DevicePort>();
            port->kind = CQB_PortKind::kSerial;
            port->index = n;
            list_.ports.push_back(std::move(port));
        }
    }
    void TearDown() override { tp::set_serial_port_source(nullptr); }
    // `count` ports numbered 1 to count, the last one described "Last".
    void present(int count) {
        for (int n = 1; n <= count; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/dev/ttyUSB%03d", n);
            fake_.ports.push_back({name, name, "usb\\vid_0403&pid_6001\\" + std::to_string(n),
                                   n == count ? "Last" : "USB Serial Port"});
        }
    }
    FakeSerialPorts fake_;
    CQB_DevicePortList list_;
};

TEST_F(ComPortNamesTest, PresentPortsNameTheirEntries) {
    present(4);
    EXPECT_TRUE(FillComPortNames(list_));
    EXPECT_STREQ(list_.ports[0]->name.c_str(), L"USB Serial Port");
    EXPECT_STREQ(list_.ports[3]->name.c_str(), L"Last");
    // No device numbered 5: COM5 stays nameless.
    EXPECT_TRUE(list_.ports[4]->name.IsEmpty());
    EXPECT_EQ(list_.ports[4]->FormatDisplayName(), L"COM5");
    EXPECT_EQ(list_.ports[3]->FormatDisplayName(), L"COM4 (Last)");
}

TEST_F(ComPortNamesTest, OnlyPresentPortsAreListedByTheirStableNames) {
    fake_.ports.push_back({"/dev/ttyS0", "/dev/ttyS0", "pnp\\0", "ttyS", false});
    fake_.ports.push_back({"/dev/ttyUSB3", "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0",
                           "usb\\vid_0403&pid_6001\\A1", "USB Serial Port", false});
    CQB_DevicePortList present;
    EXPECT_TRUE(ListPresentComPorts(present));
    ASSERT_EQ(present.ports.size(), 2u);
    // Numbered in the order of the stable names.
    EXPECT_EQ(present.ports[0]->FormatDisplayName(), L"COM1 (usb-FTDI_FT232R_A1-if00-port0)");
    EXPECT_EQ(present.ports[1]->FormatDisplayName(), L"COM2 (/dev/ttyS0)");
    EXPECT_EQ(present.ports[0]->path.ToStdWString(),
              L"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    CQB_DevicePortList none;
    fake_.ports.clear();
    EXPECT_TRUE(ListPresentComPorts(none));
    EXPECT_TRUE(none.ports.empty());
}

TEST(SerialPathTest, TypedPathsAndOpenFailuresInWords) {
    struct Case {
        const wchar_t* text;
        bool path;
    };
    const Case cases[] = {{L"/dev/pts/7", true}, {L"/dev/ttyUSB0", true}, {L"COM3", false},
                          {L"", false},          {L"dev/ttyS0", false},  {L"/dev/tty\nS0", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::cutting::IsSerialDevicePath(c.text), c.path) << c.text;
    }
    EXPECT_FALSE(tarnix::cutting::IsSerialDevicePath(L"/" + std::wstring(2000, L'a')));
    EXPECT_EQ(tarnix::cutting::port_open_failure_text(EACCES),
              L"Permission denied: add your user to the dialout group");
    EXPECT_EQ(tarnix::cutting::port_open_failure_text(ENOENT), L"No such device");
    EXPECT_EQ(tarnix::cutting::port_open_failure_text(ENODEV), L"No such device");
    EXPECT_EQ(tarnix::cutting::port_open_failure_text(0), L"");
    // A typed path and a listed port are the same port only by their paths.
    CQB_DevicePort typed;
    typed.kind = CQB_PortKind::kSerial;
    typed.path.Set(L"/dev/pts/7");
    CQB_DevicePort listed = typed;
    listed.index = 1;
    listed.path.Set(L"/dev/ttyS0");
    EXPECT_FALSE(typed.SamePortAs(listed));
    EXPECT_TRUE(IsDevicePortUsable(typed));
}

TEST_F(ComPortNamesTest, NumbersFromOneHundredAreIgnored) {
    present(100);
    EXPECT_TRUE(FillComPortNames(list_));
    EXPECT_EQ(list_.ports.size(), 99u);
    EXPECT_STREQ(list_.ports[98]->name.c_str(), L"USB Serial Port");
    // A shorter list takes what fits.
    CQB_DevicePortList shorter;
    shorter.ports.push_back(std::make_unique<CQB_DevicePort>());
    EXPECT_TRUE(FillComPortNames(shorter));
    EXPECT_STREQ(shorter.ports[0]->name.c_str(), L"USB Serial Port");
    CQB_DevicePortList empty;
    EXPECT_TRUE(FillComPortNames(empty));
}

}  // namespace
