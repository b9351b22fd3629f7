// Tests of port descriptors: the "devport" element, display names, lists, USB ids, the legacy
// last-port values and the communication settings record.
#include "cutting/links/device_port.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/net/local_network_server.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/links/comm_settings.h"
#include "cutting/links/generic_com_io.h"
#include "platform/serial/serial_line.h"
#include "platform/sys/prefs_store.h"
#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace {

std::string written_element(const CQB_DevicePort& port) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory writer;
    EXPECT_TRUE(writer.Begin(options));
    port.WriteXml(writer);
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

// Reads the root element of `xml` into `port`.
void read_port_element(const std::string& xml, CQB_DevicePort& port) {
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.LoadMemory(xml.data(), xml.size())) << xml;
    port.ReadXml(CQB_XmlNode(reader.GetRootElement()));
}

CQB_DevicePort make_port(std::int32_t kind, std::int32_t index, const wchar_t* name = L"",
                         const wchar_t* path = L"", const wchar_t* serial = L"") {
    CQB_DevicePort port;
    port.kind = kind;
    port.index = index;
    port.name.Set(name);
    port.path.Set(path);
    port.serial.Set(serial);
    return port;
}

TEST(DevicePortXmlTest, TheElementCarriesKindIndexPathAndName) {
    const CQB_DevicePort port = make_port(CQB_PortKind::kTcp, 9100, L"Cutter \"A\" & <B>",
                                          L"192.168.1.20:9100");
    EXPECT_EQ(written_element(port),
              "<devport t=\"tcp\" p=\"9100\" path=\"192.168.1.20:9100\" "
              "n=\"Cutter &quot;A&quot; &amp; &lt;B&gt;\" />\n");
    CQB_DevicePort back;
    read_port_element(written_element(port), back);
    EXPECT_EQ(back.kind, CQB_PortKind::kTcp);
    EXPECT_EQ(back.index, 9100);
    EXPECT_STREQ(back.path.c_str(), L"192.168.1.20:9100");
    EXPECT_STREQ(back.name.c_str(), L"Cutter \"A\" & <B>");

    // A negative index is written in its unsigned form and reads back as itself.
    const CQB_DevicePort negative = make_port(CQB_PortKind::kSerial, -3);
    EXPECT_NE(written_element(negative).find("p=\"4294967293\""), std::string::npos);
    read_port_element(written_element(negative), back);
    EXPECT_EQ(back.index, -3);
}

TEST(DevicePortXmlTest, EveryKindWritesItsWordAndReadsBack) {
    struct Case {
        std::int32_t kind;
        const char* word;
        std::int32_t read_back;
    };
    const Case cases[] = {
        {0, "usb", 0},        {1, "serial", 1},     {2, "bluetooth", 2}, {3, "parallel", 3},
        {4, "printer", 4},    {5, "localnet", 5},   {6, "airprint", 6},  {7, "tcp", 7},
        {8, "bluetoothle", 8}, {9, "file", 9},      {10, "usb", 0},      {11, "usb_r", 11},
        {12, "usb", 0},       {-1, "usb", 0},
    };
    for (const Case& c : cases) {
        const std::string xml = written_element(make_port(c.kind, 2));
        EXPECT_NE(xml.find(std::string("t=\"") + c.word + "\""), std::string::npos) << c.kind;
        CQB_DevicePort back = make_port(CQB_PortKind::kSerial, 0);
        read_port_element(xml, back);
        EXPECT_EQ(back.kind, c.read_back) << c.kind;
    }
}

TEST(DevicePortXmlTest, UnknownWordsAndMissingAttributesChangeOnlyWhatIsGiven) {
    struct Case {
        const char* xml;
        std::int32_t kind;
        std::int32_t index;
        const wchar_t* path;
        const wchar_t* name;
    };
    // Each starts from a serial port, index 7, path "old", name "keep".
    const Case cases[] = {
        {"<devport t=\"modem\" p=\"4\" path=\"x\" n=\"y\"/>", 1, 4, L"x", L"y"},
        {"<devport t=\"TCP\"/>", 1, 7, L"old", L"keep"},
        {"<devport/>", 1, 7, L"old", L"keep"},
        {"<devport p=\"abc\"/>", 1, 0, L"old", L"keep"},
        {"<devport p=\"010\"/>", 1, 10, L"old", L"keep"},
        {"<devport p=\"-3\"/>", 1, -3, L"old", L"keep"},
        {"<devport p=\"99999999999\"/>", 1, 2147483647, L"old", L"keep"},
        {"<devport p=\"4294967293\"/>", 1, -3, L"old", L"keep"},
        {"<devport p=\"-99999999999\"/>", 1, -2147483647 - 1, L"old", L"keep"},
        {"<devport t=\"\" path=\"\" n=\"\"/>", 1, 7, L"", L""},
        {"<devport t=\"printer\" n=\"Laser &#x263a;\"/>", 4, 7, L"old", L"Laser \x263a"},
    };
    for (const Case& c : cases) {
        CQB_DevicePort port = make_port(CQB_PortKind::kSerial, 7, L"keep", L"old");
        read_port_element(c.xml, port);
        EXPECT_EQ(port.kind, c.kind) << c.xml;
        EXPECT_EQ(port.index, c.index) << c.xml;
        EXPECT_STREQ(port.path.c_str(), c.path) << c.xml;
        EXPECT_STREQ(port.name.c_str(), c.name) << c.xml;
    }
    // No element at all: nothing changes.
    CQB_DevicePort port = make_port(CQB_PortKind::kSerial, 7, L"keep", L"old");
    port.ReadXml(CQB_XmlNode());
    EXPECT_EQ(port.index, 7);
}

TEST(DevicePortTest, DisplayNames) {
    struct Case {
        CQB_DevicePort port;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {make_port(CQB_PortKind::kPrinter, 0), L"<>"},
        {make_port(CQB_PortKind::kSerial, 3), L"COM3"},
        {make_port(CQB_PortKind::kParallel, 1), L"LPT1"},
        {make_port(CQB_PortKind::kTcp, 0), L"COM0"},
        {make_port(CQB_PortKind::kTcp, 0, L"", L"192.168.1.20"), L"COM0"},
        // Discovered services are known by their service name.
        {make_port(CQB_PortKind::kLocalNetwork, 0, L"", L"Studio Cutter"), L"Studio Cutter"},
        {make_port(CQB_PortKind::kAirPrint, 2, L"", L"Office Printer"), L"Office Printer"},
        {make_port(CQB_PortKind::kLocalNetwork, 1), L"COM1"},
        {make_port(CQB_PortKind::kParallel, 1, L"Printer"), L"LPT1 (Printer)"},
        {make_port(CQB_PortKind::kPrinter, 0, L"Laser", L"", L"AB12"), L"USB_AB12"},
        {make_port(CQB_PortKind::kPrinter, 0, L"Laser"), L"Laser"},
        {make_port(CQB_PortKind::kUsbPrinterClass, 0, L"\\\\?\\usb#x", L"", L"AB12"),
         L"USB_(AB12)"},
        {make_port(CQB_PortKind::kBluetoothLE, 0, L"Cutter LE"), L"Cutter LE"},
        {make_port(CQB_PortKind::kSerial, 12, L"USB Serial Port"), L"COM12 (USB Serial Port)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.port.FormatDisplayName(), c.expected);
    }
    // Long names are shown whole.
    const std::wstring long_name(300, L'n');
    EXPECT_EQ(make_port(CQB_PortKind::kSerial, 1, long_name.c_str()).FormatDisplayName(),
              L"COM1 (" + long_name + L")");
}

TEST(DevicePortTest, CopiesTakeEverythingButTheExtraValue) {
    CQB_DevicePort source = make_port(CQB_PortKind::kPrinter, 5, L"n", L"p", L"s");
    source.description.Set(L"d");
    source.instanceId.Set(L"usb\\vid_0483&pid_5750\\s");
    source.reserved1 = 1;
    source.reserved2 = 2;
    source.reserved3 = 3;
    source.reserved4 = 4;
    source.extra = 99;
    CQB_DevicePort copy;
    copy.extra = 7;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.kind, 4);
    EXPECT_EQ(copy.index, 5);
    EXPECT_STREQ(copy.description.c_str(), L"d");
    EXPECT_STREQ(copy.instanceId.c_str(), L"usb\\vid_0483&pid_5750\\s");
    EXPECT_EQ(copy.reserved1 + copy.reserved2 + copy.reserved3 + copy.reserved4, 10);
    EXPECT_EQ(copy.extra, 7u);
    copy.CopyFrom(copy);
    EXPECT_STREQ(copy.name.c_str(), L"n");
    const CQB_DevicePort fresh = CQB_DevicePort::Construct();
    EXPECT_EQ(fresh.kind, CQB_PortKind::kUsb);
    EXPECT_EQ(fresh.index, 0);
    EXPECT_TRUE(fresh.path.IsEmpty());
}

TEST(DevicePortListTest, EqualPortsAreListedOnce) {
    CQB_DevicePortList list;
    int position = -5;
    EXPECT_EQ(list.FindPort(make_port(CQB_PortKind::kSerial, 1), position), nullptr);
    EXPECT_EQ(position, -5);

    auto first = std::make_unique<CQB_DevicePort>(make_port(CQB_PortKind::kSerial, 3, L"a"));
    ASSERT_TRUE(AddDevicePortUnique(list, first));
    EXPECT_EQ(first, nullptr);
    auto same = std::make_unique<CQB_DevicePort>(make_port(CQB_PortKind::kSerial, 3, L"b"));
    EXPECT_TRUE(AddDevicePortUnique(list, same));
    ASSERT_NE(same, nullptr);  // refused: still the caller's
    EXPECT_EQ(list.ports.size(), 1u);

    struct Case {
        CQB_DevicePort port;
        bool added;
    };
    const Case cases[] = {
        {make_port(CQB_PortKind::kTcp, 0, L"", L"10.0.0.1"), true},
        {make_port(CQB_PortKind::kTcp, 0, L"", L"10.0.0.2"), true},
        {make_port(CQB_PortKind::kTcp, 9, L"", L"10.0.0.2"), false},
        {make_port(CQB_PortKind::kPrinter, 1, L"Laser"), true},
        {make_port(CQB_PortKind::kPrinter, 2, L"Laser"), false},
        {make_port(CQB_PortKind::kPrinter, 1, L"laser"), true},
        {make_port(CQB_PortKind::kParallel, 3), true},
        {make_port(CQB_PortKind::kSerial, 4), true},
    };
    for (const Case& c : cases) {
        const std::size_t before = list.ports.size();
        auto port = std::make_unique<CQB_DevicePort>(c.port);
        EXPECT_TRUE(AddDevicePortUnique(list, port));
        EXPECT_EQ(list.ports.size(), before + (c.added ? 1 : 0));
    }
    std::unique_ptr<CQB_DevicePort> none;
    EXPECT_FALSE(AddDevicePortUnique(list, none));

    const CQB_DevicePort* found = list.FindPort(make_port(CQB_PortKind::kTcp, 0, L"", L"10.0.0.2"),
                                                position);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(position, 3);
    list.Clear();
    EXPECT_TRUE(list.ports.empty());
}

TEST(DevicePortListTest, LocalNetworkServicesBecomePortsByPosition) {
    CQB_LocalNetworkServerBonjour server;
    server.AddService(CQB_WString(L"Studio"), CQB_WString(L"10.0.0.5"), 55123);
    server.AddService(CQB_WString(L"Garage"), CQB_WString(L"10.0.0.6"), 55123);
    CQB_DevicePortList list;
    auto existing = std::make_unique<CQB_DevicePort>(
        make_port(CQB_PortKind::kLocalNetwork, 1, L"", L"Kept"));
    ASSERT_TRUE(AddDevicePortUnique(list, existing));
    EXPECT_TRUE(AddLocalNetworkServicesToDeviceList(server, list));
    ASSERT_EQ(list.ports.size(), 2u);
    EXPECT_STREQ(list.ports[0]->path.c_str(), L"Kept");
    EXPECT_EQ(list.ports[1]->kind, CQB_PortKind::kLocalNetwork);
    EXPECT_EQ(list.ports[1]->index, 0);
    EXPECT_STREQ(list.ports[1]->path.c_str(), L"Studio");
}

TEST(UsbIdListTest, PathsMatchByVendorAndProduct) {
    CQB_UsbIdList ids;
    EXPECT_FALSE(ids.MatchesDevicePath(L"usb\\vid_0483&pid_5448\\1"));
    AppendUsbIdEntry(ids);
    auto any_product = std::make_unique<CQB_UsbId>();
    any_product->vendorId = 0x0403;
    any_product->productId = 0;
    ids.entries.push_back(std::move(any_product));
    struct Case {
        const wchar_t* path;
        bool matches;
    };
    const Case cases[] = {
        {L"usb\\vid_0483&pid_5448\\6d8a", true},
        {L"\\\\?\\usb#vid_0483&pid_5448#x", true},
        {L"usb\\vid_0483&pid_5750\\6d8a", false},
        {L"usb\\vid_0403&pid_6001\\a", true},
        {L"usb\\vid_0403&pid_6015\\a", true},
        {L"usb\\vid_0403+pid_6001\\a", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids.MatchesDevicePath(c.path), c.matches) << c.path;
    }
    EXPECT_FALSE(ids.MatchesDevicePath(nullptr));

    CQB_UsbIdList st;
    auto vendor_only = std::make_unique<CQB_UsbId>();
    vendor_only->vendorId = 0x0483;
    st.entries.push_back(std::move(vendor_only));
    EXPECT_TRUE(st.MatchesDevicePath(L"usb\\vid_0483&pid_0001\\x"));
    EXPECT_TRUE(st.MatchesDevicePath(L"usb\\vid_0483&pid_\\x"));
    EXPECT_FALSE(st.MatchesDevicePath(L"usb\\vid_0484&pid_0001\\x"));

    CQB_DevicePortList list;
    auto owned = std::make_unique<CQB_UsbIdList>();
    AppendUsbIdEntry(*owned);
    list.SetUsbIds(std::move(owned));
    ASSERT_NE(list.usbIds, nullptr);
    list.SetUsbIds(nullptr);
    EXPECT_EQ(list.usbIds, nullptr);
}

TEST(DeviceTest, DigitsAndLowerCaseCopies) {
    CQB_VemoDevice_GenericComIO device(nullptr);
    struct Case {
        const char* text;
        bool plain;
        bool with_colon;
    };
    const Case cases[] = {
        {"", false, false},   {"12:34", false, true}, {"0042", true, true},
        {"12a", false, false}, {":", false, true},    {"-1", false, false},
    };
    for (const Case& c : cases) {
        const std::wstring wide(c.text, c.text + std::char_traits<char>::length(c.text));
        EXPECT_EQ(device.IsDigits(wide.c_str(), false), c.plain) << c.text;
        EXPECT_EQ(device.IsDigits(wide.c_str(), true), c.with_colon) << c.text;
        EXPECT_EQ(device.IsDigitsNarrow(c.text, false), c.plain) << c.text;
        EXPECT_EQ(device.IsDigitsNarrow(c.text, true), c.with_colon) << c.text;
    }
    EXPECT_FALSE(device.IsDigits(nullptr, true));
    EXPECT_STREQ(device.ToLowerCopy(L"USB\\VID_0403+PID_6001\\ÄB").c_str(),
                 L"usb\\vid_0403+pid_6001\\Äb");
}

TEST(DeviceTest, ForgettingThePortKeepsKindAndSerial) {
    CQB_VemoDevice_GenericComIO device(nullptr);
    CQB_DevicePort port = make_port(CQB_PortKind::kUsbPrinterClass, 4, L"n", L"p", L"AB12");
    port.instanceId.Set(L"id");
    port.description.Set(L"d");
    port.reserved2 = 8;
    device.SetPort(&port);
    EXPECT_EQ(device.port.index, 4);
    device.SetPort(nullptr);
    EXPECT_EQ(device.port.kind, CQB_PortKind::kUsbPrinterClass);
    EXPECT_STREQ(device.port.serial.c_str(), L"AB12");
    EXPECT_EQ(device.port.index, 0);
    EXPECT_EQ(device.port.reserved2, 0);
    EXPECT_TRUE(device.port.path.IsEmpty() && device.port.name.IsEmpty() &&
                device.port.instanceId.IsEmpty() && device.port.description.IsEmpty());
    EXPECT_TRUE(device.Reset());
    EXPECT_FALSE(device.Control(1, 2));
}

class LastUsedPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        tarnix::platform::set_prefs_roots(temp_.at("user"), temp_.at("machine"));
        ASSERT_TRUE(prefs_.Open(L"SOFTWARE\\Holvane\\Tarnix2", CQB_PrefsManager::kRootUser,
                                CQB_PrefsManager::kAccessAll));
    }
    void TearDown() override {
        prefs_.Close();
        tarnix::platform::set_prefs_roots("", "");
    }
    tarnix::test::TempFolder temp_;
    CQB_PrefsManager prefs_;
};

TEST_F(LastUsedPortTest, ValuesAreNamedByPrefixAndKindWord) {
    ASSERT_TRUE(make_port(CQB_PortKind::kSerial, 3, L"USB Serial Port", L"/dev/ttyUSB0")
                    .StoreAsLastUsed(prefs_, L"zv"));
    std::int32_t number = 0;
    ASSERT_TRUE(prefs_.ReadDword(L"zv_last_com_port_serial", number));
    EXPECT_EQ(number, 3);
    CQB_WString text;
    ASSERT_TRUE(prefs_.ReadString(L"zv_last_bsd_path_serial", text));
    EXPECT_STREQ(text.c_str(), L"/dev/ttyUSB0");
    ASSERT_TRUE(prefs_.ReadString(L"zv_last_name_serial", text));
    EXPECT_STREQ(text.c_str(), L"USB Serial Port");

    ASSERT_TRUE(make_port(CQB_PortKind::kTcp, 0, L"", L"10.0.0.9:9100")
                    .StoreAsLastUsed(prefs_, L"zv"));
    ASSERT_TRUE(prefs_.ReadString(L"zv_last_bsd_path_usb", text));
    EXPECT_STREQ(text.c_str(), L"10.0.0.9:9100");

    struct Case {
        std::int32_t kind;
        const wchar_t* word;
    };
    const Case words[] = {{0, L"usb"},     {1, L"serial"},      {2, L"bluetooth"},
                          {3, L"parallel"}, {4, L"printer"},    {5, L"localnet"},
                          {6, L"usb"},      {7, L"usb"},        {8, L"bluetoothle"},
                          {9, L"usb"},      {10, L"usb"},       {11, L"usb_r"}};
    for (const Case& c : words) {
        EXPECT_STREQ(DevicePortLegacyWord(c.kind), c.word) << c.kind;
    }
    // A long prefix is written whole, not cut to a fixed buffer.
    const std::wstring prefix(120, L'p');
    ASSERT_TRUE(make_port(CQB_PortKind::kSerial, 6).StoreAsLastUsed(prefs_, prefix.c_str()));
    EXPECT_TRUE(prefs_.ReadDword((prefix + L"_last_com_port_serial").c_str(), number));
    EXPECT_EQ(number, 6);
}

TEST(CommSettingsTest, DefaultsAndCopies) {
    CQB_DeviceCommSettings settings;
    EXPECT_FALSE(settings.keepLineSettings);
    EXPECT_EQ(settings.flowControl, 4u);
    EXPECT_EQ(settings.baudRate, 38400u);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.xonChar, 0x11);
    EXPECT_EQ(settings.xoffChar, 0x13);
    EXPECT_EQ(settings.readTotalTimeoutConstant, 500u);
    EXPECT_EQ(settings.reservedA + settings.reservedE + settings.reservedF, 3u);
    EXPECT_TRUE(settings.reservedFlag);
    EXPECT_FALSE(settings.overlapped);

    for (std::size_t i = 0; i < settings.texts.size(); ++i) {
        settings.texts[i].Set((L"t" + std::to_wstring(i)).c_str());
    }
    settings.tcpPort = 9100;
    CQB_DeviceCommSettings copy = settings;
    EXPECT_EQ(copy.tcpPort, 9100u);
    EXPECT_STREQ(copy.texts[0].c_str(), L"t0");
    EXPECT_TRUE(copy.texts[1].IsEmpty());
    EXPECT_STREQ(copy.texts[5].c_str(), L"t5");
    CQB_DeviceCommSettings target;
    target.texts[1].Set(L"own");
    target = settings;
    EXPECT_STREQ(target.texts[1].c_str(), L"own");
    EXPECT_STREQ(target.texts[2].c_str(), L"t2");
}

TEST(CommSettingsTest, FlowControlBitsGiveTheLineHandshake) {
    struct Case {
        std::uint32_t flow;
        bool xon_xoff;
        bool rts_cts;
        bool rts;
        bool dtr;
    };
    const Case cases[] = {
        {0x00, false, false, false, false}, {0x01, false, true, true, false},
        {0x02, false, false, false, true},  {0x04, true, false, false, false},
        {0x08, false, true, true, false},   {0x88, false, false, true, false},
        {0x10, false, false, false, true},  {0x50, false, false, false, true},
        {0x0C, true, true, true, false},    {0x1F, true, true, true, true},
    };
    for (const Case& c : cases) {
        CQB_DeviceCommSettings settings;
        settings.flowControl = c.flow;
        settings.baudRate = 200000;
        settings.xonChar = 0x21;
        const tarnix::platform::SerialLineSettings line = settings.ToSerialLineSettings();
        EXPECT_EQ(line.xon_xoff, c.xon_xoff) << c.flow;
        EXPECT_EQ(line.rts_cts, c.rts_cts) << c.flow;
        EXPECT_EQ(line.raise_rts, c.rts) << c.flow;
        EXPECT_EQ(line.raise_dtr, c.dtr) << c.flow;
        EXPECT_EQ(line.data_bits, 8);
        EXPECT_EQ(line.baud, 200000u);
        EXPECT_EQ(line.xon, 0x21);
    }
    CQB_DeviceCommSettings settings;
    settings.readIntervalTimeout = 1;
    settings.readTotalTimeoutMultiplier = 2;
    settings.readTotalTimeoutConstant = 3;
    settings.writeTotalTimeoutMultiplier = 4;
    settings.writeTotalTimeoutConstant = 5;
    const tarnix::platform::SerialTimeouts t = settings.ToSerialTimeouts();
    EXPECT_EQ(t.read_interval + 10 * t.read_multiplier + 100 * t.read_constant +
                  1000 * t.write_multiplier + 10000 * t.write_constant,
              54321u);
}

TEST(CommSettingsTest, TheChipFormSetsRateBitsAndHandshakeOnlyForXonXoff) {
    struct Case {
        std::uint32_t flow;
        bool rts_cts;
    };
    const Case cases[] = {{4, true}, {5, false}, {0, false}};
    for (const Case& c : cases) {
        tarnix::test::Pty pty;
        ASSERT_TRUE(pty.ok);
        tarnix::platform::SerialLine line;
        int error = 0;
        ASSERT_TRUE(line.open(pty.slave, error));
        CQB_DeviceCommSettings settings;
        settings.flowControl = c.flow;
        settings.baudRate = 57600;
        settings.readTotalTimeoutConstant = 77;
        EXPECT_TRUE(settings.ApplyToHandle(line));
        struct termios tio {};
        ASSERT_EQ(::tcgetattr(pty.slave_fd, &tio), 0);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rts_cts) << c.flow;
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u) << c.flow;
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
        EXPECT_EQ(line.timeouts().read_constant, 77u);
        line.close();
    }
    // A line without settings still takes the time-outs and answers true.
    tarnix::platform::SerialLine closed;
    EXPECT_TRUE(CQB_DeviceCommSettings().ApplyToHandle(closed));
    EXPECT_EQ(closed.timeouts().read_constant, 500u);
}

}  // namespace
