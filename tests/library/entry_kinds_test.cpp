// Library entries by file kind: pattern thumbnails, SVG metadata read and spliced, project
// previews and help, thumbnails of every kind, and the designs index keeping SVG keywords.
#include "core/draw/draw_context.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/streams/base64.h"
#include "library/db/library_db.h"
#include "library/entries/font_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "tests/library/library_folders.h"
#include "tests/support/limited_child.h"

// After the program's headers: libjpeg defines TRUE and FALSE.
#include <jpeglib.h>

#include "tests/support/jpeg_bytes.h"

namespace {

using tarnix::test::LibraryFolders;

std::string kinds_fixture(const char* name) {
    return std::string(TARNIX_SOURCE_DIR "/tests/data/library/") + name;
}

std::string kinds_read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CQB_FilePath kinds_path(const std::string& utf8) {
    return CQB_FilePath(std::wstring(utf8.begin(), utf8.end()));
}

std::vector<std::uint8_t> kinds_solid_rgb(int w, int h, std::uint8_t r, std::uint8_t g,
                                          std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) {
        rgb.insert(rgb.end(), {r, g, b});
    }
    return rgb;
}

// Width and height of a JPEG file as libjpeg reads it; 0, 0 when it does not decode.
std::pair<int, int> kinds_jpeg_size(const std::string& path) {
    const std::string bytes = kinds_read(path);
    if (bytes.empty()) {
        return {0, 0};
    }
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::pair<int, int> size{0, 0};
    if (jpeg_read_header(&d, TRUE) == JPEG_HEADER_OK) {
        size = {static_cast<int>(d.image_width), static_cast<int>(d.image_height)};
    }
    jpeg_destroy_decompress(&d);
    return size;
}

// The surface's colour at (x, y) as 0xBBGGRR.
std::uint32_t kinds_pixel(CQB_DrawContext& surface, int x, int y) {
    std::unique_ptr<CQB_Image> image = surface.ToImage();
    std::uint32_t colour = 0xDEADBEEF;
    if (image != nullptr) {
        image->GetPixel(x, y, colour);
    }
    return colour;
}

bool kinds_near(std::uint32_t colour, std::uint32_t expected, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((colour >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

class LibraryEntryKinds : public LibraryFolders {
protected:
    std::string Jpeg(const std::string& relative, int w, int h) {
        temp_.write(relative, tarnix::test::encode_jpeg_rgb(kinds_solid_rgb(w, h, 200, 30, 20), w,
                                                            h, 95));
        return temp_.at(relative);
    }
};

// ---- Image patterns ----

TEST_F(LibraryEntryKinds, PatternThumbnailsAreNumberedAndFitTheirBox) {
    Jpeg("My Patterns/wide.jpg", 400, 200);
    Jpeg("My Patterns/tall.jpg", 60, 240);
    const int first = CQB_VemoFileEntryPattern::PeekThumbnailCounter();
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {{"My Patterns/wide.jpg", 100, 50}, {"My Patterns/tall.jpg", 25, 100}};
    int number = first;
    for (const Case& c : cases) {
        CQB_VemoFileEntryPattern entry;
        ASSERT_TRUE(entry.SetFromPath(At(c.file), 0)) << c.file;
        char expected[32];
        std::snprintf(expected, sizeof expected, "pathumb_%d.jpg", number++);
        const std::string thumbnail = entry.thumbnail_path.GetPathUtf8();
        EXPECT_EQ(std::filesystem::path(thumbnail).filename().string(), expected);
        EXPECT_EQ(kinds_jpeg_size(thumbnail), std::make_pair(c.width, c.height)) << c.file;
        struct stat folder {};
        ASSERT_EQ(::stat(std::filesystem::path(thumbnail).parent_path().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0077, 0u) << "the temporary folder is private";
        std::unique_ptr<CQB_Image> taken = entry.TakeImage();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->bits_per_pixel, 24);
        EXPECT_EQ(taken->resolution_x, 72);
        std::remove(thumbnail.c_str());
    }
    EXPECT_EQ(CQB_VemoFileEntryPattern::PeekThumbnailCounter(), first + 2);
}

TEST_F(LibraryEntryKinds, PatternThumbnailIsCentredAndReducedToFit) {
    CQB_VemoFileEntryPattern entry;
    entry.thumbnail_path = kinds_path(Jpeg("small.jpg", 50, 50));
    struct Case {
        CQB_EntryRect rect;
        int inside_x, inside_y, last_x, last_y;
    };
    // 100 by 100 at (10, 20): left 10 + (50 - 25) = 35, top 20 + 25 = 45; 40 by 40: reduced.
    const Case cases[] = {{{10, 20, 110, 120}, 35, 45, 84, 94}, {{0, 0, 40, 40}, 0, 0, 39, 39}};
    for (const Case& c : cases) {
        CQB_DrawContext surface;
        ASSERT_TRUE(surface.CreateSurface(160, 160, 2));
        surface.Clear(0xFFFFFF);
        EXPECT_TRUE(entry.Draw(&surface, c.rect, 0));
        const std::uint32_t red = 0x141EC8;
        EXPECT_TRUE(kinds_near(kinds_pixel(surface, c.inside_x, c.inside_y), red));
        EXPECT_TRUE(kinds_near(kinds_pixel(surface, c.last_x, c.last_y), red));
        EXPECT_TRUE(kinds_near(kinds_pixel(surface, c.last_x + 1, c.last_y + 1), 0xFFFFFF));
        if (c.inside_x > 0) {
            EXPECT_TRUE(kinds_near(kinds_pixel(surface, c.inside_x - 1, c.inside_y - 1),
                                   0xFFFFFF));
        }
    }
}

TEST_F(LibraryEntryKinds, PatternNoImporterAcceptsGivesNoThumbnailAndDrawsNothing) {
    temp_.write("My Patterns/junk.jpg", "not a picture at all");
    CQB_VemoFileEntryPattern entry;
    EXPECT_FALSE(entry.SetFromPath(At("My Patterns/junk.jpg"), 0));
    EXPECT_TRUE(entry.thumbnail_path.IsEmpty());
    EXPECT_EQ(entry.TakeImage(), nullptr);
    CQB_DrawContext surface;
    ASSERT_TRUE(surface.CreateSurface(20, 20, 2));
    surface.Clear(0xFFFFFF);
    EXPECT_TRUE(entry.Draw(&surface, CQB_EntryRect{0, 0, 20, 20}, 0));
    EXPECT_EQ(kinds_pixel(surface, 10, 10), 0xFFFFFFu);
    CQB_VemoFileEntryPattern missing;
    EXPECT_FALSE(missing.SetFromPath(At("My Patterns/none.jpg"), 0));
    EXPECT_STREQ(missing.name.c_str(), L"none.jpg");
}

// ---- SVG metadata ----

TEST_F(LibraryEntryKinds, SvgMetadataReadsTextsAndSkipsEmptyKeywords) {
    temp_.write("My Designs/Star.SVG", kinds_read(kinds_fixture("with_meta.svg")));
    CQB_VemoFileEntrySvg plain;
    ASSERT_TRUE(plain.SetFromPath(At("My Designs/Star.SVG"), 0));
    EXPECT_STREQ(plain.name.c_str(), L"Star.SVG");
    EXPECT_STREQ(plain.title.c_str(), L"Star");
    EXPECT_STREQ(plain.extension.c_str(), L"svg");
    CQB_VemoFileEntrySvg read;
    ASSERT_TRUE(read.SetFromPath(At("My Designs/Star.SVG"), CQB_VemoFileEntrySvg::kReadMetadata));
    EXPECT_STREQ(read.title.c_str(), L"Old");
    EXPECT_STREQ(read.artist.c_str(), L"Ann");
    EXPECT_STREQ(read.category.c_str(), L"Shapes");
    EXPECT_STREQ(read.description.c_str(), L"first");
    ASSERT_EQ(read.tags.size(), 1u);
    EXPECT_STREQ(read.tags[0]->c_str(), L"flower");
}

TEST_F(LibraryEntryKinds, SvgMetadataRefusesDeepAndHugeFilesBeforeReading) {
    std::string deep = "<svg xmlns='http://www.w3.org/2000/svg'>";
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    deep += "<vemo_meta title='Deep'/></svg>";
    temp_.write("My Designs/deep.svg", deep);
    temp_.write("My Designs/dtd.svg",
                "<!DOCTYPE svg [<!ENTITY a 'x'>]><svg><vemo_meta title='&a;'/></svg>");
    {
        std::ofstream huge(temp_.at("My Designs/huge.svg"), std::ios::binary);
        huge << "<svg><vemo_meta title='Huge'/>";
    }
    ASSERT_EQ(::truncate(temp_.at("My Designs/huge.svg").c_str(), (64 << 20) + 1), 0);
    for (const char* name : {"deep", "dtd", "huge"}) {
        CQB_VemoFileEntrySvg entry;
        EXPECT_TRUE(entry.SetFromPath(At(std::string("My Designs/") + name + ".svg"), 0));
        EXPECT_FALSE(entry.ReadMetadata()) << name;
        EXPECT_STREQ(entry.title.c_str(), CQB_WString::FromUtf8(name).c_str()) << name;
        EXPECT_FALSE(entry.WriteMetadata(entry.path)) << name;
    }
}

TEST_F(LibraryEntryKinds, SvgMetadataWrittenTwiceLeavesOneElementAsTheRootsLastChild) {
    temp_.write("My Designs/twice.svg", kinds_read(kinds_fixture("with_meta.svg")));
    CQB_VemoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetFromPath(At("My Designs/twice.svg"), CQB_VemoFileEntrySvg::kReadMetadata));
    entry.title.Set(L"Rose & \"thorn\" <é>");
    entry.AddTag(L"garden");
    ASSERT_TRUE(entry.WriteMeta(entry.path));
    entry.description.Set(L"second\tline\nnext");
    ASSERT_TRUE(entry.WriteMetadata(entry.path));
    const std::string after = temp_.read("My Designs/twice.svg");
    EXPECT_EQ(after.find("<vemo_meta"), after.rfind("<vemo_meta"));
    const std::size_t end = after.find("</vemo_meta>");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(after.substr(end), "</vemo_meta></svg>\n");

    CQB_VemoFileEntrySvg again;
    ASSERT_TRUE(again.SetFromPath(entry.path, CQB_VemoFileEntrySvg::kReadMetadata));
    EXPECT_STREQ(again.title.c_str(), L"Rose & \"thorn\" <é>");
    EXPECT_STREQ(again.description.c_str(), L"second\tline\nnext");
    CQB_WString tags;
    again.GetTagsText(tags);
    EXPECT_STREQ(tags.c_str(), L"flower garden");
}

TEST_F(LibraryEntryKinds, SvgMetadataReplacesEveryElementOfTheRootAndKeepsNestedOnes) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"<svg><vemo_meta title='a'/><g/><vemo_meta title='b'></vemo_meta></svg>",
         "<svg><g/><vemo_meta title=\"New\" artist=\"\" category=\"\" description=\"\">"
         "<keywords></keywords></vemo_meta></svg>"},
        {"<svg><g><vemo_meta title='inner'/></g></svg>",
         "<svg><g><vemo_meta title='inner'/></g><vemo_meta title=\"New\" artist=\"\" "
         "category=\"\" description=\"\"><keywords></keywords></vemo_meta></svg>"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><svg/>", nullptr},
    };
    for (const Case& c : cases) {
        temp_.write("My Designs/m.svg", c.before);
        CQB_VemoFileEntrySvg entry;
        ASSERT_TRUE(entry.SetFromPath(At("My Designs/m.svg"), 0));
        entry.title.Set(L"New");
        EXPECT_EQ(entry.WriteMetadata(entry.path), c.after != nullptr) << c.before;
        EXPECT_EQ(temp_.read("My Designs/m.svg"), c.after != nullptr ? c.after : c.before);
    }
}

TEST_F(LibraryEntryKinds, SvgMetadataInANarrowEncodingIsWrittenAsCharacterReferences) {
    temp_.write("My Designs/l.svg", "<?xml version='1.0' encoding='ISO-8859-1'?><svg></svg>");
    CQB_VemoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetFromPath(At("My Designs/l.svg"), 0));
    entry.title.Set(L"Caf\u00e9 \u2665");
    ASSERT_TRUE(entry.WriteMetadata(entry.path));
    EXPECT_NE(temp_.read("My Designs/l.svg").find("title=\"Caf&#233; &#9829;\""),
              std::string::npos);
    CQB_VemoFileEntrySvg again;
    ASSERT_TRUE(again.SetFromPath(entry.path, CQB_VemoFileEntrySvg::kReadMetadata));
    EXPECT_STREQ(again.title.c_str(), L"Caf\u00e9 \u2665");
}

// The bytes with the "vemo_meta" element cut out.
std::string kinds_without_meta(const std::string& text) {
    const std::size_t begin = text.find("<vemo_meta");
    if (begin == std::string::npos) {
        return text;
    }
    const std::size_t end = text.find("</vemo_meta>", begin);
    return text.substr(0, begin) + text.substr(end + std::strlen("</vemo_meta>"));
}

std::string kinds_render(const std::string& svg, const std::string& png) {
    const std::string command = "rsvg-convert -o '" + png + "' '" + svg + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = kinds_path(png).ReadFile(size);
    CQB_ImagePng image;
    if (bytes == nullptr || !DecodePngToImage(image, bytes.get(), size)) {
        return {};
    }
    return std::to_string(image.width) + "x" + std::to_string(image.height) +
           std::string(reinterpret_cast<const char*>(image.pixels.get()), image.byte_size);
}

TEST_F(LibraryEntryKinds, SvgMetadataKeepsEveryOtherByteAndTheDrawing) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "rsvg-convert is not installed";
    }
    for (const char* name : {"spaced_text.svg", "with_meta.svg"}) {
        const std::string original = kinds_read(kinds_fixture(name));
        temp_.write(std::string("My Designs/") + name, original);
        const std::string file = temp_.at(std::string("My Designs/") + name);
        const std::string before = kinds_render(file, temp_.at("before.png"));
        ASSERT_FALSE(before.empty()) << name;
        CQB_VemoFileEntrySvg entry;
        ASSERT_TRUE(entry.SetFromPath(kinds_path(file), CQB_VemoFileEntrySvg::kReadMetadata));
        entry.title.Set(L"Café title");
        entry.AddTag(L"été");
        ASSERT_TRUE(entry.WriteMetadata(entry.path)) << name;
        const std::string written = temp_.read(std::string("My Designs/") + name);
        EXPECT_EQ(kinds_without_meta(written), kinds_without_meta(original)) << name;
        EXPECT_EQ(kinds_render(file, temp_.at("after.png")), before) << name;
        CQB_VemoFileEntrySvg again;
        ASSERT_TRUE(again.SetFromPath(kinds_path(file), CQB_VemoFileEntrySvg::kReadMetadata));
        EXPECT_STREQ(again.title.c_str(), L"Café title") << name;
    }
}

TEST_F(LibraryEntryKinds, SvgMetadataFailuresLeaveTheOriginalByteIdentical) {
    const std::string original = kinds_read(kinds_fixture("with_meta.svg"));
    std::string big = original;
    big.insert(big.find("</svg>"), std::string(20000, ' '));
    temp_.write("My Designs/big.svg", big);
    temp_.write("My Designs/broken.svg", "<svg><g></svg>");
    temp_.mkdir("locked");
    temp_.write("locked/in.svg", original);
    CQB_VemoFileEntrySvg locked;
    ASSERT_TRUE(locked.SetFromPath(At("locked/in.svg"), 0));
    if (::geteuid() == 0) {
        // The superuser writes into any folder: a folder that is a file stands in for it.
        temp_.write("locked/file", "x");
        locked.path = At("locked/in.svg");
        EXPECT_FALSE(locked.WriteMetadata(At("locked/file/in.svg")));
    } else {
        ASSERT_EQ(::chmod(temp_.at("locked").c_str(), 0555), 0);
        EXPECT_FALSE(locked.WriteMetadata(locked.path));
        ::chmod(temp_.at("locked").c_str(), 0755);
    }
    EXPECT_EQ(temp_.read("locked/in.svg"), original);

    CQB_VemoFileEntrySvg broken;
    ASSERT_TRUE(broken.SetFromPath(At("My Designs/broken.svg"), 0));
    EXPECT_FALSE(broken.WriteMetadata(broken.path));
    EXPECT_EQ(temp_.read("My Designs/broken.svg"), "<svg><g></svg>");

    CQB_VemoFileEntrySvg none;
    EXPECT_FALSE(none.WriteMetadata(At("My Designs/none.svg")));

    CQB_VemoFileEntrySvg half;
    ASSERT_TRUE(half.SetFromPath(At("My Designs/big.svg"), 0));
    const int code = tarnix::test::run_with_file_size_limit(4096, [&] {
        return half.WriteMetadata(half.path) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("My Designs/big.svg"), big);
    std::size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(temp_.at("My Designs"))) {
        (void)item;
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no temporary file is left";
}

// ---- Projects ----

// A project file of notes and, when `preview` holds PNG bytes, a preview.
std::string kinds_project(const char* notes, const std::vector<std::uint8_t>& preview,
                          const char* help = "") {
    std::string text = "<?xml version='1.0'?><korrand version_major='5' version_minor='30'>";
    text += notes;
    text += help;
    if (!preview.empty()) {
        CQB_Base64Buffer base64;
        base64.Encode(preview.data(), preview.size());
        text += "<preview data='" +
                std::string(reinterpret_cast<const char*>(base64.Data()), base64.Size()) + "'/>";
    }
    return text + "</korrand>";
}

std::vector<std::uint8_t> kinds_png(int w, int h, std::uint32_t colour, const std::string& at) {
    CQB_DrawContext surface;
    surface.CreateSurface(w, h, 1);
    surface.Clear(colour);
    surface.SavePng(kinds_path(at));
    const std::string bytes = kinds_read(at);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(LibraryEntryKinds, ProjectNotesGiveHelpFlagAndId) {
    struct Case {
        const char* notes;
        bool help;
        std::int32_t id;
    };
    const Case cases[] = {{"<project_notes help='none' id='5'/>", false, 5},
                          {"<project_notes help='text' id='0x10'/>", true, 16},
                          {"<project_notes help='html' id='010'/>", true, 8}};
    for (const Case& c : cases) {
        temp_.write("My Projects/n.plyx5", kinds_project(c.notes, {}));
        CQB_VemoFileEntryPlyx entry;
        ASSERT_TRUE(entry.SetFromPath(At("My Projects/n.plyx5"), CQB_VemoFileEntryPlyx::kReadNotes));
        EXPECT_EQ(entry.HasInstructions(), c.help) << c.notes;
        EXPECT_EQ(entry.GetFileId(), c.id) << c.notes;
        EXPECT_EQ(entry.GetPreviewSurface(), nullptr) << "no preview until drawn";
    }
}

TEST_F(LibraryEntryKinds, ProjectPreviewIsBuiltAtFirstDrawAndAnchoredTopLeft) {
    const auto png = kinds_png(8, 4, 0x2020C0, temp_.at("p.png"));
    temp_.write("My Projects/p.plyx5", kinds_project("<project_notes title='P'/>", png));
    CQB_VemoFileEntryPlyx lazy;
    ASSERT_TRUE(lazy.SetFromPath(At("My Projects/p.plyx5"), CQB_VemoFileEntryPlyx::kReadNotes));
    EXPECT_EQ(lazy.GetPreviewSurface(), nullptr);
    CQB_DrawContext surface;
    ASSERT_TRUE(surface.CreateSurface(64, 64, 2));
    surface.Clear(0xFFFFFF);
    EXPECT_TRUE(lazy.Draw(&surface, CQB_EntryRect{0, 0, 64, 64}, 0));
    ASSERT_NE(lazy.GetPreviewSurface(), nullptr);
    EXPECT_FALSE(lazy.no_preview);
    // 8 by 4 scaled by 8: the top half is the preview, the bottom half stays white.
    EXPECT_TRUE(kinds_near(kinds_pixel(surface, 4, 4), 0x2020C0));
    EXPECT_TRUE(kinds_near(kinds_pixel(surface, 56, 20), 0x2020C0));
    EXPECT_EQ(kinds_pixel(surface, 30, 50), 0xFFFFFFu);
    EXPECT_TRUE(lazy.UnloadObjects());
    EXPECT_EQ(lazy.GetPreviewSurface(), nullptr);

    CQB_VemoFileEntryPlyx eager;
    ASSERT_TRUE(eager.SetFromPath(At("My Projects/p.plyx5"), 0));
    ASSERT_NE(eager.GetPreviewSurface(), nullptr);
    EXPECT_EQ(eager.GetPreviewSurface()->Width(), 8);
    CQB_VemoFileEntryPlyx copy;
    ASSERT_TRUE(copy.CopyFrom(&eager));
    ASSERT_NE(copy.GetPreviewSurface(), nullptr);
    EXPECT_EQ(copy.GetPreviewSurface()->Height(), 4);
    EXPECT_EQ(copy.CreateThumbnail(32, 32), nullptr);
}

TEST_F(LibraryEntryKinds, ProjectWithoutReadablePreviewGetsABlankOne) {
    temp_.write("My Projects/none.plyx5", kinds_project("<project_notes/>", {}));
    CQB_VemoFileEntryPlyx entry;
    ASSERT_TRUE(entry.SetFromPath(At("My Projects/none.plyx5"), 0));
    EXPECT_TRUE(entry.no_preview);
    ASSERT_NE(entry.GetPreviewSurface(), nullptr);
    EXPECT_EQ(entry.GetPreviewSurface()->Width(), 32);
    EXPECT_EQ(entry.GetPreviewSurface()->Height(), 32);
}

TEST_F(LibraryEntryKinds, ProjectHelpIsWrittenIntoTheTargetFolderOnly) {
    temp_.write("My Projects/h.plyx5",
                kinds_project("<project_notes title='Card' help='text'/>", {},
                              "<project_help type='text' txt='Cut slowly.'/>"));
    temp_.mkdir("help");
    CQB_VemoFileEntryPlyx entry;
    ASSERT_TRUE(entry.SetFromPath(At("My Projects/h.plyx5"), CQB_VemoFileEntryPlyx::kReadNotes));
    ASSERT_TRUE(entry.HasInstructions());
    EXPECT_TRUE(entry.WriteInstructions(At("help")));
    const std::string page = temp_.read("help/index.html");
    EXPECT_NE(page.find("Cut slowly."), std::string::npos);
    EXPECT_NE(page.find("Card"), std::string::npos);
    std::vector<std::string> top;
    for (const auto& item : std::filesystem::directory_iterator(temp_.path())) {
        top.push_back(item.path().filename().string());
    }
    EXPECT_EQ(std::count(top.begin(), top.end(), "index.html"), 0);
    CQB_VemoFileEntryPlyx without;
    EXPECT_FALSE(without.OpenInstructions(At("help")));
}

// ---- Thumbnails ----

TEST_F(LibraryEntryKinds, SvgThumbnailIsWhiteWhereNothingIsDrawn) {
    temp_.write("My Designs/dot.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                "<rect width='10' height='10' fill='#c03020'/></svg>");
    CQB_VemoFileEntrySvg entry;
    ASSERT_TRUE(entry.SetFromPath(At("My Designs/dot.svg"), 0));
    std::unique_ptr<CQB_DrawContext> thumbnail = entry.CreateListBitmap(64, 48);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 64);
    EXPECT_EQ(thumbnail->Height(), 48);
    EXPECT_EQ(kinds_pixel(*thumbnail, 2, 24), 0xFFFFFFu) << "the square is centred across";
    EXPECT_TRUE(kinds_near(kinds_pixel(*thumbnail, 32, 24), 0x2030C0));
    CQB_VemoFileEntry plain;
    EXPECT_EQ(plain.CreateThumbnail(10, 10), nullptr);
    CQB_VemoFileEntryFolderFont font;
    std::unique_ptr<CQB_DrawContext> blank = font.CreateThumbnail(0, 40000);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Width(), 1);
    EXPECT_EQ(blank->Height(), 32767);
    EXPECT_EQ(kinds_pixel(*blank, 0, 100), 0xFFFFFFu);
}

TEST(LibraryEntryKindsNames, BrowserNamesReachTheEntryOperations) {
    const std::string file = TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo";
    const CQB_FilePath path(std::wstring(file.begin(), file.end()));
    CQB_VemoFileEntryVemo design;
    ASSERT_TRUE(design.LoadFromPath(path, 0, nullptr));
    EXPECT_EQ(design.GetObjectTree(nullptr), nullptr) << "no record: nothing is loaded";
    const int settings = 0;
    EXPECT_NE(design.GetObjectTree(&settings), nullptr);
    CQB_VemoFileEntryVemo copy;
    ASSERT_TRUE(copy.CopyFrom(&design));
    EXPECT_STREQ(copy.title.c_str(), L"Star & moon");
    EXPECT_STREQ(copy.extension.c_str(), L"vemo");
    EXPECT_EQ(copy.CountDesigns(), design.CountDesigns());
    EXPECT_NE(design.GetNativeFile(), nullptr) << "the other keeps its file";
    std::unique_ptr<CQB_DrawContext> thumbnail = design.CreateThumbnail(40, 40);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 40);
    CQB_VemoFileEntryFolder folder;
    EXPECT_EQ(folder.KeepsEntries(), folder.KeepsChildren());
    folder.AddChild(new CQB_VemoFileEntry(), 0);
    folder.DeleteChildren(kClearFiles);
    EXPECT_TRUE(folder.files.empty());
    EXPECT_FALSE(CQB_VemoFileEntry().WriteMeta(path));
}

// ---- The designs index ----

TEST_F(LibraryEntryKinds, ListingAgainKeepsTheKeywordsOfTheIndexRow) {
    temp_.write("My Designs/tagged.svg", kinds_read(kinds_fixture("with_meta.svg")));
    CQB_VemoLibraryDatabases* databases = CreateLibraryDatabases();
    ASSERT_NE(databases, nullptr);
    CQB_VemoMyLibraryManager_MyLibrary designs(databases);
    ASSERT_TRUE(designs.Init());
    for (int listing = 0; listing < 2; ++listing) {
        CQB_FilePath file = At("My Designs/tagged.svg");
        std::unique_ptr<CQB_VemoFileEntry> entry(designs.LoadFile(file, nullptr, 0));
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->title.c_str(), L"Old");
    }
    CQB_VemoLibraryIndexDb& index = databases->Get(CQB_VemoLibraryDatabases::kDesigns);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(index.connection.get(),
                                 "SELECT title, category, keywords FROM files WHERE fname = "
                                 "'tagged.svg'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < 3; ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row += (i > 0 ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    EXPECT_EQ(rows, std::vector<std::string>{"Old|Shapes|flower"});
}

}  // namespace
