// The clipboard, file drops and the common file dialogs over the headless backend, with the
// backend standing in for the other program, the desktop and the user.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <thread>
#include <string>
#include <vector>

#include "platform/backend_headless/headless_backend.h"
#include "platform/win/clipboard.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/drop.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

using Items = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

std::vector<std::uint8_t> clip_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<UINT> formats() {
    std::vector<UINT> out;
    if (!OpenClipboard(HWND())) {
        return out;
    }
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) {
        out.push_back(f);
    }
    CloseClipboard();
    return out;
}

std::vector<std::uint8_t> data_of(UINT format) {
    std::vector<std::uint8_t> out;
    if (!OpenClipboard(HWND())) {
        return out;
    }
    if (HANDLE h = GetClipboardData(format)) {
        auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
        out.assign(p, p + GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

// A bottom-up DIB of width x height; colour(x, y) gives B, G, R for the row y from the top.
std::vector<std::uint8_t> make_dib(int width, int height, int bits,
                                   std::uint32_t (*colour)(int, int)) {
    const int stride = (width * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> dib(40 + stride * height, 0);
    const std::uint32_t values[] = {40, static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)};
    std::memcpy(dib.data(), values, 12);
    const std::uint16_t planes_bits[] = {1, static_cast<std::uint16_t>(bits)};
    std::memcpy(dib.data() + 12, planes_bits, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* p = &dib[40 + stride * (height - 1 - y) + x * bits / 8];
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
        }
    }
    return dib;
}

std::uint32_t halves(int x, int) {
    return x < 2 ? 0x0000FF : 0x00FF00;  // blue left, green right (B, G, R from the low byte)
}

TEST(WinClipboard, TextPlacedIsOfferedAndReadInEveryTextFormat) {
    UiHarness ui;
    const int claims = ui.backend().clipboard_claims();
    ASSERT_TRUE(platform::set_clipboard_text(L"Größe 5"));
    EXPECT_EQ(ui.backend().clipboard_claims(), claims + 1);
    EXPECT_EQ(formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}));
    EXPECT_EQ(platform::clipboard_text(), L"Größe 5");
    std::vector<std::uint8_t> ansi = data_of(CF_TEXT);
    EXPECT_EQ(std::string(ansi.begin(), ansi.end()), std::string("Gr\xF6\xDF" "e 5") + '\0');
    std::vector<platform::ClipboardOffer> offers = platform::clipboard_offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].target, platform::kTextTarget);
    EXPECT_EQ(std::string(offers[0].bytes.begin(), offers[0].bytes.end()), "Größe 5");
}

TEST(WinClipboard, OpenByOneThreadAtATimeAndCallsNeedItOpen) {
    UiHarness ui;
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, GlobalAlloc(GHND, 4)), HANDLE());
    ASSERT_TRUE(OpenClipboard(HWND()));
    bool other_opened = true;
    std::thread other([&] { other_opened = OpenClipboard(HWND()) != FALSE; });
    other.join();
    EXPECT_FALSE(other_opened);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

TEST(WinClipboard, ForeignTargetsKeepTheOwnersOrder) {
    UiHarness ui;
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> dib = make_dib(4, 2, 32, halves);
    ASSERT_TRUE(platform::dib_to_png(dib.data(), dib.size(), png));

    ui.backend().inject_clipboard(
        Items{{"TARGETS", {}}, {"image/png", png}, {"UTF8_STRING", clip_bytes("hi")}});
    EXPECT_EQ(formats(), (std::vector<UINT>{CF_DIB, CF_BITMAP, CF_DIBV5, CF_UNICODETEXT,
                                            CF_TEXT, CF_OEMTEXT}));
    ui.backend().inject_clipboard(Items{{"UTF8_STRING", clip_bytes("hi")}, {"image/bmp", {}}});
    EXPECT_EQ(formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_DIB,
                                            CF_BITMAP, CF_DIBV5}));
    EXPECT_EQ(platform::clipboard_text(), L"hi");
    EXPECT_TRUE(platform::clipboard_offers().empty()) << "another program owns the contents";
}

TEST(WinClipboard, ForeignPngBecomesA32BitBottomUpDib) {
    UiHarness ui;
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> source = make_dib(4, 2, 24, halves);
    ASSERT_TRUE(platform::dib_to_png(source.data(), source.size(), png));
    ui.backend().inject_clipboard(Items{{"image/png", png}});
    std::vector<std::uint8_t> dib = data_of(CF_DIB);
    ASSERT_EQ(dib.size(), 40u + 4 * 4 * 2);
    std::uint32_t header, compression;
    std::int32_t width, height;
    std::uint16_t bits;
    std::memcpy(&header, &dib[0], 4);
    std::memcpy(&width, &dib[4], 4);
    std::memcpy(&height, &dib[8], 4);
    std::memcpy(&bits, &dib[14], 2);
    std::memcpy(&compression, &dib[16], 4);
    EXPECT_EQ(header, 40u);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2) << "positive: bottom-up";
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(compression, 0u);
    EXPECT_EQ(dib[40 + 0], 0xFF) << "blue on the left";
    EXPECT_EQ(dib[40 + 3 * 4 + 1], 0xFF) << "green on the right";
    std::vector<std::uint8_t> v5 = data_of(CF_DIBV5);
    ASSERT_GE(v5.size(), 124u);
    EXPECT_EQ(v5[0], 124);
    EXPECT_EQ(data_of(CF_BITMAP).size(), 0u) << "no device bitmap is made";
}

TEST(WinClipboard, DibReaderBoundsAndLayouts) {
    platform::DibPixels px;
    std::vector<std::uint8_t> d24 = make_dib(3, 2, 24, halves);
    ASSERT_TRUE(platform::read_dib(d24.data(), d24.size(), px));
    EXPECT_EQ(px.width, 3);
    EXPECT_EQ(px.bgra[0], 0xFF);
    EXPECT_EQ(px.bgra[2 * 4 + 1], 0xFF);
    EXPECT_EQ(px.bgra[3], 255);
    EXPECT_FALSE(platform::read_dib(d24.data(), d24.size() - 1, px)) << "short block";
    std::vector<std::uint8_t> huge = d24;
    const std::int32_t wide = 40000;
    std::memcpy(&huge[4], &wide, 4);
    EXPECT_FALSE(platform::read_dib(huge.data(), huge.size(), px));
    std::vector<std::uint8_t> d8 = d24;
    d8[14] = 8;
    EXPECT_FALSE(platform::read_dib(d8.data(), d8.size(), px)) << "palette bitmaps are refused";
}

TEST(WinClipboard, RegisteredFormatsAndListeners) {
    UiHarness ui;
    HWND window = make_recorder(WS_POPUP, HWND(), {0, 0, 10, 10});
    const UINT id = RegisterClipboardFormatW(L"com.holvane.vemo.obj");
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"COM.holvane.vemo.obj"), id);
    EXPECT_EQ(RegisterClipboardFormatW(L""), 0u);
    ASSERT_TRUE(AddClipboardFormatListener(window));
    ui.pump();
    recorded().clear();
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL marker = GlobalAlloc(GHND, 4);
    *static_cast<std::uint32_t*>(GlobalLock(marker)) = 1234;
    GlobalUnlock(marker);
    SetClipboardData(id, marker);
    CloseClipboard();
    ui.pump();
    EXPECT_EQ(recorded_numbers({WM_CLIPBOARDUPDATE}).size(), 1u);
    EXPECT_EQ(GetClipboardOwner(), window);
    std::vector<platform::ClipboardOffer> offers = platform::clipboard_offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].target, "com.holvane.vemo.obj");
    EXPECT_EQ(offers[0].bytes.size(), 4u);

    recorded().clear();
    ui.backend().inject_clipboard(Items{{"com.holvane.vemo.obj", {1, 2, 3, 4}}});
    ui.pump();
    EXPECT_EQ(recorded_numbers({WM_CLIPBOARDUPDATE}).size(), 1u) << "owner change";
    EXPECT_EQ(data_of(id), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    RemoveClipboardFormatListener(window);
    DestroyWindow(window);
}

TEST(WinClipboard, GlobalBlocksAreBounded) {
    EXPECT_EQ(GlobalAlloc(GHND, kMaxGlobalBlockSize + 1), HGLOBAL());
    HGLOBAL block = GlobalAlloc(GHND, 8);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(GlobalFree(block), HGLOBAL());
    EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is stale";
}

TEST(WinDrop, FileUrisBecomePathsOthersAreSkipped) {
    struct Case {
        const char* uri;
        const wchar_t* path;  // null: no path
    };
    const Case cases[] = {
        {"file:///home/a/b.svg", L"/home/a/b.svg"},
        {"file://localhost/tmp/x%20y.svg", L"/tmp/x y.svg"},
        {"file:///tmp/%C3%A9t%C3%A9.png", L"/tmp/été.png"},
        {"http://example.org/a.svg", nullptr},
        {"file://otherhost/tmp/a.svg", nullptr},
        {"file:///tmp/bad%2", nullptr},
        {"file:///tmp/nul%00", nullptr},
        {"file:///tmp/%FF", nullptr},
    };
    for (const Case& c : cases) {
        std::wstring path;
        const bool ok = platform::file_uri_to_path(c.uri, path);
        EXPECT_EQ(ok, c.path != nullptr) << c.uri;
        if (c.path) {
            EXPECT_EQ(path, c.path) << c.uri;
        }
    }
    EXPECT_EQ(platform::paths_of_uri_list("# comment\r\nfile:///a\r\nhttp://b/c\r\nfile:///d\r\n"),
              (std::vector<std::wstring>{L"/a", L"/d"}));
}

TEST(WinDrop, DropPostsWmDropFilesWithPathsAndPoint) {
    UiHarness ui;
    HWND top = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 200, 100});
    EXPECT_FALSE(ui.backend().inject_drop(top, "file:///tmp/a.svg\r\n", {5, 6}))
        << "not a drop target yet";
    DragAcceptFiles(top, TRUE);
    EXPECT_TRUE(ui.backend().accepts_drops(top));
    EXPECT_TRUE(ChangeWindowMessageFilterEx(top, WM_DROPFILES, MSGFLT_ALLOW, nullptr));
    recorded().clear();
    ASSERT_TRUE(ui.backend().inject_drop(top, "file:///tmp/b.svg\r\nhttp://x/y\r\nfile:///tmp/A.svg\r\n", {30, 40}));
    ui.pump();
    HDROP drop;
    for (const Recorded& r : recorded()) {
        if (r.message == WM_DROPFILES) {
            drop = HDROP(static_cast<std::uint64_t>(r.wparam));
        }
    }
    ASSERT_TRUE(drop);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    wchar_t buffer[64];
    EXPECT_EQ(DragQueryFileW(drop, 1, buffer, 64), 10u);
    EXPECT_STREQ(buffer, L"/tmp/A.svg");
    EXPECT_EQ(DragQueryFileW(drop, 0, nullptr, 0), 10u);
    EXPECT_EQ(DragQueryFileW(drop, 2, buffer, 64), 0u);
    POINT p;
    EXPECT_TRUE(DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    DragFinish(drop);
    EXPECT_EQ(GlobalSize(drop), 0u);
    EXPECT_FALSE(ui.backend().inject_drop(top, "http://x/y\r\n", {1, 1})) << "no path left";
    DestroyWindow(top);
}

struct FileRun {
    std::vector<wchar_t> buffer = std::vector<wchar_t>(2600, L'\0');
    OPENFILENAMEW ofn;
    FileRun(const wchar_t* filter, DWORD flags) {
        ofn.lpstrFilter = filter;
        ofn.lpstrFile = buffer.data();
        ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        ofn.Flags = flags;
    }
};

TEST(WinFileDialogs, RequestFiltersIndexAndSingleChoice) {
    UiHarness ui;
    platform::FileDialogRequest seen;
    ui.backend().set_file_responder([&](const platform::FileDialogRequest& q,
                                        platform::FileDialogAnswer& a) {
        seen = q;
        a.paths = {L"/home/u/out"};
        a.filter_index = 1;
        return true;
    });
    FileRun run(L"SVG (*.svg)\0*.svg\0JPEG (*.jpg)\0*.jpg;*.jpeg\0", OFN_OVERWRITEPROMPT);
    run.ofn.nFilterIndex = 1;
    run.ofn.lpstrDefExt = L"svg";
    run.ofn.lpstrInitialDir = L"/home/u";
    ASSERT_TRUE(GetSaveFileNameW(&run.ofn));
    EXPECT_EQ(seen.kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(seen.title, L"Save As") << "a chooser given no title";
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[1].first, L"JPEG (*.jpg)");
    EXPECT_EQ(seen.filters[1].second, (std::vector<std::wstring>{L"*.jpg", L"*.jpeg"}));
    EXPECT_EQ(seen.filter_index, 0);
    EXPECT_EQ(seen.folder, L"/home/u");
    EXPECT_TRUE(seen.overwrite_prompt);
    EXPECT_STREQ(run.buffer.data(), L"/home/u/out.svg") << "default extension added";
    EXPECT_EQ(run.ofn.nFilterIndex, 2u);
    EXPECT_EQ(run.ofn.nFileOffset, 8);
    EXPECT_EQ(run.ofn.nFileExtension, 12);
}

TEST(WinFileDialogs, MultipleSelectionAndBufferTooSmall) {
    UiHarness ui;
    std::vector<std::wstring> answer = {L"/A/x", L"/A/y", L"/A/z"};
    ui.backend().set_file_responder([&](const platform::FileDialogRequest& q,
                                        platform::FileDialogAnswer& a) {
        a.paths = answer;
        return true;
    });
    FileRun run(nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    ASSERT_TRUE(GetOpenFileNameW(&run.ofn));
    const std::wstring expected(L"/A\0x\0y\0z\0\0", 10);
    EXPECT_EQ(std::wstring(run.buffer.data(), 10), expected);
    answer = {L"/A/only"};
    FileRun single(nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    ASSERT_TRUE(GetOpenFileNameW(&single.ofn));
    EXPECT_STREQ(single.buffer.data(), L"/A/only");
    EXPECT_EQ(single.buffer[8], L'\0');

    answer = {std::wstring(3000, L'n')};
    FileRun small(nullptr, 0);
    EXPECT_FALSE(GetOpenFileNameW(&small.ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(small.buffer[0], static_cast<wchar_t>(3001));
}

TEST(WinFileDialogs, CancelDisablesOwnerOnlyWhileShownAndFolderBrowser) {
    UiHarness ui;
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 50, 50});
    bool owner_enabled_inside = true;
    ui.backend().set_file_responder([&](const platform::FileDialogRequest& q,
                                        platform::FileDialogAnswer& a) {
        owner_enabled_inside = IsWindowEnabled(owner) != FALSE;
        EXPECT_EQ(q.title, q.kind == platform::FileDialogRequest::Kind::Folder
                               ? L"Browse For Folder"
                               : L"Open");
        if (q.kind == platform::FileDialogRequest::Kind::Folder) {
            EXPECT_EQ(q.folder, L"/root");
            a.paths = {L"/root/sub"};
            return true;
        }
        return false;
    });
    FileRun run(nullptr, 0);
    run.ofn.hwndOwner = owner;
    EXPECT_FALSE(GetOpenFileNameW(&run.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled";
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner));

    wchar_t name[kMaxPath];
    BROWSEINFOW info;
    info.hwndOwner = owner;
    info.pszDisplayName = name;
    info.pidlRoot = ILCreateFromPathW(L"/root");
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(name, L"sub");
    wchar_t path[kMaxPath];
    EXPECT_TRUE(SHGetPathFromIDListW(item, path));
    EXPECT_STREQ(path, L"/root/sub");
    wchar_t tiny[4];
    EXPECT_FALSE(SHGetPathFromIDListEx(item, tiny, 4, 0));
    CoTaskMemFree(item);
    CoTaskMemFree(const_cast<LPITEMIDLIST>(info.pidlRoot));
    DestroyWindow(owner);
}

std::vector<std::wstring> g_hook_events;

UINT_PTR file_hook(HWND hwnd, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<OPENFILENAMEW*>(lparam);
        g_hook_events.push_back(L"init " + std::to_wstring(request->lCustData));
    } else if (message == WM_NOTIFY) {
        auto* note = reinterpret_cast<OFNOTIFYW*>(lparam);
        if (note->hdr.code == CDN_SELCHANGE && note->hdr.hwndFrom == hwnd) {
            g_hook_events.push_back(std::wstring(L"selection ") + note->pszFile);
        }
    } else if (message == WM_DESTROY) {
        g_hook_events.push_back(L"destroy");
    }
    return 0;
}

TEST(WinFileDialogs, TheHookHearsOfSelectionChangesForItsPreview) {
    UiHarness ui;
    ui.backend().set_file_responder([](const platform::FileDialogRequest& q,
                                       platform::FileDialogAnswer& a) {
        if (!q.selection_changed) {
            return false;
        }
        q.selection_changed(L"/A/one.svg");
        q.selection_changed(L"/A/two.png");
        a.paths = {L"/A/two.png"};
        return true;
    });
    g_hook_events.clear();
    FileRun run(nullptr, OFN_ENABLEHOOK | OFN_EXPLORER);
    run.ofn.lpfnHook = file_hook;
    run.ofn.lCustData = 42;
    ASSERT_TRUE(GetOpenFileNameW(&run.ofn));
    EXPECT_EQ(g_hook_events, (std::vector<std::wstring>{L"init 42", L"selection /A/one.svg",
                                                        L"selection /A/two.png", L"destroy"}));
    EXPECT_STREQ(run.buffer.data(), L"/A/two.png");
}

}  // namespace
}  // namespace tarnix::test
