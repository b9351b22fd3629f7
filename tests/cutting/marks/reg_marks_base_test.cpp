// The registration-mark layout: setters and their ranges, the stored forms (settings store,
// short attributes, the model file's "regmarks" element), the barcode and the fit test.
#include "cutting/marks/reg_marks_base.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter_document_queries.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "tests/cutting/marks/marks_support.h"
#include "tests/support/temp_folder.h"

namespace {

using Base = CQB_VemoRegMarksBase;

std::string attributes_of(const Base& layout) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    layout.WriteXmlAttributes(w);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

TEST(RegMarksBase, FreshLayoutHoldsItsDefaults) {
    Base layout(nullptr);
    EXPECT_EQ(layout.GetLayoutKind(), 1);
    EXPECT_DOUBLE_EQ(layout.GetThickness(), 0.25);
    EXPECT_DOUBLE_EQ(layout.GetSize(), 20.0);
    EXPECT_DOUBLE_EQ(layout.GetOffset(), 0.25);
    EXPECT_DOUBLE_EQ(layout.GetSegmentStepX(), 500.0);
    EXPECT_DOUBLE_EQ(layout.GetSegmentStepY(), 500.0);
    EXPECT_EQ(layout.GetSensitivity(), 19);
    EXPECT_EQ(layout.GetOffsetType(), 0);
    EXPECT_FALSE(layout.IsShown());
    EXPECT_TRUE(layout.GetBarcodeTextChanged());
    EXPECT_DOUBLE_EQ(layout.GetTuningValue3(), 0.625);
    CQB_VemoDocument document;
    CQB_VemoPage page(&document);
    EXPECT_FALSE(layout.BuildMarks(document, page));
}

TEST(RegMarksBase, RangedSettersRefuseOutsideValues) {
    struct Case {
        bool (Base::*set)(double);
        double (Base::*get)() const;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {&Base::SetSize, &Base::GetSize, 2.0, true},
        {&Base::SetSize, &Base::GetSize, 100.0, true},
        {&Base::SetSize, &Base::GetSize, 1.99, false},
        {&Base::SetSize, &Base::GetSize, 100.01, false},
        {&Base::SetThickness, &Base::GetThickness, 0.1, true},
        {&Base::SetThickness, &Base::GetThickness, 5.0, true},
        {&Base::SetThickness, &Base::GetThickness, 0.09, false},
        {&Base::SetOffset, &Base::GetOffset, 0.01, true},
        {&Base::SetOffset, &Base::GetOffset, 10.0, true},
        {&Base::SetOffset, &Base::GetOffset, 10.5, false},
        {&Base::SetOffset, &Base::GetOffset, 0.0, false},
        {&Base::SetSegmentStepX, &Base::GetSegmentStepX, 0.0, true},
        {&Base::SetSegmentStepX, &Base::GetSegmentStepX, -1.0, false},
        {&Base::SetSegmentStepY, &Base::GetSegmentStepY, 12.5, true},
        {&Base::SetSegmentStepY, &Base::GetSegmentStepY, -0.5, false},
    };
    for (const Case& c : cases) {
        Base layout(nullptr);
        const double before = (layout.*c.get)();
        EXPECT_EQ((layout.*c.set)(c.value), c.accepted) << c.value;
        EXPECT_DOUBLE_EQ((layout.*c.get)(), c.accepted ? c.value : before) << c.value;
    }
}

TEST(RegMarksBase, SensitivityAndTuningKeepTheirRanges) {
    Base layout(nullptr);
    layout.SetSensitivity(25);
    EXPECT_EQ(layout.GetSensitivity(), 19);
    layout.SetSensitivity(-24);
    EXPECT_EQ(layout.GetSensitivity(), -24);
    layout.SetSensitivity(-25);
    EXPECT_EQ(layout.GetSensitivity(), -24);
    EXPECT_TRUE(layout.SetTuningValue1(0.3));
    EXPECT_TRUE(layout.SetTuningValue4(4.0));
    EXPECT_FALSE(layout.SetTuningValue2(4.01));
    EXPECT_DOUBLE_EQ(layout.GetTuningValue1(), 0.3);
    EXPECT_DOUBLE_EQ(layout.GetTuningValue2(), 0.625);
    EXPECT_DOUBLE_EQ(layout.GetTuningValue4(), 4.0);
}

TEST(RegMarksBase, BarcodeTextChangedOnlyByADifferentText) {
    Base layout(nullptr);
    CQB_WString text;
    text.Set(L"Job 7");
    EXPECT_TRUE(layout.SetBarcodeText(text));
    layout.SetBarcodeTextChanged(false);
    EXPECT_TRUE(layout.SetBarcodeText(text));
    EXPECT_FALSE(layout.GetBarcodeTextChanged());
    text.Set(L"Job 8");
    EXPECT_TRUE(layout.SetBarcodeText(text));
    EXPECT_TRUE(layout.GetBarcodeTextChanged());
    EXPECT_STREQ(layout.GetBarcodeText().c_str(), L"Job 8");
}

class BarcodeTest : public ::testing::Test {
protected:
    void SetUp() override { tarnix::cutting::set_barcode_services(&services_); }
    void TearDown() override { tarnix::cutting::set_barcode_services(nullptr); }

    tarnix::test::QrBarcodeServices services_;
};

TEST_F(BarcodeTest, BarcodeIsOneCentimetreShapeAtTheGivenPoint) {
    Base layout(nullptr);
    std::unique_ptr<CQB_VemoObject> shape = layout.BuildBarcodeShape(42, 192, 48);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(services_.texts.size(), 1u);
    EXPECT_EQ(services_.texts[0], "000042");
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

TEST_F(BarcodeTest, DebugLogTellsEachStage) {
    tarnix::test::TempFolder folder;
    CQB_FilePath path;
    path.SetPath(folder.wat("debug.txt").c_str());
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(path));
    SetDebugLog(&log);
    Base layout(nullptr);
    EXPECT_NE(layout.BuildBarcodeShape(42, 0, 0), nullptr);
    SetDebugLog(nullptr);
    std::ifstream in(folder.at("debug.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "000042");
    EXPECT_EQ(lines[1], "<svg>000042</svg>");
    const char* const tags[] = {"I ", "I ", "B ", "Q "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i + 2)].rfind(tags[i], 0), 0u) << lines[i + 2];
    }
    // The joined symbol still has the modules' size: 21 modules of 4 units for "000042".
    EXPECT_NE(lines[5].find(" 0.000000,0.000000 84.000000,84.000000"), std::string::npos)
        << lines[5];
}

TEST_F(BarcodeTest, NumbersAreSixDigits) {
    Base layout(nullptr);
    EXPECT_NE(layout.BuildBarcodeShape(1234567, 0, 0), nullptr);
    EXPECT_NE(layout.BuildBarcodeShape(0, 0, 0), nullptr);
    ASSERT_EQ(services_.texts.size(), 2u);
    EXPECT_EQ(services_.texts[0], "1234567");
    EXPECT_EQ(services_.texts[1], "000000");
}

TEST_F(BarcodeTest, FailedSymbolOrImportGivesNoShape) {
    Base layout(nullptr);
    services_.fail_build = true;
    EXPECT_EQ(layout.BuildBarcodeShape(42, 0, 0), nullptr);
    services_.fail_build = false;
    services_.fail_import = true;
    EXPECT_EQ(layout.BuildBarcodeShape(42, 0, 0), nullptr);
    tarnix::cutting::set_barcode_services(nullptr);
    EXPECT_EQ(layout.BuildBarcodeShape(42, 0, 0), nullptr);
}

TEST(RegMarksBase, SettingsStoreRoundTripAndUncheckedRead) {
    tarnix::test::MemoryStore store;
    Base written(nullptr);
    written.SetOffset(0.5);
    written.SetSize(30);
    written.SetThickness(1.5);
    written.SetUseSegmentsX(true);
    written.SetSegmentStepX(120);
    written.SetSegmentStepY(80);
    written.SetSensitivity(-3);
    written.SetOffsetType(2);
    EXPECT_TRUE(written.WriteSettings(L"cut", store));
    EXPECT_EQ(store.values.size(), 8u);
    EXPECT_DOUBLE_EQ(store.values.at(L"cut_offset"), 0.5);
    EXPECT_DOUBLE_EQ(store.values.at(L"cut_seg_marks"), 1);
    EXPECT_DOUBLE_EQ(store.values.at(L"cut_offset_type"), 2);

    Base read(nullptr);
    EXPECT_TRUE(read.ReadSettings(L"cut", store));
    EXPECT_DOUBLE_EQ(read.GetOffset(), 0.5);
    EXPECT_DOUBLE_EQ(read.GetSize(), 30);
    EXPECT_DOUBLE_EQ(read.GetThickness(), 1.5);
    EXPECT_TRUE(read.GetUseSegmentsX());
    EXPECT_DOUBLE_EQ(read.GetSegmentStepX(), 120);
    EXPECT_DOUBLE_EQ(read.GetSegmentStepY(), 80);
    EXPECT_EQ(read.GetSensitivity(), -3);
    EXPECT_EQ(read.GetOffsetType(), 2);

    // The store path takes values as they are, outside the setters' ranges.
    store.values[L"cut_offset"] = 50.0;
    EXPECT_TRUE(read.ReadSettings(L"cut", store));
    EXPECT_DOUBLE_EQ(read.GetOffset(), 50.0);
    // Missing values leave the fields alone.
    Base untouched(nullptr);
    EXPECT_TRUE(untouched.ReadSettings(L"other", store));
    EXPECT_DOUBLE_EQ(untouched.GetOffset(), 0.25);
}

TEST(RegMarksBase, ShortAttributesOfAFreshLayout) {
    Base layout(nullptr);
    const std::string text = attributes_of(layout);
    EXPECT_EQ(text,
              "ty=\"o\" mg=\"0.25\" sz=\"20\" th=\"0.25\" usx=\"0\" sx=\"500\" usy=\"0\" "
              "sy=\"500\" scc=\"0\" sen=\"19\" ubc=\"0\" bc=\"0");
    EXPECT_EQ(text.rfind("ty=\"o\" mg=\"0.25\"", 0), 0u);
}

TEST(RegMarksBase, ShortAttributesFollowTheFields) {
    Base layout(nullptr);
    layout.SetOffsetType(2);
    layout.SetUseBarcode(true);
    layout.SetBarcodeNumber(1234);
    layout.SetUseSegmentsY(true);
    layout.SetSegmentSections(true);
    const std::string text = attributes_of(layout);
    EXPECT_EQ(text.rfind("ty=\"g\"", 0), 0u);
    EXPECT_NE(text.find(" usy=\"1\""), std::string::npos);
    EXPECT_NE(text.find(" scc=\"1\""), std::string::npos);
    EXPECT_NE(text.find(" ubc=\"1\" bc=\"1234"), std::string::npos);
    EXPECT_NE(text.back(), '"');
    layout.SetOffsetType(7);
    EXPECT_EQ(attributes_of(layout).rfind("ty=\"\" mg=", 0), 0u);
}

TEST(RegMarksBase, LayoutKindWords) {
    const char* const expected[16] = {"2",     "3t", "3b", "4", "1tl", "1tr",  "1bl",  "1br",
                                      "paper", "",   "",   "",  "",    "3tbr", "3bbr", "4c"};
    for (int kind = 0; kind < 16; ++kind) {
        const char* word = tarnix::cutting::regmark_kind_word(kind);
        EXPECT_STREQ(word != nullptr ? word : "", expected[kind]) << kind;
        std::int32_t back = -1;
        if (expected[kind][0] != '\0') {
            EXPECT_TRUE(tarnix::cutting::regmark_kind_from_word(expected[kind], back));
            EXPECT_EQ(back, kind);
        }
    }
    std::int32_t kind = -1;
    EXPECT_TRUE(tarnix::cutting::regmark_kind_from_word("3ta", kind));
    EXPECT_EQ(kind, 11);
    kind = 5;
    EXPECT_FALSE(tarnix::cutting::regmark_kind_from_word("", kind));
    EXPECT_FALSE(tarnix::cutting::regmark_kind_from_word("3T", kind));
    EXPECT_FALSE(tarnix::cutting::regmark_kind_from_word("16", kind));
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(tarnix::cutting::regmark_kind_word(-1), nullptr);
    EXPECT_EQ(tarnix::cutting::regmark_kind_word(16), nullptr);
}

TEST(RegMarksBase, OffsetTypeLetters) {
    EXPECT_STREQ(tarnix::cutting::regmark_offset_type_letter(2, false), "m");
    EXPECT_STREQ(tarnix::cutting::regmark_offset_type_letter(2, true), "g");
    EXPECT_STREQ(tarnix::cutting::regmark_offset_type_letter(1, true), "p");
    EXPECT_EQ(tarnix::cutting::regmark_offset_type_letter(3, false), nullptr);
    std::int32_t type = -1;
    EXPECT_TRUE(tarnix::cutting::regmark_offset_type_from_letter("m", type));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(tarnix::cutting::regmark_offset_type_from_letter("g", type));
    EXPECT_EQ(type, 2);
}

TEST(RegMarksBase, ClearMarksKeepsTheBarcodePlacesOnRequest) {
    Base layout(nullptr);
    for (int place = 1; place <= 8; ++place) {
        layout.SetAttached(place, tarnix::operations::new_shape());
    }
    layout.ClearMarks(1);
    for (int place = 1; place <= 8; ++place) {
        const bool kept = place == 1 || place == 2 || place == 5 || place == 6;
        EXPECT_EQ(layout.GetAttached(place) != nullptr, kept) << place;
    }
    layout.ClearMarks(0);
    for (int place = 1; place <= 8; ++place) {
        EXPECT_EQ(layout.GetAttached(place), nullptr) << place;
    }
    EXPECT_EQ(layout.GetAttached(0), nullptr);
    EXPECT_EQ(layout.GetAttached(9), nullptr);
}

// The model file's "regmarks" element, through a model that holds a plain layout.
std::string written_model(CQB_VemoCutterSettings& s) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    w.WriteRaw("<cutter_prefs>");
    EXPECT_TRUE(s.WriteModelXml(w));
    w.WriteRaw("</cutter_prefs>");
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

void read_model(CQB_VemoCutterSettings& s, const std::string& document) {
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.LoadMemory(document.data(), document.size())) << document;
    for (xmlNode* n = reader.GetRootElement()->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            EXPECT_TRUE(s.ReadModelXml(CQB_XmlNode(n)));
            return;
        }
    }
    ADD_FAILURE() << "no model element";
}

std::string regmarks_doc(const std::string& attributes) {
    return "<cutter_prefs><model n=\"Marked\"><settings><regmarks " + attributes +
           " /></settings></model></cutter_prefs>";
}

void expect_same_layout(const Base& a, const Base& b) {
    EXPECT_EQ(a.GetLayoutKind(), b.GetLayoutKind());
    EXPECT_EQ(a.GetOffsetType(), b.GetOffsetType());
    EXPECT_DOUBLE_EQ(a.GetThickness(), b.GetThickness());
    EXPECT_DOUBLE_EQ(a.GetSize(), b.GetSize());
    EXPECT_DOUBLE_EQ(a.GetOffset(), b.GetOffset());
    EXPECT_EQ(a.GetSensitivity(), b.GetSensitivity());
    EXPECT_EQ(a.GetUseSegmentsX(), b.GetUseSegmentsX());
    EXPECT_EQ(a.GetUseSegmentsY(), b.GetUseSegmentsY());
    EXPECT_DOUBLE_EQ(a.GetSegmentStepX(), b.GetSegmentStepX());
    EXPECT_DOUBLE_EQ(a.GetSegmentStepY(), b.GetSegmentStepY());
    EXPECT_EQ(a.GetSegmentSections(), b.GetSegmentSections());
    EXPECT_EQ(a.GetUseBarcode(), b.GetUseBarcode());
    EXPECT_EQ(a.GetBarcodeNumber(), b.GetBarcodeNumber());
    EXPECT_STREQ(a.GetBarcodeText().c_str(), b.GetBarcodeText().c_str());
}

TEST(RegMarksElement, WrittenMarksReadBackIntoAFreshRecord) {
    tarnix::test::MarksCutter written;
    Base& marks = written.model.marks;
    marks.SetLayoutKind(13);
    marks.SetOffsetType(2);
    marks.SetThickness(0.7);
    marks.SetSize(15);
    marks.SetOffset(0.5);
    marks.SetSensitivity(-7);
    marks.SetUseSegmentsX(true);
    marks.SetSegmentStepY(250);
    marks.SetSegmentSections(true);
    marks.SetUseBarcode(true);
    marks.SetBarcodeNumber(4711);
    CQB_WString text;
    text.Set(L"A \"quoted\" & <text>");
    marks.SetBarcodeText(text);
    const std::string file = written_model(written.model);
    EXPECT_NE(file.find("<regmarks t=\"3tbr\" ot=\"m\" thick=\"0.7\" size=\"15\" margin=\"0.5\" "
                        "sens=\"-7\" bsegx=\"true\" bsegy=\"false\" segx=\"500\" segy=\"250\" "
                        "segsec=\"true\" bcode=\"true\" bcoden=\"4711\" bcodes=\""),
              std::string::npos)
        << file;

    tarnix::test::MarksCutter fresh;
    read_model(fresh.model, file);
    expect_same_layout(fresh.model.marks, marks);
}

TEST(RegMarksElement, KindAndOffsetTypeOnlyFromTheirWords) {
    struct Case {
        const char* attributes;
        std::int32_t kind;
        std::int32_t offset_type;
    };
    const Case cases[] = {
        {"t=\"3ta\" ot=\"p\"", 11, 1}, {"t=\"4c\" ot=\"m\"", 15, 2},  {"t=\"13\" ot=\"2\"", 1, 0},
        {"t=\"\" ot=\"g\"", 1, 0},     {"t=\"3TBR\" ot=\"O\"", 1, 0},
    };
    for (const Case& c : cases) {
        tarnix::test::MarksCutter cutter;
        read_model(cutter.model, regmarks_doc(c.attributes));
        EXPECT_EQ(cutter.model.marks.GetLayoutKind(), c.kind) << c.attributes;
        EXPECT_EQ(cutter.model.marks.GetOffsetType(), c.offset_type) << c.attributes;
    }
}

TEST(RegMarksElement, OutOfRangeValuesChangeNothing) {
    tarnix::test::MarksCutter cutter;
    const Base fresh(nullptr);
    read_model(cutter.model,
               regmarks_doc("thick=\"9\" size=\"1.5\" margin=\"11\" sens=\"30\" segx=\"-4\" "
                            "segy=\"abc\" t=\"x\" ot=\"q\""));
    const Base& marks = cutter.model.marks;
    EXPECT_DOUBLE_EQ(marks.GetThickness(), 0.25);
    EXPECT_DOUBLE_EQ(marks.GetSize(), 20.0);
    EXPECT_DOUBLE_EQ(marks.GetOffset(), 0.25);
    EXPECT_EQ(marks.GetSensitivity(), 19);
    EXPECT_DOUBLE_EQ(marks.GetSegmentStepX(), fresh.GetSegmentStepX());
    // A number that does not parse reads as 0, which the step setter accepts.
    EXPECT_DOUBLE_EQ(marks.GetSegmentStepY(), 0.0);
    EXPECT_EQ(marks.GetLayoutKind(), 1);
}

TEST(RegMarksElement, DocumentQueriesSetTheChangedMark) {
    tarnix::test::MarksCutter cutter;
    Base& marks = cutter.model.marks;
    EXPECT_FALSE(marks.IsChanged());
    tarnix::document::CutterQueries& queries = tarnix::cutting::maker_cutter_queries();
    EXPECT_EQ(queries.GetRegMarks(cutter), &marks);
    queries.MarkRegMarksChanged(marks);
    EXPECT_TRUE(marks.IsChanged());
}

TEST(RegMarksElement, SetRegMarkLayoutReachesTheMarks) {
    tarnix::test::MarksCutter cutter;
    EXPECT_TRUE(cutter.model.SetRegMarkLayout(14));
    EXPECT_EQ(cutter.model.regmark_layout, 14);
    EXPECT_EQ(cutter.model.marks.GetLayoutKind(), 14);
    EXPECT_EQ(cutter.GetRegMarks(), &cutter.model.marks);
}

}  // namespace
