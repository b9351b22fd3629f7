// The QR code content record: the payload of each kind, card escaping, the symbol's SVG text,
// the too-long refusal, the program's barcode services, and the codes read back by zbarimg.
#include "ui/dialogs/generators/qr_code.h"

#include <gtest/gtest.h>

#include <qrcodegen.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "cutting/marks/barcode_services.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/objects/object.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/dialogs/zbar_scan.h"
#include "ui/dialogs/generators/barcode_services.h"

namespace {

std::string qr_payload_of(const CQB_VemoQRCodeContent& content, std::int32_t kind) {
    CQB_WString out;
    EXPECT_TRUE(content.BuildPayload(out, kind));
    return out.ToUtf8StdString();
}

std::size_t qr_count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Standard output of a shell command; empty when it fails.
std::string qr_command_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    if (::pclose(pipe) != 0) {
        out.clear();
    }
    return out;
}

void qr_fill_contact(CQB_VemoQRCodeContact& c) {
    c.first_name.Set(L"Ann;Lee");
    c.last_name.Set(L"O,Brien\\x");
    c.title.Set(L"Chief: Cutter");
    c.company.Set(L"Vinyl, Ltd");
    c.work_phone.Set(L"555-0100");
    c.cell_phone.Set(L"555-0101");
    c.email.Set(L"ann@example.com");
    c.street.Set(L"1 Main St\nUnit 2");
    c.city.Set(L"Springfield");
    c.state.Set(L"IL");
    c.zip.Set(L"62701");
    c.country.Set(L"USA");
    c.website.Set(L"http://example.com");
}

TEST(QRCodeContent, FreshRecordIsAnEmptyUrlOfOneInch) {
    CQB_VemoQRCodeContent content;
    EXPECT_EQ(content.kind, 8);
    EXPECT_DOUBLE_EQ(content.width, 1.0);
    EXPECT_DOUBLE_EQ(content.height, 1.0);
    EXPECT_TRUE(content.plain_text.IsEmpty());
    EXPECT_TRUE(content.email.first.IsEmpty());
    EXPECT_TRUE(content.sms.second.IsEmpty());
    EXPECT_TRUE(content.vcard.website.IsEmpty());
    CQB_WStringPair pair;
    pair.first.Set(L"a");
    pair.second.Set(L"b");
    FreeWideStringPair(pair);
    EXPECT_TRUE(pair.first.IsEmpty());
    EXPECT_TRUE(pair.second.IsEmpty());
    InitWideStringPair(pair);
    EXPECT_EQ(pair.first.Capacity(), 1u);
    EXPECT_EQ(pair.second.Capacity(), 1u);
}

TEST(QRCodeContent, SimpleKindsFormatTheirPayloads) {
    struct Case {
        std::int32_t kind;
        const wchar_t* first;
        const wchar_t* second;
        const char* expected;
    };
    const Case cases[] = {
        {8, L"example.com", nullptr, "http://example.com"},
        {8, L"Https://a.b", nullptr, "Https://a.b"},
        {8, L"HTTP://x", nullptr, "HTTP://x"},
        {8, L"htt", nullptr, "http://htt"},
        {8, L"", nullptr, "http://"},
        {3, L"ann@example.com", L"Hello there", "mailto:ann@example.com"},
        {4, L"48.85", L"2.35", "geo:48.85,2.35"},
        {6, L"123", L"hi", "sms:123:hi"},
        {7, L"555", nullptr, "tel:555"},
        {5, L"plain; text, as: is\\", nullptr, "plain; text, as: is\\"},
        {9, L"ignored", nullptr, ""},
        {-1, L"ignored", nullptr, ""},
    };
    for (const Case& c : cases) {
        CQB_VemoQRCodeContent content;
        content.url.Set(c.first);
        content.telephone.Set(c.first);
        content.plain_text.Set(c.first);
        for (CQB_WStringPair* pair : {&content.email, &content.location, &content.sms}) {
            pair->first.Set(c.first);
            pair->second.Set(c.second != nullptr ? c.second : L"");
        }
        EXPECT_EQ(qr_payload_of(content, c.kind), c.expected) << c.kind;
    }
}

TEST(QRCodeContent, EmptyCardsKeepTheirFixedText) {
    CQB_VemoQRCodeContent content;
    EXPECT_EQ(qr_payload_of(content, 0), "BIZCARD:N:;X:;T:;C:;A:,, ;B:;E:;;");
    EXPECT_EQ(qr_payload_of(content, 1), "MECARD:N: ;TEL:;ADR:,,,,;EMAIL:;URL:;;");
    const std::string vcard = qr_payload_of(content, 2);
    EXPECT_EQ(vcard,
              "BEGIN:VCARD\nVERSION:3.0\nN:;;;\nFN: \nORG:\nTITLE:\nTEL;TYPE=WORK,VOICE:\n"
              "TEL;TYPE=HOME,VOICE:\nADR;TYPE=WORK,PREF:;;;;;;\n"
              "LABEL;TYPE=WORK,PREF:\\n\\, \\n\nEMAIL:\nURL:\n"
              "REV:2008-04-24T19:52:43Z\nEND:VCARD");
}

TEST(QRCodeContent, CardsEscapeTheirSeparators) {
    CQB_VemoQRCodeContent content;
    qr_fill_contact(content.bizcard);
    qr_fill_contact(content.mecard);
    qr_fill_contact(content.vcard);
    EXPECT_EQ(qr_payload_of(content, 0),
              "BIZCARD:N:Ann\\;Lee;X:O\\,Brien\\\\x;T:Chief\\: Cutter;C:Vinyl\\, Ltd;"
              "A:1 Main St\nUnit 2,Springfield,IL 62701;B:555-0100;E:ann@example.com;;");
    EXPECT_EQ(qr_payload_of(content, 1),
              "MECARD:N:Ann\\;Lee O\\,Brien\\\\x;TEL:555-0100;"
              "ADR:1 Main St\nUnit 2,Springfield,IL,62701,USA;EMAIL:ann@example.com;"
              "URL:http\\://example.com;;");
    const std::string vcard = qr_payload_of(content, 2);
    EXPECT_NE(vcard.find("\nN:Ann\\;Lee;O\\,Brien\\\\x;;\n"), std::string::npos) << vcard;
    EXPECT_NE(vcard.find("\nORG:Vinyl\\, Ltd\n"), std::string::npos) << vcard;
    EXPECT_NE(vcard.find("\nLABEL;TYPE=WORK,PREF:1 Main St\\nUnit 2\\nSpringfield\\,IL 62701\\nUSA\n"),
              std::string::npos)
        << vcard;
    EXPECT_EQ(vcard.rfind("REV:2008-04-24T19:52:43Z\nEND:VCARD"), vcard.size() - 34);
}

TEST(QRCodeContent, VcardReadsBackWithVobject) {
    CQB_VemoQRCodeContent content;
    qr_fill_contact(content.vcard);
    tarnix::test::TempFolder folder;
    {
        std::ofstream out(folder.at("card.vcf"), std::ios::binary);
        out << qr_payload_of(content, 2);
    }
    const std::string script =
        "import sys, vobject\n"
        "c = vobject.readOne(open(sys.argv[1]).read())\n"
        "print(repr([c.n.value.family, c.n.value.given, c.fn.value, c.org.value, c.title.value,\n"
        "  c.adr.value.street, c.adr.value.city, c.adr.value.code, c.label.value, c.url.value]))\n";
    {
        std::ofstream out(folder.at("read.py"));
        out << script;
    }
    const std::string got =
        qr_command_output("/usr/bin/python3 " + folder.at("read.py") + " " + folder.at("card.vcf"));
    EXPECT_EQ(got,
              "['Ann;Lee', 'O,Brien\\\\x', 'Ann;Lee O,Brien\\\\x', ['Vinyl, Ltd'], 'Chief: Cutter', "
              "'1 Main St\\nUnit 2', 'Springfield', '62701', "
              "'1 Main St\\nUnit 2\\nSpringfield,IL 62701\\nUSA', 'http://example.com']\n");
}

TEST(QRCodeSvg, VersionOneSymbolIsWrittenModuleByModule) {
    CQB_VemoQRCodeContent content;
    content.kind = 5;
    content.plain_text.Set(L"HELLO");
    std::string svg;
    std::string reason = "stale";
    ASSERT_TRUE(BuildQRCodeSvg(content, svg, &reason));
    EXPECT_TRUE(reason.empty());
    const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText("HELLO", qrcodegen::QrCode::Ecc::LOW);
    ASSERT_EQ(qr.getSize(), 21);
    std::size_t dark = 0;
    std::string first_square;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            if (qr.getModule(x, y)) {
                if (dark++ == 0) {
                    first_square = "M" + std::to_string(x + 4) + "," + std::to_string(y + 4);
                }
            }
        }
    }
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 29 29\">\n"
        "\t<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\" stroke-width=\"0\"/>\n"
        "\t<path d=\"" +
        first_square + "h1v1h-1z ";
    EXPECT_EQ(svg.rfind(head, 0), 0u) << svg.substr(0, 400);
    EXPECT_EQ(qr_count_of(svg, "h1v1h-1z"), dark);
    EXPECT_EQ(qr_count_of(svg, "h1v1h-1z M"), dark - 1);
    const std::string tail = "h1v1h-1z\" fill=\"#000000\" stroke-width=\"0\"/>\n</svg>\n";
    EXPECT_EQ(svg.substr(svg.size() - tail.size()), tail);
}

TEST(QRCodeSvg, OtherKindsEncodeTheEmptyText) {
    CQB_VemoQRCodeContent empty_text;
    empty_text.kind = 5;
    CQB_VemoQRCodeContent other;
    other.kind = 9;
    other.plain_text.Set(L"not this");
    std::string expected;
    std::string got;
    ASSERT_TRUE(BuildQRCodeSvg(empty_text, expected));
    ASSERT_TRUE(BuildQRCodeSvg(other, got));
    EXPECT_EQ(got, expected);
}

TEST(QRCodeSvg, PayloadAboveTheLargestSymbolIsRefused) {
    struct Case {
        std::size_t bytes;
        bool fits;
    };
    const Case cases[] = {{2953, true}, {2954, false}, {3000, false}};
    for (const Case& c : cases) {
        CQB_VemoQRCodeContent content;
        content.kind = 5;
        content.plain_text.Set(std::wstring(c.bytes, L'a').c_str());
        std::string svg = "stale";
        std::string reason;
        bool built = false;
        EXPECT_NO_THROW(built = BuildQRCodeSvg(content, svg, &reason));
        EXPECT_EQ(built, c.fits) << c.bytes;
        EXPECT_EQ(svg.empty(), !c.fits) << c.bytes;
        if (!c.fits) {
            EXPECT_NE(reason.find("too long"), std::string::npos) << reason;
        }
    }
    // A three-byte character in UTF-8: 1000 of them do not fit either.
    CQB_VemoQRCodeContent wide;
    wide.kind = 5;
    wide.plain_text.Set(std::wstring(1000, L'\x20AC').c_str());
    std::string svg;
    EXPECT_FALSE(BuildQRCodeSvg(wide, svg));
    EXPECT_TRUE(svg.empty());
}

TEST(QRCodeSvg, DebugLogHoldsThePayload) {
    tarnix::test::TempFolder folder;
    CQB_FilePath path;
    path.SetPath(folder.wat("debug.txt").c_str());
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(path));
    SetDebugLog(&log);
    CQB_VemoQRCodeContent content;
    content.kind = 7;
    content.telephone.Set(L"555\x20AC");
    std::string svg;
    EXPECT_TRUE(BuildQRCodeSvg(content, svg));
    SetDebugLog(nullptr);
    std::ifstream in(folder.at("debug.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    const std::vector<std::string> expected = {"C: tel:555\xE2\x82\xAC", "QR: tel:555\xE2\x82\xAC"};
    EXPECT_EQ(lines, expected);
}

// Each code rendered at 300 dpi (12.5 pixels per module) and read back by zbarimg.
TEST(QRCodeSvg, ScannerReadsBackEveryPayload) {
    CQB_VemoQRCodeContent content;
    qr_fill_contact(content.bizcard);
    qr_fill_contact(content.mecard);
    qr_fill_contact(content.vcard);
    content.url.Set(L"example.com");
    content.email.first.Set(L"ann@example.com");
    content.email.second.Set(L"Hello");
    content.location.first.Set(L"48.85");
    content.location.second.Set(L"2.35");
    content.plain_text.Set(L"HELLO");
    content.sms.first.Set(L"123");
    content.sms.second.Set(L"hi");
    content.telephone.Set(L"555");
    tarnix::test::TempFolder folder;
    for (std::int32_t kind = 0; kind <= 8; ++kind) {
        content.kind = kind;
        std::string svg;
        ASSERT_TRUE(BuildQRCodeSvg(content, svg)) << kind;
        const std::string name = folder.at("code" + std::to_string(kind));
        {
            std::ofstream out(name + ".svg", std::ios::binary);
            out << svg;
        }
        ASSERT_FALSE(qr_command_output("rsvg-convert -z 12.5 -b white -o " + name + ".png " + name +
                                       ".svg && echo ok")
                         .empty())
            << kind;
        std::string read = qr_command_output("zbarimg --raw -q " + name + ".png");
        ASSERT_FALSE(read.empty()) << kind;
        read.pop_back();  // zbarimg's own line end
        EXPECT_EQ(read, qr_payload_of(content, kind)) << kind;
    }
}

TEST(QRCodeBarcodeServices, MarksBuildOneCentimetreSquareThroughTheImporter) {
    tarnix::ui::GeneratorBarcodeServices& services = tarnix::ui::generator_barcode_services();
    CQB_WString text;
    text.Set(L"000042");
    std::string svg;
    ASSERT_TRUE(services.BuildQRCodeSvg(text, svg));
    EXPECT_NE(svg.find("viewBox=\"0 0 29 29\""), std::string::npos);
    std::unique_ptr<CQB_VemoObject> group = services.ImportSvg(svg);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->GetChild(0), nullptr);
    EXPECT_NE(group->GetChild(1), nullptr);
    EXPECT_EQ(services.ImportSvg(""), nullptr);

    tarnix::cutting::set_barcode_services(&services);
    CQB_VemoRegMarksBase layout(nullptr);
    std::unique_ptr<CQB_VemoObject> shape = layout.BuildBarcodeShape(42, 192, 48);
    tarnix::cutting::set_barcode_services(nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetKind(), static_cast<std::uint32_t>(kKindShape));
    EXPECT_TRUE(shape->children.empty());
    double x = 0, y = 0, w = 0, h = 0;
    shape->GetPosition(&x, &y);
    shape->GetSize(&w, &h);
    EXPECT_NEAR(x, 2.0, 1e-6);
    EXPECT_NEAR(y, 0.5, 1e-6);
    EXPECT_NEAR(w, 1 / 2.54, 1e-6);
    EXPECT_NEAR(h, 1 / 2.54, 1e-6);
}

// The one-centimetre shape the marks print, read back from the real importer's outline: the
// union of touching modules must keep every light module inside the symbol a hole.
TEST(QRCodeBarcodeServices, MarksShapeScansBackToTheSheetNumber) {
    ASSERT_TOOL("zbarimg", "zbar-tools");
    tarnix::ui::GeneratorBarcodeServices& services = tarnix::ui::generator_barcode_services();
    tarnix::cutting::set_barcode_services(&services);
    CQB_VemoRegMarksBase layout(nullptr);
    tarnix::test::TempFolder folder;
    struct Case {
        std::int32_t number;
        const char* text;
    };
    const Case cases[] = {{0, "000000"}, {1, "000001"}, {999999, "999999"}};
    for (const Case& c : cases) {
        std::unique_ptr<CQB_VemoObject> shape = layout.BuildBarcodeShape(c.number, 0, 0);
        ASSERT_NE(shape, nullptr) << c.number;
        EXPECT_EQ(tarnix::test::scan_qr_shape(*shape, folder.at(std::string(c.text) + ".png")),
                  c.text);
    }
    tarnix::cutting::set_barcode_services(nullptr);
}

}  // namespace
