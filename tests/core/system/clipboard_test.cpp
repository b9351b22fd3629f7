// CQB_Clipboard over the windowing layer's clipboard, another program played by the headless
// backend.
#include "core/system/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/clipboard.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Items = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

std::vector<std::uint8_t> dib_of(int width, int height, int bits, std::int32_t claimed_height = 0) {
    const int stride = (width * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> dib(40 + stride * height, 0);
    const std::int32_t h = claimed_height ? claimed_height : height;
    const std::uint32_t head[] = {40, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(h)};
    std::memcpy(dib.data(), head, 12);
    const std::uint16_t pb[] = {1, static_cast<std::uint16_t>(bits)};
    std::memcpy(dib.data() + 12, pb, 4);
    // Bottom row red, top row blue (B, G, R in memory).
    for (int x = 0; x < width; ++x) {
        dib[40 + x * bits / 8 + 2] = 0xFF;
        dib[40 + stride * (height - 1) + x * bits / 8] = 0xFF;
    }
    return dib;
}

void place(UINT format, const std::vector<std::uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
}

std::vector<std::uint8_t> text_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Clipboard, UnicodeTextWinsOverAnsi) {
    UiHarness ui;
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    place(CF_TEXT, text_bytes(std::string("ansi") + '\0'));
    const wchar_t wide[] = L"wide \u2713";
    place(CF_UNICODETEXT, std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(wide),
                                                    reinterpret_cast<const std::uint8_t*>(wide) + sizeof wide));
    CloseClipboard();
    CQB_Clipboard clipboard;
    CQB_WString text;
    ASSERT_TRUE(clipboard.GetText(text, HWND()));
    EXPECT_STREQ(text.c_str(), L"wide \u2713");
    EXPECT_TRUE(clipboard.IsFormatAvailable(1));
    EXPECT_FALSE(clipboard.IsFormatAvailable(2));

    ASSERT_TRUE(clipboard.SetText(L"mat", HWND()));
    ASSERT_TRUE(clipboard.GetText(text, HWND()));
    EXPECT_STREQ(text.c_str(), L"mat");
    EXPECT_TRUE(clipboard.RenderText());
}

TEST(Clipboard, AvailableFormatIsTheOneListedFirst) {
    UiHarness ui;
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> dib = dib_of(2, 2, 24);
    ASSERT_TRUE(platform::dib_to_png(dib.data(), dib.size(), png));
    CQB_Clipboard clipboard;
    ASSERT_TRUE(clipboard.RegisterPrivateFormat(kPrivateObjectFormat, 0));
    struct Case {
        Items items;
        std::uint32_t wanted;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{{"image/png", png}, {"UTF8_STRING", text_bytes("t")}}, 7, 2},
        {{{"UTF8_STRING", text_bytes("t")}, {"image/png", png}}, 7, 1},
        {{{"UTF8_STRING", text_bytes("t")}, {"image/png", png}}, 2, 2},
        {{{"image/png", png}}, 1, 0},
        {{{"com.holvane.vemo.obj", {1, 0, 0, 0}}, {"UTF8_STRING", text_bytes("t")}}, 7, 3},
    };
    for (const Case& c : cases) {
        ui.backend().inject_clipboard(c.items);
        std::uint32_t format = 0;
        EXPECT_EQ(clipboard.GetAvailableFormat(c.wanted, &format, HWND()), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(format, CF_UNICODETEXT);
        }
    }
}

TEST(Clipboard, PrivateMarkerNeedsTheRegisteredFormat) {
    UiHarness ui;
    CQB_Clipboard clipboard;
    ASSERT_TRUE(clipboard.SetText(L"keep", HWND()));
    const DWORD sequence = GetClipboardSequenceNumber();
    EXPECT_FALSE(clipboard.SetPrivateMarker(kPrivateObjectMarker, HWND()));
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence) << "clipboard untouched";
    CQB_WString text;
    ASSERT_TRUE(clipboard.GetText(text, HWND()));
    EXPECT_STREQ(text.c_str(), L"keep");

    ASSERT_TRUE(clipboard.RegisterPrivateFormat(kPrivateObjectFormat, 0));
    ASSERT_TRUE(clipboard.SetPrivateMarker(kPrivateObjectMarker, HWND()));
    EXPECT_EQ(clipboard.GetAvailableFormat(7, nullptr, HWND()), 3u);
    std::vector<platform::ClipboardOffer> offers = platform::clipboard_offers();
    ASSERT_EQ(offers.size(), 1u);
    std::uint32_t value = 0;
    std::memcpy(&value, offers[0].bytes.data(), 4);
    EXPECT_EQ(value, 1234u);
}

TEST(Clipboard, BitmapsSavedInTurnAndBadOnesRefused) {
    // The program makes its temporary folder at start; on a fresh machine no earlier test may have.
    ASSERT_TRUE(EnsureProgramTempFolder());
    UiHarness ui;
    CQB_Clipboard clipboard;
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> source = dib_of(3, 2, 24);
    ASSERT_TRUE(platform::dib_to_png(source.data(), source.size(), png));
    ui.backend().inject_clipboard(Items{{"image/png", png}});
    CQB_FilePath first, second;
    ASSERT_TRUE(clipboard.SaveBitmapToTempFile(first, HWND()));
    ASSERT_TRUE(clipboard.SaveBitmapToTempFile(second, HWND()));
    EXPECT_EQ(first.GetFileName(), L"cb1.bmp");
    EXPECT_EQ(second.GetFileName(), L"cb2.bmp");
    std::ifstream in(first.GetPathUtf8(), std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 14u + 40 + 3 * 2 * 4);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(static_cast<std::uint8_t>(file[54 + 2]), 0xFF) << "bottom row red";

    // A 24-bit DIB placed by this process reads as a 24-bit image, top row first.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    place(CF_DIB, dib_of(3, 2, 24));
    CloseClipboard();
    CQB_Image image;
    ASSERT_TRUE(clipboard.GetBitmap(image, HWND()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bits_per_pixel, 24);
    std::uint32_t colour = 0;
    ASSERT_TRUE(image.GetPixel(0, 0, colour));
    EXPECT_EQ(colour, 0xFF0000u) << "top row blue";
    ASSERT_TRUE(image.GetPixel(2, 1, colour));
    EXPECT_EQ(colour, 0x0000FFu) << "bottom row red";

    // A header that claims more rows than the block holds.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    place(CF_DIB, dib_of(3, 2, 24, 50));
    CloseClipboard();
    CQB_Image untouched;
    EXPECT_FALSE(clipboard.GetBitmap(untouched, HWND()));
    EXPECT_EQ(untouched.width, 0u);
    CQB_FilePath third;
    EXPECT_FALSE(clipboard.SaveBitmapToTempFile(third, HWND()));

    // The clipboard held by another thread: nothing written, false.
    ASSERT_TRUE(OpenClipboard(HWND()));
    bool saved = true;
    std::thread other([&] {
        CQB_FilePath path;
        saved = clipboard.SaveBitmapToTempFile(path, HWND());
    });
    other.join();
    CloseClipboard();
    EXPECT_FALSE(saved);
}

}  // namespace
}  // namespace tarnix::test
