// Resource packs, dialog templates, accelerator tables and the resource source compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/res/dialog_template.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"

namespace tarnix::res {
namespace {

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
    }
}

TEST(ResourcePack, RoundTrip) {
    ResourcePackWriter w;
    std::string error;
    ASSERT_TRUE(w.add({5, {}}, 214, bytes("dialog"), &error));
    ASSERT_TRUE(w.add({0, "GfXX"}, 498, bytes("png"), &error));
    ASSERT_TRUE(w.add({9, {}}, 128, bytes(""), &error));
    auto pack = ResourcePack::read(w.finish(), &error);
    ASSERT_TRUE(pack) << error;
    bool found = false;
    auto d = pack->find({5, {}}, 214, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(d.begin(), d.end()), "dialog");
    auto g = pack->find({0, "GfXX"}, 498, &found);
    EXPECT_EQ(std::string(g.begin(), g.end()), "png");
    pack->find({9, {}}, 128, &found);
    EXPECT_TRUE(found) << "an empty resource exists";
    pack->find({5, {}}, 215, &found);
    EXPECT_FALSE(found);
}

TEST(ResourcePack, WriterRejectsDuplicatesAndBadTypes) {
    ResourcePackWriter w;
    std::string error;
    ASSERT_TRUE(w.add({5, {}}, 1, bytes("a"), &error));
    EXPECT_FALSE(w.add({5, {}}, 1, bytes("b"), &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos);
    EXPECT_TRUE(w.add({9, {}}, 1, bytes("b"), &error)) << "same id, other type";
    EXPECT_FALSE(w.add({0, "TOOLONGNAME"}, 2, bytes(""), &error));
    EXPECT_FALSE(w.add({0, {}}, 2, bytes(""), &error)) << "neither number nor name";
    EXPECT_FALSE(w.add({3, "BOTH"}, 2, bytes(""), &error)) << "both number and name";
}

TEST(ResourcePack, ReaderRejectsMalformedPacks) {
    ResourcePackWriter w;
    std::string error;
    ASSERT_TRUE(w.add({5, {}}, 7, bytes("abcd"), &error));
    const std::vector<std::uint8_t> good = w.finish();
    // Header 12 bytes, one entry of 24: type at 12, name at 16, id at 24, offset 28, size 32.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& v) { v.clear(); }},
        {"bad magic", [](auto& v) { v[0] = 'X'; }},
        {"other version", [](auto& v) { put32(v, 4, 2); }},
        {"entry count beyond the data", [](auto& v) { put32(v, 8, 1000000); }},
        {"truncated table", [](auto& v) { v.resize(20); }},
        {"data beyond the end", [](auto& v) { put32(v, 32, 5); }},
        {"offset inside the table", [](auto& v) { put32(v, 28, 12); }},
        {"offset past the end", [](auto& v) { put32(v, 28, 0xfffffff0u); }},
        {"type name not padded", [](auto& v) { v[16] = 0, v[17] = 'A'; }},
        {"no type at all", [](auto& v) { put32(v, 12, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = good;
        c.damage(v);
        error.clear();
        EXPECT_EQ(ResourcePack::read(v, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // Two entries with the same type and id.
    ResourcePackWriter two;
    ASSERT_TRUE(two.add({5, {}}, 7, bytes("a"), &error));
    ASSERT_TRUE(two.add({5, {}}, 8, bytes("b"), &error));
    auto v = two.finish();
    put32(v, 12 + 24 + 12, 7);
    EXPECT_EQ(ResourcePack::read(v, &error), nullptr);
}

TEST(DialogTemplate, RoundTripAndRejectsDamage) {
    DialogTemplate d;
    d.style = 0x80C80040;
    d.cx = 200;
    d.cy = 100;
    d.caption = L"Gr\u00f6\u00dfe";
    d.font_face = L"DejaVu Sans";
    d.font_points = 9;
    d.items.push_back({L"BUTTON", L"&OK", 1, 0x50010001, 0, 140, 80, 50, 14});
    d.items.push_back({L"STATIC", L"\u263a", -1, 0x50000000, 0, 7, 7, 60, 8});
    auto data = encode_dialog(d);
    DialogTemplate back;
    std::string error;
    ASSERT_TRUE(decode_dialog(data, &back, &error)) << error;
    EXPECT_EQ(back.caption, d.caption);
    EXPECT_EQ(back.font_face, d.font_face);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].text, L"&OK");
    EXPECT_EQ(back.items[1].id, -1);
    EXPECT_EQ(back.items[0].x, 140);
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        std::vector<std::uint8_t> part(data.begin(), data.begin() + static_cast<long>(cut));
        DialogTemplate untouched;
        untouched.caption = L"kept";
        EXPECT_FALSE(decode_dialog(part, &untouched, &error)) << cut;
        EXPECT_EQ(untouched.caption, L"kept");
    }
    auto longer = data;
    longer.push_back(0);
    EXPECT_FALSE(decode_dialog(longer, &back, &error));
}

TEST(DialogSource, FlowLayoutPlacesItemsInRows) {
    const char* source =
        "caption \"Options\"\n"
        "font \"DejaVu Sans\" 9\n"
        "size 180 60\n"
        "item STATIC -1 \"&Name:\" size 40 8\n"
        "item EDIT 10 \"\" size 100 12\n"
        "row\n"
        "item BUTTON 1 \"OK\" at 120 40 50 14 style BS_DEFPUSHBUTTON\n"
        "item BUTTON 2 \"Cancel\"\n";
    DialogTemplate d;
    std::string error;
    ASSERT_TRUE(compile_dialog_source(source, &d, &error)) << error;
    EXPECT_EQ(d.caption, L"Options");
    EXPECT_EQ(d.font_points, 9);
    ASSERT_EQ(d.items.size(), 4u);
    struct Expect {
        int x, y, cx, cy;
    };
    // Margin 7, gap 4: the label at (7,7); the edit after it at 7 + 40 + 4 = 51; the next row
    // starts below the taller item: 7 + 12 + 4 = 23. The OK button is placed absolutely.
    const Expect expected[] = {{7, 7, 40, 8}, {51, 7, 100, 12}, {120, 40, 50, 14}, {7, 23, 50, 14}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.items[i].x, expected[i].x);
        EXPECT_EQ(d.items[i].y, expected[i].y);
        EXPECT_EQ(d.items[i].cx, expected[i].cx);
        EXPECT_EQ(d.items[i].cy, expected[i].cy);
    }
    EXPECT_EQ(d.items[2].style & 0xF, 1u);
    EXPECT_TRUE(d.items[2].style & 0x00010000) << "buttons stop the tab key by default";
    EXPECT_FALSE(d.items[0].style & 0x00010000) << "labels do not";
}

TEST(DialogSource, RejectsBadSources) {
    struct Case {
        const char* name;
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"duplicate id", "size 100 50\nitem BUTTON 5 \"a\"\nitem BUTTON 5 \"b\"\n",
         "line 3: duplicate"},
        {"unknown class", "size 100 50\nitem FOO 5 \"a\"\n", "line 2: unknown class FOO"},
        {"outside the dialog", "size 100 50\nitem BUTTON 5 \"a\" at 60 10 50 14\n", "lies outside"},
        {"flowing outside", "size 60 30\nitem BUTTON 5 \"a\"\nitem BUTTON 6 \"b\"\n", "line 3"},
        {"item before size", "item BUTTON 5 \"a\"\n", "before the dialog's size"},
        {"no size", "caption \"x\"\n", "without size"},
        {"unknown style", "size 100 50\nstyle WS_NOPE\n", "unknown style"},
        {"unterminated text", "caption \"x\n", "unterminated"},
        {"stray words", "size 100 50\nhello\n", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogTemplate d;
        std::string error;
        EXPECT_FALSE(compile_dialog_source(c.source, &d, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    DialogTemplate d;
    std::string error;
    EXPECT_TRUE(compile_dialog_source("size 100 50\nitem WNDCLASS_CONTROL_X 3 \"\"\n", &d, &error))
        << "the program's own drawn controls are known by their prefix";
}

TEST(AcceleratorSource, ParsesKeysAndModifiers) {
    std::vector<Accelerator> table;
    std::string error;
    ASSERT_TRUE(compile_accelerator_source(
        "\"z\" 57643 ctrl\nVK_F1 40001\nVK_DELETE 57632 shift\n# note\n65 3 ctrl alt\n", &table,
        &error))
        << error;
    const std::vector<Accelerator> expected = {{0x01 | 0x08, 'Z', 57643},
                                               {0x01, 0x70, 40001},
                                               {0x01 | 0x04, 0x2E, 57632},
                                               {0x01 | 0x08 | 0x10, 65, 3}};
    EXPECT_EQ(table, expected);
    EXPECT_EQ(decode_accelerators(encode_accelerators(table), &table, &error), true);
    EXPECT_EQ(table, expected);
    EXPECT_FALSE(compile_accelerator_source("VK_NOPE 1\n", &table, &error));
    EXPECT_FALSE(compile_accelerator_source("\"a\" 1 meta\n", &table, &error));
    EXPECT_FALSE(compile_accelerator_source("\"a\" 70000\n", &table, &error));
}

TEST(CommandNameSource, MenusAndKeysGiveNamesAfterTheirIds) {
    std::vector<Accelerator> table;
    std::vector<CommandName> names;
    std::string error;
    ASSERT_TRUE(compile_accelerator_source("\"z\" 57643 edit-undo ctrl\nVK_F1 32783\n", &table,
                                           &error, &names))
        << error;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].flags, 0x01 | 0x08) << "the modifiers after the name still count";
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].id, 57643);
    EXPECT_EQ(names[0].name, "edit-undo");
    EXPECT_EQ(names[0].line, 1);

    std::vector<MenuItemTemplate> menu;
    ASSERT_TRUE(compile_menu_source("\"File\"\n  \"Import...\" 32831 file-import grayed\n",
                                    &menu, &error, &names))
        << error;
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].name, "file-import");
    EXPECT_EQ(names[0].line, 2);
    EXPECT_TRUE(menu[0].children[0].grayed);
    EXPECT_EQ(encode_menu(menu), encode_menu({{0, false, false, false, L"File",
                                               {{32831, false, true, false, L"Import...", {}}}}}))
        << "a name is not packed";

    struct Case {
        const char* word;
        bool name;
    };
    const Case cases[] = {{"file-import", true}, {"text-size-10", true}, {"import", false},
                          {"File-Import", false}, {"file--import", false}, {"-file", false},
                          {"file-", false},      {"10-file", false},     {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(is_command_name(c.word), c.name) << c.word;
    }
    EXPECT_FALSE(compile_menu_source("\"A\"\n  \"x\" 5 Import\n", &menu, &error, &names));
    EXPECT_FALSE(compile_menu_source("\"A\"\n  \"x\" a-b 5\n", &menu, &error, &names))
        << "a name follows its id";
    EXPECT_FALSE(compile_accelerator_source("\"a\" 1 a-b c-d\n", &table, &error, &names));
}

TEST(ResourcePackWriter, ReplacesDuplicatesOnlyWhenAsked) {
    const std::uint8_t first[] = {1, 2};
    const std::uint8_t second[] = {3};
    ResourcePackWriter w;
    ASSERT_TRUE(w.add({0, "GFXX"}, 498, first, nullptr));
    std::string error;
    EXPECT_FALSE(w.add({0, "GFXX"}, 498, second, &error));
    EXPECT_NE(error.find("duplicate"), std::string::npos);
    w.set_replace_duplicates(true);
    EXPECT_TRUE(w.add({0, "GFXX"}, 498, second, nullptr));
    auto pack = ResourcePack::read(w.finish(), &error);
    ASSERT_TRUE(pack) << error;
    bool found = false;
    auto data = pack->find({0, "GFXX"}, 498, &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], 3);
}

TEST(ResourceFolder, CompilesDialogsAcceleratorsIconsAndPictures) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tarnix_res_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "dialogs");
    fs::create_directories(dir / "accelerators");
    fs::create_directories(dir / "icons");
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "758.png") << "\x89PNG\r\n\x1a\n....";
    fs::create_directories(dir / "artworks");
    std::ofstream(dir / "artworks" / "582.svgz") << "\x1f\x8b\x08....";
    std::ofstream(dir / "artworks" / "583.svgz") << "<svg/>";
    std::ofstream(dir / "dialogs" / "300.dlg") << "size 100 40\nitem BUTTON 1 \"OK\"\n";
    std::ofstream(dir / "dialogs" / "301.dlg") << "size 100 40\nitem NOPE 1 \"OK\"\n";
    std::ofstream(dir / "dialogs" / "abc.dlg") << "size 100 40\n";
    std::ofstream(dir / "accelerators" / "128.acc") << "VK_F1 1\n";
    std::ofstream(dir / "icons" / "130.png") << "\x89PNG\r\n\x1a\n....";
    std::ofstream(dir / "icons" / "131.png") << "GIF89a";
    ResourcePackWriter w;
    std::vector<std::string> errors;
    EXPECT_FALSE(compile_resource_folder(dir.string(), w, &errors));
    ASSERT_EQ(errors.size(), 4u);
    std::string error;
    auto pack = ResourcePack::read(w.finish(), &error);
    ASSERT_TRUE(pack) << error;
    bool found = false;
    pack->find({5, {}}, 300, &found);
    EXPECT_TRUE(found);
    pack->find({9, {}}, 128, &found);
    EXPECT_TRUE(found);
    pack->find({3, {}}, 130, &found);
    EXPECT_TRUE(found);
    pack->find({0, "GFXX"}, 758, &found);
    EXPECT_TRUE(found);
    pack->find({0, "SVGZ"}, 582, &found);
    EXPECT_TRUE(found);
    pack->find({0, "SVGZ"}, 583, &found);
    EXPECT_FALSE(found) << "not compressed";
    pack->find({5, {}}, 301, &found);
    EXPECT_FALSE(found);
    fs::remove_all(dir);
}

TEST(ResourceFolder, CursorsCarryTheirHotSpotBeforeThePicture) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tarnix_cur_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "cursors");
    struct Case {
        int id;
        const char* hot;  // null: no hot spot file
        bool compiled;
        std::uint8_t first[4];
    };
    const Case cases[] = {{300, "16 27\n", true, {16, 0, 27, 0}},
                          {301, nullptr, true, {0, 0, 0, 0}},
                          {302, "300 1", false, {}},
                          {303, "-1 4", false, {}},
                          {304, "seven", false, {}}};
    for (const Case& c : cases) {
        const fs::path png = dir / "cursors" / (std::to_string(c.id) + ".png");
        std::ofstream(png) << "\x89PNG\r\n\x1a\n....";
        if (c.hot) {
            std::ofstream(fs::path(png).replace_extension(".hot")) << c.hot;
        }
    }
    ResourcePackWriter w;
    std::vector<std::string> errors;
    EXPECT_FALSE(compile_resource_folder(dir.string(), w, &errors));
    EXPECT_EQ(errors.size(), 3u);
    std::string error;
    auto pack = ResourcePack::read(w.finish(), &error);
    ASSERT_TRUE(pack) << error;
    for (const Case& c : cases) {
        bool found = false;
        auto data = pack->find({1, {}}, c.id, &found);
        EXPECT_EQ(found, c.compiled) << c.id;
        if (c.compiled) {
            ASSERT_EQ(data.size(), 4u + 12u) << c.id;
            EXPECT_TRUE(std::equal(c.first, c.first + 4, data.begin())) << c.id;
            EXPECT_EQ(data[4], 0x89) << c.id;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::res
