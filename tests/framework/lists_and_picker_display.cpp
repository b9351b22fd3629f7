// A report list with swatch images, a folder tree and the colour picker under an X server:
// XTest input, pixels read back from the server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/colors/color_button.h"
#include "framework/colors/color_picker.h"
#include "core/draw/image.h"
#include "framework/controls/image_control.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kLists = 403;
constexpr int kTickMs = 40;
constexpr int kGiveUpTicks = 750;
constexpr std::uint32_t kFolderYellow = 0x20C8F0;  // 0x00BBGGRR of (240, 200, 32)

unsigned rgb_of(COLORREF c) {
    return ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
}

bool near_colour(unsigned a, unsigned b, int tolerance = 8) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

unsigned pixel_at(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    unsigned rgb = 0xff00ff;
    platform::x_read_pixel(client, &rgb);
    return rgb;
}

POINT in_dialog(HWND dialog, HWND control, POINT at) {
    MapWindowPoints(control, dialog, &at, 1);
    return at;
}

HBITMAP solid_strip(std::vector<std::uint32_t> colours, int side) {
    int n = static_cast<int>(colours.size());
    std::vector<std::uint32_t> px(std::size_t(side) * side * n);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side * n; ++x) {
            px[std::size_t(y) * side * n + x] = colours[x / side];
        }
    }
    return CreateBitmap(side * n, side, 1, 32, px.data());
}

class Host : public CQB_Dialog {
public:
    Host() : button(this) {}
    bool OnInitDialog() override {
        HWND h = GetHwnd();
        list.AttachToDialogItem(50, h, kLists);
        tree.AttachToDialogItem(60, h, kLists);
        button.AttachToDialogItem(70, h, kLists);
        CQB_Color white;
        white.SetRgb(1, 1, 1);
        button.SetColor(white, false);
        list.InsertColumn(0, L"Colour", 120);
        list.InsertColumn(1, L"Name", 80);
        HIMAGELIST swatches = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
        HBITMAP strip = solid_strip({0xFF0000, 0x0000FF}, 16);  // red, blue
        ImageList_Add(swatches, strip, HBITMAP());
        DeleteObject(strip);
        list.SetImageList(swatches);
        for (int i = 0; i < 2; ++i) {
            std::wstring text = i == 0 ? L"Red" : L"Blue";
            CQB_ControlListView::Item item;
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.item = i;
            item.image = i;
            item.text = text.data();
            list.InsertItem(item);
        }
        // Closed and open folder images (yellow, and yellow with a dark band).
        folders = ImageList_Create(16, 16, ILC_COLOR32, 2, 2);
        HBITMAP icons = solid_strip({0xF0C820, 0xF0C820}, 16);
        ImageList_Add(folders, icons, HBITMAP());
        DeleteObject(icons);
        SendMessageW(tree.GetHwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL, handle_param(folders));
        auto first = tree.InsertItem(TVI_ROOT, L"Designs", 1, 0, 1);
        tree.InsertItem(first, L"Shapes", 2, 0, 1);
        tree.InsertItem(first, L"Letters", 3, 0, 1);
        tree.InsertItem(TVI_ROOT, L"Fonts", 4, 0, 1);
        return true;
    }
    bool OnCommand(int id, MSG*) override {
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(id);
            return true;
        }
        return false;
    }
    CQB_ControlListView list;
    CQB_ControlTree tree;
    CQB_ControlColorButton button;
    HIMAGELIST folders;
};

struct Script {
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    int ticks = 0;
    CQB_Dialog* host = nullptr;
};
Script* g_script = nullptr;

void tick(HWND, UINT, UINT_PTR, DWORD) {
    Script& s = *g_script;
    if (!s.host || !s.host->GetHwnd()) {
        return;
    }
    if (++s.ticks > kGiveUpTicks) {
        s.host->EndDialog(-2);
        return;
    }
    if (s.ticks % 6 == 0 && s.next < s.steps.size()) {
        s.steps[s.next++]();
    }
}

class ListsDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no X display";
        }
        std::string error;
        auto backend = platform::create_gdk_backend(&error);
        ASSERT_TRUE(backend) << error;
        platform::set_backend(std::move(backend));
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        const std::string root = TARNIX_SOURCE_DIR;
        // The tests' pictures stand in for the program's own.
        writer.set_replace_duplicates(true);
        for (const std::string& folder : {root + "/resources", root + "/tests/data/framework"}) {
            ASSERT_TRUE(tarnix::res::compile_resource_folder(folder, writer, &errors))
                << (errors.empty() ? folder : errors.front());
        }
        auto pack = tarnix::res::ResourcePack::read(writer.finish(), &error);
        ASSERT_TRUE(pack) << error;
        module_ = platform::load_resource_module(std::move(pack));
        platform::set_program_module(module_);
    }
    void TearDown() override {
        platform::set_program_module(HINSTANCE());
        if (module_) {
            platform::free_resource_module(module_);
        }
        platform::set_backend(nullptr);
    }
    HINSTANCE module_;
};

TEST_F(ListsDisplay, SwatchRowsSelectionFolderTreeAndPicker) {
    Host host;
    Script s;
    s.host = &host;
    CQB_ColorPickerDialog* picker = nullptr;
    CQB_ControlColorButton::SetPickerHook([&](CQB_ColorPickerDialog& p) { picker = &p; });
    unsigned swatch0 = 0, swatch1 = 0, selected_text = 0, child_icon = 0, child_row_before = 0;
    unsigned old_swatch = 0, new_swatch = 0, bar_top = 0, bar_bottom = 0;
    auto item_rect = [&](int index, int part) {
        RECT r;
        r.left = part;
        SendMessageW(host.list.GetHwnd(), LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return r;
    };
    s.steps = {
        [&] {
            HWND d = host.GetHwnd();
            RECT label = item_rect(1, LVIR_LABEL);
            platform::x_click(d, in_dialog(d, host.list.GetHwnd(),
                                           POINT{label.right - 10, (label.top + label.bottom) / 2}),
                              1);
            // The second root row before the first folder opens.
            child_row_before = pixel_at(host.tree.GetHwnd(), POINT{19 + 19 + 8, 18 + 9});
        },
        [&] {
            HWND d = host.GetHwnd();
            platform::x_click(d, in_dialog(d, host.tree.GetHwnd(), POINT{9, 9}), 1);
        },
        [&] {
            HWND lv = host.list.GetHwnd();
            RECT icon0 = item_rect(0, LVIR_ICON);
            RECT icon1 = item_rect(1, LVIR_ICON);
            swatch0 = pixel_at(lv, POINT{icon0.left + 8, (icon0.top + icon0.bottom) / 2});
            swatch1 = pixel_at(lv, POINT{icon1.left + 8, (icon1.top + icon1.bottom) / 2});
            RECT label = item_rect(1, LVIR_LABEL);
            selected_text = pixel_at(lv, POINT{label.right - 4, label.top + 2});
            // The first child, one level in, shows its folder image on the second row.
            child_icon = pixel_at(host.tree.GetHwnd(), POINT{19 + 19 + 8, 18 + 9});
            HWND d = host.GetHwnd();
            platform::x_click(d, in_dialog(d, host.button.GetHwnd(), POINT{10, 6}), 1);
        },
        [&] {
            if (!picker) {
                return;
            }
            HWND old_box = picker->OldBox().GetHwnd();
            HWND new_box = picker->NewBox().GetHwnd();
            RECT r;
            GetClientRect(old_box, &r);
            old_swatch = pixel_at(old_box, POINT{r.right / 2, r.bottom / 2});
            GetClientRect(new_box, &r);
            new_swatch = pixel_at(new_box, POINT{r.right / 2, r.bottom / 2});
            HWND bar = picker->ModelsPane().Bar().GetHwnd();
            GetClientRect(bar, &r);
            // One row in at the top: the server shows the first row of the freshly shown
            // pane's bar as background (the surface itself holds red there).
            bar_top = pixel_at(bar, POINT{r.right / 2, 1});
            bar_bottom = pixel_at(bar, POINT{r.right / 2, r.bottom - 1});
            PostMessageW(picker->GetHwnd(), WM_COMMAND, IDCANCEL, 0);
        },
        [&] { host.EndDialog(IDOK); },
    };
    g_script = &s;
    UINT_PTR timer = SetTimer(HWND(), 0, kTickMs, tick);
    INT_PTR result = host.DoModal(nullptr, MAKEINTRESOURCEW(kLists), HWND(), kLists);
    KillTimer(HWND(), timer);
    g_script = nullptr;
    CQB_ControlColorButton::SetPickerHook({});
    ImageList_Destroy(host.folders);

    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(near_colour(swatch0, 0xFF0000)) << std::hex << swatch0;
    EXPECT_TRUE(near_colour(swatch1, 0x0000FF)) << std::hex << swatch1;
    EXPECT_TRUE(near_colour(selected_text, rgb_of(GetSysColor(COLOR_HIGHLIGHT))))
        << std::hex << selected_text;
    EXPECT_TRUE(near_colour(child_icon, rgb_of(kFolderYellow))) << std::hex << child_icon;
    EXPECT_FALSE(near_colour(child_row_before, rgb_of(kFolderYellow)))
        << "nothing there before the folder opened";
    ASSERT_TRUE(picker);
    EXPECT_TRUE(near_colour(old_swatch, 0xFFFFFF)) << std::hex << old_swatch;
    EXPECT_TRUE(near_colour(new_swatch, 0xFFFFFF)) << std::hex << new_swatch;
    // Row i of the bar has hue 360 - i * 360 / height: the last rows are a few degrees short of
    // red, about 12 levels of green for a bar under 300 pixels.
    EXPECT_TRUE(near_colour(bar_top, 0xFF0000, 12)) << std::hex << bar_top;
    EXPECT_TRUE(near_colour(bar_bottom, 0xFF0000, 12)) << std::hex << bar_bottom;
}

class PictureHost : public CQB_Dialog {
public:
    bool OnInitDialog() override {
        if (!image.Create(this, 90, RECT{10, 10, 214, 214})) {
            return true;
        }
        // 100 x 50: the left half red, the right half blue (R, G, B, A rows).
        picture.width = 100;
        picture.height = 50;
        picture.bits_per_pixel = 32;
        picture.byte_size = 100 * 50 * 4;
        picture.pixels = std::make_unique<std::uint8_t[]>(picture.byte_size);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 100; ++x) {
                std::uint8_t* p = &picture.pixels[(y * 100 + x) * 4];
                p[0] = x < 50 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 50 ? 0 : 255;
                p[3] = 255;
            }
        }
        image.SetImage(picture, 0);
        return true;
    }
    bool OnCommand(int id, MSG*) override {
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(id);
            return true;
        }
        return false;
    }
    CQB_ControlImage image;
    CQB_Image picture;
};

TEST_F(ListsDisplay, ImageControlShowsItsPictureCentred) {
    PictureHost host;
    unsigned left = 0, right = 0, outside = 0;
    Script s;
    s.host = &host;
    s.steps = {
        [&] {
            // The 200 x 200 client shows the picture at (50, 75)-(150, 125).
            HWND w = host.image.GetHwnd();
            left = pixel_at(w, POINT{75, 100});
            right = pixel_at(w, POINT{125, 100});
            outside = pixel_at(w, POINT{100, 30});
            host.EndDialog(IDOK);
        },
    };
    g_script = &s;
    UINT_PTR timer = SetTimer(HWND(), 0, kTickMs, tick);
    INT_PTR result = host.DoModal(nullptr, MAKEINTRESOURCEW(400), HWND(), 400);
    KillTimer(HWND(), timer);
    g_script = nullptr;
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(near_colour(left, 0xFF0000)) << std::hex << left;
    EXPECT_TRUE(near_colour(right, 0x0000FF)) << std::hex << right;
    EXPECT_TRUE(near_colour(outside, 0x000000)) << std::hex << outside;
}

}  // namespace
}  // namespace tarnix::test
