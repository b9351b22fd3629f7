// Project notes, help (text and html package, export, reading) and the preview image.
#include "core/streams/base64.h"
#include "core/streams/bit_reader.h"
#include "core/streams/bit_stream.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

using PlyxInfo = ProjectTest;

std::string attribute_of(const std::string& text, const std::string& element,
                         const std::string& name) {
    const std::size_t at = text.find("<" + element + " ");
    if (at == std::string::npos) {
        return "<none>";
    }
    const std::size_t end = text.find("/>", at);
    const std::size_t a = text.find(" " + name + "=\"", at);
    if (a == std::string::npos || a > end) {
        return "<none>";
    }
    const std::size_t start = a + name.size() + 3;
    return text.substr(start, text.find('"', start) - start);
}

TEST_F(PlyxInfo, NotesWrittenAndRead) {
    struct Case {
        std::int32_t id;
        std::int32_t cut_type;
        const char* id_text;
        const char* cut_text;
    };
    const Case cases[] = {{0, 0, "<none>", "cut"},
                          {-3, 4, "<none>", "draw"},
                          {7, 7, "7", ""},
                          {12, 1, "12", "print2cut"}};
    for (const Case& c : cases) {
        CQB_VemoDocument document;
        add_pages(document, 1);
        CQB_VemoProjectInfo& info = document.project_info;
        info.id = c.id;
        info.cut_type = c.cut_type;
        info.title.Set(L"T \"1\"");
        info.keywords[3].Set(L"k4");
        info.description.Set(L"line\nbreak");
        ASSERT_TRUE(save(document, "n.plyx5", kPlyxSaveNoPreview));
        const std::string text = temp_.read("n.plyx5");
        EXPECT_EQ(attribute_of(text, "project_notes", "id"), c.id_text) << c.id;
        EXPECT_EQ(attribute_of(text, "project_notes", "cut_type"), c.cut_text) << c.id;
        EXPECT_EQ(attribute_of(text, "project_notes", "help"), "none");
        CQB_VemoDocument loaded;
        ASSERT_TRUE(load(loaded, "n.plyx5", 0));
        EXPECT_EQ(loaded.project_info.id, c.id > 0 ? c.id : 0);
        EXPECT_EQ(loaded.project_info.cut_type, c.cut_type < 5 ? c.cut_type : 0);
        EXPECT_STREQ(loaded.project_info.title.c_str(), L"T \"1\"");
        EXPECT_STREQ(loaded.project_info.keywords[3].c_str(), L"k4");
        EXPECT_STREQ(loaded.project_info.description.c_str(), L"line\nbreak");
    }
    struct HelpCase {
        const char* word;
        std::int32_t type;
    };
    for (const HelpCase& c :
         {HelpCase{"text", 1}, HelpCase{"html", 2}, HelpCase{"Text", 0}, HelpCase{"none", 0}}) {
        write_project("h.plyx5",
                      std::string("<korrand><project_notes help=\"") + c.word + "\" /></korrand>");
        CQB_VemoDocument loaded;
        ASSERT_TRUE(load(loaded, "h.plyx5", 0));
        EXPECT_EQ(loaded.project_info.help_type, c.type) << c.word;
    }
}

TEST_F(PlyxInfo, HelpPackageSizesAndUnpacking) {
    temp_.mkdir("src");
    temp_.mkdir("out");
    temp_.write("src/a.html", std::string(10, 'a'));
    temp_.write("src/b.png", std::string(20, 'b'));
    CQB_VemoProjectInfo info;
    info.AddHelpFile(path("src/a.html"));
    info.AddHelpFile(path("src/b.png"));
    info.AddHelpFile(path("src/missing.png"));
    info.help_files.pop_back();
    CQB_BitStreamLittleEndian package;
    info.PackHelpFiles(package);
    ASSERT_EQ(package.GetByteCount(), 57u);
    const std::uint8_t* p = package.Data();
    EXPECT_EQ(p[0] | (p[1] << 8), 2);
    EXPECT_EQ(p[2] | (p[3] << 8) | (p[4] << 16) | (p[5] << 24), 51);

    CQB_VemoProjectInfo unpacked;
    CQB_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(const_cast<std::uint8_t*>(p), package.GetByteCount(),
                                  CQB_BitReader::kBorrowed));
    EXPECT_TRUE(unpacked.UnpackHelpFiles(reader, path("out")));
    ASSERT_EQ(unpacked.help_files.size(), 2u);
    EXPECT_EQ(temp_.read("out/a.html"), std::string(10, 'a'));
    EXPECT_EQ(temp_.read("out/b.png"), std::string(20, 'b'));
    EXPECT_EQ(unpacked.help_files[1]->GetPathUtf8(), temp_.at("out/b.png"));

    CQB_VemoProjectInfo missing;
    missing.AddHelpFile(path("src/none.png"));
    CQB_BitStreamLittleEndian empty_file;
    missing.PackHelpFiles(empty_file);
    EXPECT_EQ(empty_file.GetByteCount(), 2u + 4u + 1u + 8u + 4u);
}

// A package of the given names, each with the data "<name>!".
std::vector<std::uint8_t> package_of(const std::vector<std::string>& names) {
    std::vector<std::uint8_t> payload;
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    for (const std::string& name : names) {
        payload.push_back(static_cast<std::uint8_t>(name.size()));
        payload.insert(payload.end(), name.begin(), name.end());
        put32(payload, static_cast<std::uint32_t>(name.size() + 1));
        payload.insert(payload.end(), name.begin(), name.end());
        payload.push_back('!');
    }
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(names.size()), 0};
    put32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST_F(PlyxInfo, UnsafeHelpNamesAreRefused) {
    temp_.mkdir("box");
    temp_.mkdir("box/inner");
    temp_.mkdir("box/sub");
    const std::vector<std::string> names = {
        "../x", "ok1.html", "/x",     "a/b", "..", "sub\\a.png", std::string("\x01name"),
        ".",    "",         "ok2.png"};
    std::vector<std::uint8_t> bytes = package_of(names);
    CQB_VemoProjectInfo info;
    CQB_BitReaderLittleEndian reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                  CQB_BitReader::kBorrowed));
    EXPECT_TRUE(info.UnpackHelpFiles(reader, path("box/inner")));
    ASSERT_EQ(info.help_files.size(), 2u);
    EXPECT_EQ(temp_.read("box/inner/ok1.html"), "ok1.html!");
    EXPECT_EQ(temp_.read("box/inner/ok2.png"), "ok2.png!");
    EXPECT_FALSE(temp_.exists("box/x"));
    EXPECT_FALSE(temp_.exists("x"));
    EXPECT_FALSE(temp_.exists("box/inner/a"));
    EXPECT_FALSE(temp_.exists("box/inner/sub\\a.png"));
    EXPECT_FALSE(platform::path_exists("/x"));

    // A link planted in the folder is replaced, never written through.
    temp_.write("box/target", "keep");
    ASSERT_TRUE(platform::delete_file(temp_.at("box/inner/ok1.html")));
    ASSERT_TRUE(platform::create_symlink(temp_.at("box/target"), temp_.at("box/inner/ok1.html")));
    CQB_VemoProjectInfo again;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                  CQB_BitReader::kBorrowed));
    again.UnpackHelpFiles(reader, path("box/inner"));
    EXPECT_EQ(temp_.read("box/target"), "keep");
    EXPECT_FALSE(platform::is_symlink(temp_.at("box/inner/ok1.html")));
}

TEST_F(PlyxInfo, ExportedTextPage) {
    temp_.mkdir("out");
    CQB_VemoProjectInfo info;
    info.help_type = CQB_VemoProjectInfo::kHelpText;
    info.help_text.Set(L"a < b");
    ASSERT_TRUE(info.ExportHelp(path("out")));
    const std::string page = temp_.read("out/index.html");
    EXPECT_EQ(page.rfind("<html><head><style>body,html {color: #000;", 0), 0u);
    EXPECT_NE(page.find("<div id=\"hint_header\"><h3></h3><hr/></div>a &lt; b</body></html>"),
              std::string::npos)
        << page;
    info.help_type = CQB_VemoProjectInfo::kHelpNone;
    EXPECT_FALSE(info.ExportHelp(path("out")));
    info.help_type = CQB_VemoProjectInfo::kHelpText;
    EXPECT_FALSE(info.ExportHelp(path("missing")));
}

TEST_F(PlyxInfo, HelpSurvivesLoadAndSave) {
    CQB_VemoDocument text_doc;
    add_pages(text_doc, 1);
    text_doc.project_info.help_type = CQB_VemoProjectInfo::kHelpText;
    text_doc.project_info.help_text.Set(L"Cut slowly.");
    ASSERT_TRUE(save(text_doc, "t.plyx5", kPlyxSaveNoPreview));
    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "t.plyx5", 0));
    ASSERT_TRUE(save(loaded, "t2.plyx5", kPlyxSaveNoPreview));
    EXPECT_EQ(attribute_of(temp_.read("t2.plyx5"), "project_help", "txt"), "Cut slowly.");

    temp_.mkdir("src");
    temp_.write("src/a.html", "<p>hi</p>!");
    temp_.write("src/b.png", std::string(20, 'b'));
    CQB_VemoDocument html_doc;
    add_pages(html_doc, 1);
    html_doc.project_info.help_type = CQB_VemoProjectInfo::kHelpHtml;
    html_doc.project_info.AddHelpFile(path("src/a.html"));
    html_doc.project_info.AddHelpFile(path("src/b.png"));
    ASSERT_TRUE(save(html_doc, "h.plyx5", kPlyxSaveNoPreview));
    const std::string first = attribute_of(temp_.read("h.plyx5"), "project_help", "data");
    CQB_VemoDocument html_loaded;
    ASSERT_TRUE(load(html_loaded, "h.plyx5", 0));
    ASSERT_TRUE(save(html_loaded, "h2.plyx5", kPlyxSaveNoPreview));
    const std::string second = attribute_of(temp_.read("h2.plyx5"), "project_help", "data");
    CQB_Base64Buffer decoded;
    ASSERT_TRUE(decoded.Decode(first.data(), first.size()));
    EXPECT_EQ(decoded.Size(), 2u + 4u + (1 + 6 + 4 + 10) + (1 + 5 + 4 + 20));
    EXPECT_EQ(second, first);

    temp_.mkdir("help");
    CQB_VemoProjectInfo read;
    CQB_VemoPlyxV5 plyx;
    ASSERT_TRUE(plyx.ReadHelp(path("h2.plyx5"), path("help"), read));
    EXPECT_EQ(read.help_type, CQB_VemoProjectInfo::kHelpHtml);
    EXPECT_EQ(temp_.read("help/a.html"), "<p>hi</p>!");
    CQB_VemoProjectInfo text_read;
    text_read.title.Set(L"Title");
    ASSERT_TRUE(plyx.ReadHelp(path("t2.plyx5"), path("help"), text_read));
    EXPECT_NE(temp_.read("help/index.html").find("<h3>Title</h3><hr/></div>Cut slowly.</body>"),
              std::string::npos);
    ASSERT_TRUE(save(text_doc, "none.plyx5", kPlyxSaveNoPreview | kPlyxSaveNoNotes));
    EXPECT_FALSE(plyx.ReadHelp(path("none.plyx5"), path("help"), read));
}

TEST_F(PlyxInfo, RenderedPreviewIsAFramedThumbnail) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    ASSERT_TRUE(save(document, "p.plyx5", kPlyxSaveRenderedPreview));
    const std::string data = attribute_of(temp_.read("p.plyx5"), "preview", "data");
    CQB_Base64Buffer decoded;
    ASSERT_TRUE(decoded.Decode(data.data(), data.size()));
    DecodedPng png;
    ASSERT_TRUE(decode_png(decoded.Bytes(), png));
    EXPECT_EQ(png.width, 240u);
    EXPECT_EQ(png.height, 240u);
    EXPECT_EQ(png.at(1, 1), (std::array<int, 3>{255, 248, 219}));
    EXPECT_EQ(png.at(5, 120), (std::array<int, 3>{195, 218, 234}));
    EXPECT_EQ(png.at(120, 120), (std::array<int, 3>{255, 255, 255}));
    EXPECT_TRUE(well_formed("p.plyx5"));
}

TEST_F(PlyxInfo, MatPreviewRestoresTheZoom) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    document.zoom = 2.0;
    ASSERT_TRUE(save(document, "m.plyx5", 0));
    EXPECT_EQ(document.zoom, 2.0);
    const std::string data = attribute_of(temp_.read("m.plyx5"), "preview", "data");
    CQB_Base64Buffer decoded;
    ASSERT_TRUE(decoded.Decode(data.data(), data.size()));
    DecodedPng png;
    ASSERT_TRUE(decode_png(decoded.Bytes(), png));
    EXPECT_EQ(png.width, 576u);
    EXPECT_EQ(png.height, 576u);
    EXPECT_EQ(png.at(100, 100), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(png.at(48, 100), (std::array<int, 3>{195, 218, 234}));

    document.zoom = 500;
    ASSERT_TRUE(save(document, "z.plyx5", 0));
    EXPECT_EQ(document.zoom, 0.5) << "a zoom outside 0.01..100 is not restored";

    ASSERT_TRUE(save(document, "n.plyx5", kPlyxSaveNoPreview));
    EXPECT_EQ(temp_.read("n.plyx5").find("<preview"), std::string::npos);
}

}  // namespace
}  // namespace tarnix::test
