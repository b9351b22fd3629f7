// Where the font lists' fonts come from: the installed-font list against fontconfig's own
// listing, and a font found only in a user's font folder drawing its sample in itself.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menu.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "ui/dialogs/fonts/font_list_painter.h"

namespace tarnix::test {
namespace {

using namespace ::win;

TEST(FontSources, TheInstalledFontListHasFontconfigsFamiliesInTheCachesOrder) {
    ASSERT_TOOL("fc-list", "fontconfig");
    int status = 0;
    const std::string listed = command_output("fc-list --format '%{family[0]}\\n'", &status);
    ASSERT_EQ(status, 0);
    // One name per family, case aside, ordered as the font cache orders its lists.
    std::vector<std::wstring> expected;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        CQB_WString wide;
        wide.SetUtf8(line.c_str());
        expected.emplace_back(wide.c_str());
    }
    auto caseless_less = [](const std::wstring& a, const std::wstring& b) {
        return wcscasecmp(a.c_str(), b.c_str()) < 0;
    };
    std::stable_sort(expected.begin(), expected.end(), caseless_less);
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [](const std::wstring& a, const std::wstring& b) {
                                   return wcscasecmp(a.c_str(), b.c_str()) == 0;
                               }),
                   expected.end());
    ASSERT_FALSE(expected.empty());

    CQB_VemoFontCache lists;
    ASSERT_TRUE(lists.EnumerateSystemFonts(lists.availableFonts));
    lists.SortFontListAndRemoveDuplicates(lists.availableFonts);
    std::vector<std::wstring> names;
    for (const auto& font : lists.availableFonts) {
        names.emplace_back(font_display_name(*font));
    }
    EXPECT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < std::min(names.size(), expected.size()); ++i) {
        EXPECT_EQ(wcscasecmp(names[i].c_str(), expected[i].c_str()), 0) << i;
    }
}

constexpr int kSampleRowHeight = 20;

// The sample area of one row drawn for `font`, as grey levels, rows of equal width.
std::vector<int> sample_pixels(const CQB_VemoFont& font) {
    CQB_VemoFontListPainter painter;
    painter.Build({&font}, HWND());
    constexpr int kWidth = 300;
    constexpr int kHeight = kSampleRowHeight;
    CQB_MemoryCanvas canvas;
    EXPECT_TRUE(canvas.Create(kWidth, kHeight, 32));
    HDC dc = canvas.record->dc;
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_MENU;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, kWidth, kHeight};
    painter.GetAt(0)->Draw(&item, 0, nullptr);
    std::vector<int> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 4 + painter.GetWidestName() + 8; x < kWidth; ++x) {
            pixels.push_back(static_cast<int>(GetPixel(dc, x, y) & 0xFF));
        }
    }
    SelectObject(dc, old_font);
    return pixels;
}

// Ink (grey below 128) cropped to its bounding box, as rows of flags.
struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const {
        return x < width && y < height && ink[static_cast<std::size_t>(y * width + x)];
    }
};

InkMask crop_ink(const std::vector<int>& grey, int width, int height) {
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (grey[static_cast<std::size_t>(y * width + x)] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    InkMask mask;
    if (right < 0) {
        return mask;
    }
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            mask.ink.push_back(grey[static_cast<std::size_t>(y * width + x)] < 128);
        }
    }
    return mask;
}

TEST(FontSources, TheSampleCellMatchesPangoViewsRendering) {
    ASSERT_TOOL("pango-view", "pango1.0-tools");
    TempFolder folder;
    const std::string png = folder.at("sample.png");
    int status = 0;
    command_output("pango-view --font 'DejaVu Sans 12px' --text abcdeABCDE --dpi 96 "
                   "--hinting slight --antialias gray -q -o '" + png + "'",
                   &status);
    ASSERT_EQ(status, 0);
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    std::vector<int> theirs;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture));
        for (int x = 0; x < width; ++x) {
            // Opaque or transparent backgrounds alike: a dark, opaque pixel is ink.
            const std::uint32_t p = row[x];
            const int alpha = static_cast<int>(p >> 24);
            const int green = static_cast<int>((p >> 8) & 0xFF);
            theirs.push_back(alpha > 127 && green < 128 ? 0 : 255);
        }
    }
    cairo_surface_destroy(picture);

    CQB_VemoFont font;
    font.CreateByName(L"DejaVu Sans");
    const std::vector<int> ours = sample_pixels(font);
    const int our_width = static_cast<int>(ours.size()) / kSampleRowHeight;
    const InkMask a = crop_ink(ours, our_width, kSampleRowHeight);
    const InkMask b = crop_ink(theirs, width, height);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(b.width, 0);
    int both = 0;
    int either = 0;
    for (int y = 0; y < std::max(a.height, b.height); ++y) {
        for (int x = 0; x < std::max(a.width, b.width); ++x) {
            both += a.at(x, y) && b.at(x, y) ? 1 : 0;
            either += a.at(x, y) || b.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_GE(static_cast<double>(both) / either, 0.85)
        << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
}

TEST(FontSources, AFontOnlyInAUserFolderDrawsItsSampleInItself) {
    TempFolder folder;
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf",
                               folder.at("one_outline.ttf"));
    CQB_VemoFontCache lists;
    ASSERT_TRUE(lists.LoadFontFilesFromFolder(CQB_FilePath(folder.wpath().c_str()),
                                              lists.availableFonts));
    ASSERT_EQ(lists.availableFonts.size(), 1u);
    const CQB_VemoFont& user = *lists.availableFonts[0];
    EXPECT_EQ(std::wstring(font_display_name(user)), L"Tarnix One Outline Regular");

    // The same name's row where no such face exists: the fallback face draws the sample.
    CQB_VemoFont fallback;
    fallback.CreateByName(L"No Such Family At All");
    fallback.faceName = user.faceName;
    const std::vector<int> own = sample_pixels(user);
    const std::vector<int> other = sample_pixels(fallback);
    ASSERT_EQ(own.size(), other.size());
    int differing = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        differing += std::abs(own[i] - other[i]) > 64 ? 1 : 0;
    }
    // Ten filled squares against ten letters.
    EXPECT_GT(differing, 100);
}

}  // namespace
}  // namespace tarnix::test
