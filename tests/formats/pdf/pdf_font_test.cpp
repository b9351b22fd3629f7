// ToUnicode CMaps, predefined UCS2 CMaps, /Differences and the decoding of shown text.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/pdf/pdf_cmap.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_text.h"
#include "tests/formats/pdf/pdf_test_objects.h"

namespace {

using tarnix::test::PdfObjectBuilder;

std::string cmap(const std::string& body) {
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           body + "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

TEST(PdfToUnicodeMap, SectionsTable) {
    struct Case {
        const char* what;
        std::string text;
        std::int32_t digits;
        std::vector<std::pair<std::uint32_t, std::int32_t>> mapped;
        std::vector<std::uint32_t> unmapped;
        std::size_t count;  // entries in all
    };
    const Case cases[] = {
        {"code space", cmap(""), 4, {}, {}, 0},
        {"code space written as one token",
         "begincodespacerange <00><FF> endcodespacerange", 2, {}, {}, 0},
        {"two ranges", cmap("2 beginbfrange\n<0020> <0022> <0041>\n<0030> <0031> <0061>\nendbfrange"),
         4, {{0x20, 'A'}, {0x21, 'B'}, {0x22, 'C'}, {0x30, 'a'}, {0x31, 'b'}}, {0x23, 0x32}, 5},
        {"range onto an array", cmap("1 beginbfrange\n<0041> <0043> [<0061> <0062>]\nendbfrange"),
         4, {{0x41, 'a'}, {0x42, 'b'}}, {0x43}, 2},
        {"array spread over tokens",
         cmap("1 beginbfrange\n<0041> <0043> [<0061>\n<0062> <0063>]\nendbfrange"), 4,
         {{0x41, 'a'}, {0x42, 'b'}, {0x43, 'c'}}, {}, 3},
        {"huge range", cmap("1 beginbfrange\n<0000> <FFFFFFFF> <0041>\nendbfrange"), 4,
         {{0, 0x41}, {0xFFFF, 0x41 + 0xFFFF}}, {0x10000}, 65536},
        {"high below low", cmap("1 beginbfrange\n<0043> <0041> <0061>\nendbfrange"), 4, {}, {}, 0},
        {"surrogate pair", cmap("1 beginbfchar\n<0001> <D83DDE00>\nendbfchar"), 4,
         {{1, 0x1F600}}, {}, 1},
        {"ligature keeps its first character",
         cmap("1 beginbfchar\n<0002> <00660069>\n<0004> <D83DDE00FE0F>\nendbfchar"), 4,
         {{2, 'f'}, {4, 0x1F600}}, {}, 2},
        {"bfchar", cmap("2 beginbfchar\n<0003> <0020>\n<0024> <00E9>\nendbfchar"), 4,
         {{3, ' '}, {0x24, 0xE9}}, {}, 2},
        {"surrogate range counts on", cmap("1 beginbfrange\n<0010> <0011> <D83DDE00>\nendbfrange"),
         4, {{0x10, 0x1F600}, {0x11, 0x1F601}}, {}, 2},
        {"code wider than 4 bytes", cmap("1 beginbfchar\n<000000000001> <0041>\nendbfchar"), 4,
         {}, {1}, 0},
        {"code space wider than 4 bytes",
         "begincodespacerange <0000000000> <FFFFFFFFFF> endcodespacerange", 0, {}, {}, 0},
        {"entries outside sections are ignored", "<0041> <0061> beginbfchar <0042> <0062>", 0,
         {{0x42, 'b'}}, {0x41}, 1},
        {"not hexadecimal", cmap("1 beginbfchar\n<00G1> <0041>\n<0005> <0045>\nendbfchar"), 4,
         {{5, 'E'}}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PdfToUnicodeMap map;
        EXPECT_TRUE(map.Parse(c.text));
        EXPECT_EQ(map.codeDigits, c.digits);
        for (const auto& [code, value] : c.mapped) {
            ASSERT_EQ(map.codes.count(code), 1u) << code;
            EXPECT_EQ(map.codes.at(code), value) << code;
        }
        for (const std::uint32_t code : c.unmapped) {
            EXPECT_EQ(map.codes.count(code), 0u) << code;
        }
        EXPECT_EQ(map.codes.size(), c.count);
    }
    EXPECT_FALSE(CQB_PdfToUnicodeMap().Parse(nullptr, 0));
}

TEST(PdfToUnicodeMap, OneMapHoldsAtMostItsCap) {
    std::string body = "20 beginbfrange\n";
    for (int i = 0; i < 20; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "<%04X0000> <%04XFFFF> <0041>\n", i, i);
        body += line;
    }
    body += "endbfrange\n1 beginbfchar\n<7FFF0000> <0042>\nendbfchar";
    CQB_PdfToUnicodeMap map;
    EXPECT_TRUE(map.Parse(cmap(body)));
    EXPECT_EQ(map.codes.size(), CQB_PdfToUnicodeMap::kMaxEntries);
    EXPECT_EQ(map.codes.count(0x7FFF0000u), 0u);
}

// Text states with fonts read from dictionaries.
class FontPage {
public:
    FontPage() {
        folder = std::filesystem::temp_directory_path() /
                 ("tarnix_cmaps_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Adobe-Japan1");
        std::ofstream(folder / "Adobe-Japan1" / "Adobe-Japan1-UCS2")
            << cmap("1 beginbfchar\n<0041> <3042>\nendbfchar");
    }
    ~FontPage() { std::filesystem::remove_all(folder); }

    std::unique_ptr<CQB_PdfFont> Font(const std::string& dictionary) {
        auto font = std::make_unique<CQB_PdfFont>(&context);
        EXPECT_TRUE(font->Load(pdf.Get(pdf.Add(dictionary)), pdf.Objects()));
        return font;
    }

    // Hex digits through DecodeHexText, then AppendTextRun, as Tj does.
    std::wstring Show(const std::string& dictionary, const std::string& digits) {
        CQB_PdfTextState text(&context);
        if (!dictionary.empty()) {
            text.font = Font(dictionary);
        }
        text.AppendTextRun(text.DecodeHexText(digits));
        return text.runs.back();
    }

    std::filesystem::path folder;
    PdfObjectBuilder pdf;
    CQB_PdfImportContext context;
};

TEST(PdfFont, TextDecodingTable) {
    FontPage page;
    page.context.predefinedCMapFolders = {page.folder.string()};
    const std::string to_unicode = page.pdf.AddStream(
        "<< >>", cmap("2 beginbfchar\n<0041> <0061>\n<0042> <D83DDE00>\nendbfchar"));
    const std::string japan = page.pdf.Add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mincho /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (Japan1) /Supplement 6 >> >>");
    const std::string other = page.pdf.Add(
        "<< /Type /Font /Subtype /CIDFontType2 /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> >>");
    auto differences = [&](const std::string& list) {
        return "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Helv /Encoding << /Type "
               "/Encoding /Differences " + list + " >> >>";
    };
    struct Case {
        const char* what;
        std::string font;
        std::string digits;
        std::wstring expected;
    };
    const Case cases[] = {
        {"no font, two digits a code", "", "414200", L"AB"},
        {"odd digits, no map", "", "41424", L"AB"},
        {"not hexadecimal", "", "41ZZ42", L"AB"},
        {"ToUnicode, 4 digits a code",
         "<< /Type /Font /Subtype /Type0 /ToUnicode " + to_unicode + " >>", "00410042",
         std::wstring{L'a', static_cast<wchar_t>(0x1F600)}},
        {"ToUnicode, an unmapped code as itself",
         "<< /Type /Font /Subtype /Type0 /ToUnicode " + to_unicode + " >>", "0043000000",
         L"C"},
        {"predefined map replaces ToUnicode",
         "<< /Type /Font /Subtype /Type0 /ToUnicode " + to_unicode + " /DescendantFonts [" +
             japan + "] >>",
         "00410042", std::wstring{static_cast<wchar_t>(0x3042), L'B'}},
        {"other ordering keeps ToUnicode",
         "<< /Type /Font /Subtype /Type0 /ToUnicode " + to_unicode + " /DescendantFonts [" +
             other + "] >>",
         "0041", L"a"},
        {"differences", differences("[65 /A /B]"), "414243", L"ABC"},
        {"uni name", differences("[65 /uni00E9]"), "41", L"\u00E9"},
        {"space keeps its name", differences("[32 /space]"), "2041", L"spaceA"},
        {"a number restarts the code", differences("[65 /A 70 /F]"), "414246", L"ABF"},
        {"restart onto other names", differences("[65 /x 70 /y /z]"), "41464742", L"xyzB"},
        {"case parentheses", differences("[40 /parenleft.case /parenright.case]"), "2829",
         L"()"},
        {"underscores removed", differences("[65 /a_b]"), "41", L"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page.Show(c.font, c.digits), c.expected);
    }
}

TEST(PdfFont, PredefinedMapsByCollection) {
    FontPage page;
    auto type0 = [&](const char* registry, const char* ordering) {
        const std::string descendant = page.pdf.Add(
            std::string("<< /Type /Font /Subtype /CIDFontType0 /CIDSystemInfo << /Registry (") +
            registry + ") /Ordering (" + ordering + ") /Supplement 2 >> >>");
        return page.Font("<< /Type /Font /Subtype /Type0 /BaseFont /XYZABC+Mincho-W3 "
                         "/DescendantFonts [" + descendant + "] >>");
    };
    page.context.predefinedCMapFolders = {page.folder.string()};
    auto found = type0("Adobe", "Japan1");
    EXPECT_EQ(found->kind, CQB_PdfFont::kKindType0);
    EXPECT_EQ(found->baseName, "Mincho-W3");
    EXPECT_EQ(found->baseFont, "XYZABC+Mincho-W3");
    EXPECT_EQ(found->ordering, "Japan1");
    EXPECT_EQ(found->registry, "Adobe");
    EXPECT_EQ(found->supplement, 2);
    ASSERT_NE(found->toUnicode, nullptr);
    EXPECT_EQ(found->CodeDigits(), 4);
    // A clone owns its own map.
    auto copy = found->Clone();
    found.reset();
    EXPECT_EQ(copy->toUnicode->codes.at(0x41), 0x3042);

    // Without the file the font decodes without a map.
    // A map once read is kept for the context; another search starts afresh.
    page.context.predefinedCMapFolders = {(page.folder / "missing").string()};
    EXPECT_EQ(type0("Adobe", "Japan1")->CodeDigits(), 4);
    page.context.predefinedCMaps.clear();
    auto missing = type0("Adobe", "Japan1");
    EXPECT_EQ(missing->CodeDigits(), 0);
    CQB_PdfTextState text(&page.context);
    text.font = std::move(missing);
    EXPECT_EQ(text.DecodeHexText("0041"), L"A");

    EXPECT_EQ(type0("adobe", "Japan1")->toUnicode, nullptr);
    EXPECT_EQ(type0("Adobe", "Japan2")->toUnicode, nullptr);
}

TEST(PdfFont, SimpleFontEntries) {
    FontPage page;
    const std::string widths = page.pdf.Add("[500 600 /x 700]");
    auto font = page.Font("<< /Type /Font /Subtype /TrueType /Name /F1 /BaseFont /Arial "
                          "/FirstChar 32 /LastChar 35 /Widths " + widths +
                          " /Encoding /WinAnsiEncoding >>");
    EXPECT_EQ(font->isFont, 1);
    EXPECT_EQ(font->kind, CQB_PdfFont::kKindTrueType);
    EXPECT_EQ(font->resourceName, "F1");
    EXPECT_EQ(font->firstChar, 32);
    EXPECT_EQ(font->lastChar, 35);
    EXPECT_EQ(font->widths, (std::vector<double>{500, 600, 700}));
    EXPECT_EQ(font->encodingName, "WinAnsiEncoding");
    EXPECT_EQ(page.Font("<< /Type /Font /Subtype /Type3 >>")->kind, CQB_PdfFont::kKindType3);
    EXPECT_EQ(page.Font("<< /Subtype /Other >>")->isFont, 0);
}

// A stream stored as given, with `filter` as its /Filter when not empty.
std::string raw_stream(PdfObjectBuilder& pdf, const std::string& dictionary,
                       const std::string& bytes, const char* filter) {
    const std::string ref = pdf.Add(dictionary);
    PoDoFo::PdfObject* object = pdf.Get(ref);
    object->GetStream()->Set(bytes.data(), static_cast<PoDoFo::pdf_long>(bytes.size()),
                             PoDoFo::TVecFilters());
    object->GetDictionary().RemoveKey(PoDoFo::PdfName("Filter"));
    if (*filter != '\0') {
        object->GetDictionary().AddKey(PoDoFo::PdfName("Filter"), PoDoFo::PdfName(filter));
    }
    return ref;
}

TEST(PdfFontDescriptor, EntriesAndEmbeddedPrograms) {
    PdfObjectBuilder pdf;
    // AddStream compresses with FlateDecode.
    const std::string program = "\x00\x01\x00\x00 glyphs";
    const std::string truetype = pdf.AddStream("<< /Length1 12 >>", program);
    const std::string cff = pdf.AddStream("<< /Subtype /CIDFontType0C >>", "CFF bytes");
    const std::string opentype = pdf.AddStream("<< /Subtype /OpenType >>", "OTTO");
    const std::string type1c = pdf.AddStream("<< /Subtype /Type1C >>", "1C");
    const std::string cid_set = pdf.AddStream("<< >>", "\xFF\x80");
    const std::string plain = raw_stream(pdf, "<< >>", "not compressed", "");
    const std::string ascii = raw_stream(pdf, "<< >>", "41 42>", "ASCIIHexDecode");
    const std::string broken = raw_stream(pdf, "<< >>", "no deflate data", "FlateDecode");
    const std::string big_set =
        pdf.AddStream("<< >>", std::string(CQB_PdfFontDescriptor::kMaxCidSet + 1, '\xFF'));
    const std::string box = pdf.Add("[-10 -20 1000 900]");

    struct Case {
        const char* what;
        std::string entries;
        bool loads;
        std::string program;  // "-" when none is kept
        std::int32_t kind;
        std::string cidSet;  // "-" when none is kept
    };
    const Case cases[] = {
        {"no font program", "", true, "-", 0, "-"},
        {"FontFile2", "/FontFile2 " + truetype, true, program, 0, "-"},
        {"FontFile3 CIDFontType0C", "/FontFile3 " + cff, true, "CFF bytes", 2, "-"},
        {"FontFile3 OpenType", "/FontFile3 " + opentype, true, "OTTO", 3, "-"},
        {"FontFile3 Type1C", "/FontFile3 " + type1c, true, "1C", 1, "-"},
        {"FontFile is not read", "/FontFile " + truetype, true, "-", 0, "-"},
        {"a direct stream value is no reference", "/FontFile2 << /Length 0 >>", true, "-", 0, "-"},
        {"a reference to no stream", "/FontFile2 " + box, true, "-", 0, "-"},
        {"without a filter not kept", "/FontFile2 " + plain, true, "-", 0, "-"},
        {"another filter not kept", "/FontFile2 " + ascii, true, "-", 0, "-"},
        {"broken deflate data fails", "/FontFile2 " + broken, false, "-", 0, "-"},
        {"CIDSet", "/CIDSet " + cid_set, true, "-", 0, "\xFF\x80"},
        {"a CIDSet past 65,536 CIDs fails", "/CIDSet " + big_set + " /FontFile2 " + truetype, false,
         program, 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PdfFontDescriptor descriptor;
        EXPECT_EQ(descriptor.Load(pdf.Get(pdf.Add("<< /Type /FontDescriptor /FontName "
                                                  "/ABCDEF+Minion " + c.entries + " >>")),
                                  pdf.Objects()),
                  c.loads);
        EXPECT_EQ(descriptor.fontName, "Minion");
        const auto text = [](const auto& bytes) {
            return bytes == nullptr ? std::string("-") : std::string(bytes->begin(), bytes->end());
        };
        EXPECT_EQ(text(descriptor.fontProgram), c.program);
        EXPECT_EQ(descriptor.fontFileKind, c.kind);
        EXPECT_EQ(text(descriptor.cidSet), c.cidSet);
    }

    CQB_PdfFontDescriptor full;
    ASSERT_TRUE(full.Load(
        pdf.Get(pdf.Add("<< /Type /FontDescriptor /FontName /XYZABC+Minion-It /FontFamily "
                        "(Min\\351on) /FontStretch /Condensed /FontWeight 700 /Flags 4294967295 "
                        "/FontBBox " + box + " /ItalicAngle -12.5 /Ascent 700 /Descent -200 "
                        "/Leading 20 /CapHeight 650 /XHeight 450 /StemV 80 /StemH 40 >>")),
        pdf.Objects()));
    EXPECT_EQ(full.fullFontName, "XYZABC+Minion-It");
    EXPECT_EQ(full.fontName, "Minion-It");
    EXPECT_EQ(full.fontFamily, "Min\u00e9on");
    EXPECT_EQ(full.fontStretch, "Condensed");
    EXPECT_EQ(full.fontWeight, 700);
    EXPECT_EQ(full.flags, -1);
    EXPECT_EQ(full.fontBBox, (std::array<double, 4>{-10, -20, 1000, 900}));
    EXPECT_EQ(full.metrics, (std::array<double, 8>{-12.5, 700, -200, 20, 650, 450, 80, 40}));

    CQB_PdfFontDescriptor odd;
    EXPECT_TRUE(odd.Load(pdf.Get(pdf.Add("<< /FontName (Str) /FontBBox [1 2 3] /Flags 1099511627776 "
                                         "/Ascent /Tall >>")),
                         pdf.Objects()));
    EXPECT_EQ(odd.fontName, "");
    EXPECT_EQ(odd.fontBBox, (std::array<double, 4>{}));
    EXPECT_EQ(odd.flags, -1);
    EXPECT_EQ(odd.metrics[CQB_PdfFontDescriptor::kAscent], 0);
    EXPECT_FALSE(CQB_PdfFontDescriptor().Load(pdf.Get(box), pdf.Objects()));
    EXPECT_FALSE(CQB_PdfFontDescriptor().Load(nullptr, pdf.Objects()));
}

TEST(PdfFontDescriptor, FontsReadTheirDescriptor) {
    FontPage page;
    PdfObjectBuilder& pdf = page.pdf;
    const std::string program = pdf.AddStream("<< >>", "program");
    const std::string descriptor =
        pdf.Add("<< /Type /FontDescriptor /FontName /ABCDEF+Serif /FontFile2 " + program + " >>");
    const std::string cid_descriptor =
        pdf.Add("<< /Type /FontDescriptor /FontName /CidSerif /Flags 4 >>");
    const std::string descendant = pdf.Add(
        "<< /Type /Font /Subtype /CIDFontType2 /FontDescriptor " + cid_descriptor + " >>");
    struct Case {
        const char* what;
        std::string font;
        std::string fontName;  // "-" when there is no descriptor
    };
    const Case cases[] = {
        {"Type1", "<< /Type /Font /Subtype /Type1 /FontDescriptor " + descriptor + " >>", "Serif"},
        {"TrueType", "<< /Type /Font /Subtype /TrueType /FontDescriptor " + descriptor + " >>",
         "Serif"},
        {"Type0 from its descendant",
         "<< /Type /Font /Subtype /Type0 /DescendantFonts [" + descendant + "] >>", "CidSerif"},
        {"TrueType without one", "<< /Type /Font /Subtype /TrueType >>", "-"},
        {"a direct dictionary is not read",
         "<< /Type /Font /Subtype /Type1 /FontDescriptor << /FontName /Serif >> >>", "-"},
        {"Type3 is not read", "<< /Type /Font /Subtype /Type3 /FontDescriptor " + descriptor + " >>",
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto font = page.Font(c.font);
        EXPECT_EQ(font->descriptor == nullptr ? "-" : font->descriptor->fontName, c.fontName);
    }

    // A font selected again shares the program decoded the first time; a clone keeps it after
    // its font has gone.
    auto first = page.Font("<< /Type /Font /Subtype /Type1 /FontDescriptor " + descriptor + " >>");
    auto again = page.Font("<< /Type /Font /Subtype /TrueType /FontDescriptor " + descriptor + " >>");
    ASSERT_NE(first->descriptor->fontProgram, nullptr);
    EXPECT_EQ(first->descriptor->fontProgram, again->descriptor->fontProgram);
    EXPECT_EQ(page.context.fontDescriptors.size(), 2u);
    EXPECT_EQ(page.context.fontDescriptorBytes, 7u);
    auto copy = first->Clone();
    first.reset();
    EXPECT_EQ(copy->descriptor->fontName, "Serif");
    EXPECT_EQ(std::string(copy->descriptor->fontProgram->begin(), copy->descriptor->fontProgram->end()),
              "program");
}

TEST(PdfFontDescriptor, APageKeepsAtMostItsBudgetOfFontBytes) {
    FontPage page;
    page.context.fontDescriptorBudget = 3000;
    const std::size_t size = 1000;
    const std::string zeros(size, '\0');
    std::vector<std::unique_ptr<CQB_PdfFont>> fonts;
    for (int i = 0; i < 4; ++i) {
        const std::string program = page.pdf.AddStream("<< >>", zeros);
        const std::string descriptor =
            page.pdf.Add("<< /FontName /F /FontFile2 " + program + " >>");
        fonts.push_back(
            page.Font("<< /Type /Font /Subtype /Type1 /FontDescriptor " + descriptor + " >>"));
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts[i]->descriptor->fontProgram != nullptr, i < 3);
    }
    EXPECT_EQ(page.context.fontDescriptorBytes, 3 * size);
}

// poppler-data (deps/apt/pdf.txt) ships the predefined map and an independent table from CID
// to Unicode; where both define a CID they must agree.
TEST(PdfFontReference, PredefinedJapan1MapAgreesWithPopplerCidTable) {
    const std::string folder = "/usr/share/poppler/";
    std::ifstream map_file(folder + "cMap/Adobe-Japan1/Adobe-Japan1-UCS2", std::ios::binary);
    std::ifstream table(folder + "cidToUnicode/Adobe-Japan1");
    ASSERT_TRUE(map_file && table) << "poppler-data is not installed";
    const std::string text((std::istreambuf_iterator<char>(map_file)),
                           std::istreambuf_iterator<char>());
    CQB_PdfToUnicodeMap map;
    ASSERT_TRUE(map.Parse(text));
    EXPECT_EQ(map.codeDigits, 4);
    std::size_t compared = 0;
    std::size_t differing = 0;
    std::string line;
    for (std::uint32_t cid = 0; std::getline(table, line); ++cid) {
        const std::int32_t value = static_cast<std::int32_t>(std::stoul(line, nullptr, 16));
        const auto found = map.codes.find(cid);
        if (value == 0 || found == map.codes.end()) {
            continue;
        }
        ++compared;
        if (found->second != value) {
            ++differing;
        }
    }
    // The two files themselves differ for 120 CIDs (CID 1: U+0020 in the CMap, U+00A0 in the
    // table; vertical forms; compatibility ideographs). The counts are those of an independent
    // reading of poppler-data 0.4.12's files.
    EXPECT_LT(differing * 100, compared);
    // 23,060 entries less the 18 whose destination is more than four UTF-16 units ("10/11",
    // katakana words), which are not kept.
    EXPECT_EQ(map.codes.size(), 23042u);
    EXPECT_EQ(compared, 16876u);
    EXPECT_EQ(differing, 120u);
    // A base letter with its variation selector maps to the letter.
    EXPECT_EQ(map.codes.at(1133), 0x9022);
}

}  // namespace
