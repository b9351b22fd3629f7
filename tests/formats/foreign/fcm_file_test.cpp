// FCM cut files: the codec's layout, names and rounding, reading back what it wrote (and the
// variants and damage a reader meets), and the exporter's pieces and path flags.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "formats/foreign/fcm/fcm_exporter.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "tests/formats/foreign/export_support.h"

namespace {

// What the reader reported, one line per callback, coordinates in hundredths of a millimetre.
struct FcmFileTrace {
    std::vector<std::string> lines;

    static void add(void* user, std::string line) {
        static_cast<FcmFileTrace*>(user)->lines.push_back(std::move(line));
    }
    static std::string xy(double x, double y) {
        return std::to_string(static_cast<long>(x)) + "," + std::to_string(static_cast<long>(y));
    }
    void hook(CQB_FcmFile& file) {
        file.userData = this;
        file.callbacks.onBeginPiece = [](void* u) { add(u, "piece"); };
        file.callbacks.onEndPiece = [](void* u) { add(u, "end"); };
        file.callbacks.onMoveTo = [](double x, double y, void* u) { add(u, "M " + xy(x, y)); };
        file.callbacks.onLineTo = [](double x, double y, void* u) { add(u, "L " + xy(x, y)); };
        file.callbacks.onCurveTo = [](double, double, double, double, double x, double y, void* u) {
            add(u, "C " + xy(x, y));
        };
        file.callbacks.onCircle = [](double r, double x, double y, void* u) {
            add(u, "O " + std::to_string(static_cast<long>(r)) + " " + xy(x, y));
        };
    }
};

std::vector<std::uint8_t> small_preview() {
    std::vector<std::uint8_t> bitmap(70, 0);
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    return bitmap;
}

std::int32_t int32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A 10 mm square piece at (20, 30) mm, written from its top-left corner.
void add_square(CQB_FcmPieceList& list) {
    auto piece = std::make_unique<CQB_FcmPiece>();
    piece->x0 = 20, piece->y0 = 30, piece->x1 = 30, piece->y1 = 40;
    CQB_FcmPiece* p = list.AddPiece(std::move(piece));
    CQB_FcmPath* path = p->AddPath(std::make_unique<CQB_FcmPath>());
    path->SetStart(20, 30);
    auto lines = std::make_unique<CQB_FcmSegmentGroup>();
    CQB_FcmSegmentGroup* g = path->AddSegmentGroup(std::move(lines));
    g->AddPoint(30, 30);
    g->AddPoint(30, 40);
    g->AddPoint(20, 40);
}

TEST(FcmFile, LayoutNamesAndRounding) {
    CQB_FcmFile file;
    file.preview = small_preview();
    file.name = CQB_WString(L"empty");
    CQB_FcmPieceList list;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(file.Write(list, bytes));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "#FCM0100");
    // Header, the preview section (its length field and what it counts), the cut data header,
    // the count again and nothing more.
    const std::size_t preview_end = 12 + 4 + static_cast<std::size_t>(int32_at(bytes, 12));
    ASSERT_EQ(bytes.size(), preview_end + 28 + 4);
    EXPECT_EQ(int32_at(bytes, preview_end + 20), 0) << "no pieces";
    EXPECT_EQ(int32_at(bytes, bytes.size() - 4), 0);
    EXPECT_EQ(std::string(bytes.begin() + preview_end - 8, bytes.begin() + preview_end - 4),
              "1WEB");
    // The embedded bitmap carries its size.
    const std::size_t bitmap_at = preview_end - 8 - 70;
    EXPECT_EQ(int32_at(bytes, bitmap_at + 2), 70);
    FcmFileTrace trace;
    trace.hook(file);
    EXPECT_TRUE(file.Read(bytes.data(), bytes.size()));
    EXPECT_TRUE(trace.lines.empty());

    char name[4];
    const std::pair<int, const char*> names[] = {
        {1, "A01"}, {10, "A10"}, {99, "A99"}, {100, "B00"}, {105, "B05"}};
    for (const auto& [k, expected] : names) {
        FcmPieceName(k, name);
        EXPECT_STREQ(name, expected) << k;
    }
    EXPECT_EQ(FcmCoordinate(-0.005, 0), -1);
    EXPECT_EQ(FcmCoordinate(0.005, 0), 1);
    EXPECT_EQ(FcmCoordinate(24.994, 25), -1);
    EXPECT_EQ(FcmCoordinate(25, 25), 0);
}

TEST(FcmFile, TheSquareReadsBackAbsolute) {
    CQB_FcmFile file;
    file.preview = small_preview();
    CQB_FcmPieceList list;
    add_square(list);
    const CQB_FcmPath& path = *list.pieces[0]->paths[0];
    EXPECT_EQ(path.startX, -500);
    EXPECT_EQ(path.startY, -500);
    ASSERT_EQ(path.groups.size(), 1u);
    EXPECT_EQ(path.groups[0]->points.size(), 3u);
    std::vector<std::uint8_t> bytes;
    file.Write(list, bytes);
    // The first piece is A01.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\x01"
                        "A01"),
              std::string::npos);

    FcmFileTrace trace;
    trace.hook(file);
    ASSERT_TRUE(file.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"piece", "M 2000,3000", "L 3000,3000",
                                                     "L 3000,4000", "L 2000,4000", "end"}));

    // The sibling edition's files begin "#VCM"; a group of kind 2 ends the reading; a file cut
    // short is refused after what was read.
    std::vector<std::uint8_t> variant = bytes;
    variant[1] = 'V';
    trace.lines.clear();
    EXPECT_TRUE(file.Read(variant.data(), variant.size()));
    EXPECT_EQ(trace.lines.size(), 6u);

    std::vector<std::uint8_t> bad_kind = bytes;
    // The group kind sits after the path's start point: 4 bytes of kind then the count 3.
    const std::size_t kind_at = bytes.size() - 3 * 8 - 8;
    ASSERT_EQ(int32_at(bad_kind, kind_at), 0);
    bad_kind[kind_at] = 2;
    trace.lines.clear();
    EXPECT_FALSE(file.Read(bad_kind.data(), bad_kind.size()));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"piece", "M 2000,3000"}));

    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{40}, bytes.size() - 5}) {
        trace.lines.clear();
        EXPECT_FALSE(file.Read(bytes.data(), cut)) << cut;
    }
}

class FcmExport : public tarnix::test::ExportTest {
protected:
    // Writes the page and reads it back.
    std::vector<std::string> export_and_read(std::vector<std::uint8_t>* bytes = nullptr) {
        CQB_VemoObjectExporterFcm exporter;
        CQB_VemoObjectExporterOptions options;
        const std::string path = at("page.fcm");
        EXPECT_TRUE(exporter.Export(document_.get(), page_.get(), fp(path), &options))
            << exporter.GetFailureText();
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        CQB_FcmFile file;
        FcmFileTrace trace;
        trace.hook(file);
        EXPECT_TRUE(file.Read(data.data(), data.size()));
        if (bytes != nullptr) {
            *bytes = data;
        }
        return trace.lines;
    }
    static int count(const std::vector<std::string>& lines, char first) {
        int n = 0;
        for (const std::string& line : lines) {
            n += !line.empty() && line[0] == first;
        }
        return n;
    }
};

TEST_F(FcmExport, PiecesFollowTheTopLevelObjects) {
    // Two shapes: two pieces. A one-inch square at (1 in, 1 in) starts at 25.4 mm.
    rect(96, 96, 192, 192);
    rect(300, 96, 396, 192);
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> lines = export_and_read(&bytes);
    EXPECT_EQ(count(lines, 'p'), 2);
    EXPECT_EQ(lines[1], "M 2540,2540");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("A01"), std::string::npos);
    EXPECT_NE(text.find("A02"), std::string::npos);
    EXPECT_EQ(text.find("BM"), 12 + 4 + 8 + 1 + 2 * 4 + 8 + 4) << "the preview bitmap";

    // A group of the two is one piece of two paths; hidden objects and the printed part of
    // print and cut add nothing.
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (double x : {96.0, 300.0}) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, 96, x + 96, 192);
        shape->RefreshGeometry(0);
        group->AdoptChild(std::move(shape));
    }
    group->RefreshGeometry(0);
    CQB_VemoObject* hidden = rect(500, 500, 600, 600);
    hidden->SetVisible(false);
    CQB_VemoObject* printed = rect(700, 700, 800, 800);
    printed->SetCutDrawType(kPrintCutPrint);
    CQB_VemoObjectExporterFcm exporter;
    CQB_FcmPieceList list;
    EXPECT_TRUE(exporter.CollectPieces(group.get(), nullptr, list));
    ASSERT_EQ(list.pieces.size(), 1u);
    EXPECT_EQ(list.pieces[0]->paths.size(), 2u);
    EXPECT_FALSE(exporter.CollectPieces(hidden, nullptr, list));
    EXPECT_TRUE(exporter.CollectPieces(printed, nullptr, list));
    EXPECT_EQ(list.pieces.size(), 1u);
}

TEST_F(FcmExport, DrawnOpenPathsAndCurves) {
    CQB_VemoObject* line = outline({{'M', 96, 96}, {'L', 192, 96}}, false);
    line->SetCutDrawType(1);
    outline({{'M', 0, 0}, {'C', 96, 0, 32, 50, 64, 50}}, true);
    std::vector<std::uint8_t> bytes;
    const std::vector<std::string> lines = export_and_read(&bytes);
    EXPECT_EQ(count(lines, 'p'), 2);
    EXPECT_EQ(count(lines, 'C'), 1);
    // The drawn open line: flags 5 and a zero closed byte before its start point.
    const std::string text(bytes.begin(), bytes.end());
    const std::string draw_open = std::string("\x04\0\0\0\x05\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0", 20);
    EXPECT_NE(text.find(draw_open), std::string::npos);
}

TEST_F(FcmExport, OneObjectIsWrittenFromTheOriginAndStaysWhereItIs) {
    // A one-inch square at (1 in, 1 in): its copy is written from the origin, with its preview.
    CQB_VemoObject* square = rect(96, 96, 192, 192);
    CQB_VemoObjectExporterFcm exporter;
    CQB_VemoObjectExporterOptions options;
    const std::string path = at("one.fcm");
    ASSERT_TRUE(exporter.ExportObject(square, fp(path), &options)) << exporter.GetFailureText();
    EXPECT_DOUBLE_EQ(square->GetBounds().x1, 96) << "the caller's object is not moved";
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    const std::string text(data.begin(), data.end());
    EXPECT_NE(text.find("BM"), std::string::npos) << "the preview bitmap";
    CQB_FcmFile file;
    FcmFileTrace trace;
    trace.hook(file);
    ASSERT_TRUE(file.Read(data.data(), data.size()));
    // Without the cut preparation the rectangle keeps its closing node.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"piece", "M 0,0", "L 2540,0", "L 2540,2540",
                                                     "L 0,2540", "L 0,0", "end"}));

    EXPECT_FALSE(exporter.ExportObject(nullptr, fp(at("none.fcm")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_FALSE(exporter.ExportObject(square, fp(at("missing/folder/x.fcm")), &options));
    EXPECT_FALSE(exporter.GetFailureText().empty());
}

}  // namespace
