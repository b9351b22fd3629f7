// Black & White, Brightness/Contrast, Grayscale and Halftone run from their menu commands on the
// main window over pictures made by the test: the preview's zoom and auto preview, the boxes'
// refusals, the lists shown by method and mode, the matrix orders, and OK's one "FX" step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/settings/app_settings.h"
#include "document/fills/image_object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "geometry/kit/matrix.h"
#include "operations/effects/image_effects.h"
#include "platform/win/common_controls.h"
#include "platform/win/window.h"
#include "tests/support/picture_assets.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/effects/image_fx_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using FxBytes = std::vector<std::uint8_t>;
using FxNames = std::vector<std::string>;

constexpr int kBlackWhiteCommand = 33535;
constexpr int kBrightnessCommand = 33536;
constexpr int kGrayscaleCommand = 33537;
constexpr int kHalftoneCommand = 33540;

// A 24-bit picture whose column x is grey x * 255 / (w - 1), or one grey everywhere.
std::unique_ptr<CQB_VemoObjectImage> image_fx_picture(int w, int h, int grey = -1) {
    CQB_Image picture;
    picture.width = std::uint32_t(w);
    picture.height = std::uint32_t(h);
    picture.bits_per_pixel = 24;
    picture.byte_size = std::uint32_t(w * h * 3);
    picture.pixels.reset(new std::uint8_t[picture.byte_size]);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int v = grey >= 0 ? grey : x * 255 / (w - 1);
            for (int k = 0; k < 3; ++k) {
                picture.pixels[std::size_t((y * w + x) * 3 + k)] = std::uint8_t(v);
            }
        }
    }
    auto object = std::make_unique<CQB_VemoObjectImage>();
    EXPECT_TRUE(object->SetImage(picture, IMAGE_KEEP_COPIES));
    return object;
}

FxBytes image_fx_stored(const CQB_VemoObjectImage& object) {
    CQB_Image back;
    if (!object.LoadSourceBitmap(back) || !back.pixels) {
        return {};
    }
    return FxBytes(back.pixels.get(), back.pixels.get() + back.byte_size);
}

// The first channel of each pixel of a stored 24-bit picture's first row.
FxBytes image_fx_row(const CQB_VemoObjectImage& object, int w) {
    const FxBytes all = image_fx_stored(object);
    FxBytes row;
    for (int x = 0; x < w && std::size_t(x * 3) < all.size(); ++x) {
        row.push_back(all[std::size_t(x * 3)]);
    }
    return row;
}

class ImageFxDialogs : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }

    CQB_VemoObjectImage* add_picture(std::unique_ptr<CQB_VemoObjectImage> picture) {
        CQB_VemoObjectImage* raw = picture.get();
        EXPECT_TRUE(page().AddObject(picture.release(), 0, nullptr));
        page().selection.Add(raw, false, true);
        return raw;
    }
    FxNames history() {
        FxNames names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    void type_into(HWND box, const std::wstring& text) {
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, 0, -1);
        ui_.type(text);
        ui_.key(VK_TAB);
    }
    // A button pressed as a click reports it, before the call returns.
    static void press(HWND dialog, int item) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    // A list entry chosen as a person chooses it.
    static void choose(HWND dialog, int item, int entry) {
        const HWND list = GetDlgItem(dialog, item);
        SendMessageW(list, CB_SETCURSEL, WPARAM(entry), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
    }
    static int chosen(HWND dialog, int item) {
        return int(SendMessageW(GetDlgItem(dialog, item), CB_GETCURSEL, 0, 0));
    }
    static bool shown(HWND dialog, int item) { return IsWindowVisible(GetDlgItem(dialog, item)); }
    static CQB_VemoImageFxDialog* fx_dialog(HWND dialog) {
        return dynamic_cast<CQB_VemoImageFxDialog*>(CQB_Dialog::FromHandle(dialog));
    }
    // The filtered image of each of the effect's records (null where none).
    static std::vector<const CQB_Image*> results(HWND dialog) {
        std::vector<const CQB_Image*> images;
        for (const auto& record : fx_dialog(dialog)->GetImageEffect()->sources) {
            images.push_back(record.second->filteredImage.get());
        }
        return images;
    }
    static RECT item_rect(HWND dialog, int item) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, item), &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ScreenToClient(dialog, &corners[0]);
        ScreenToClient(dialog, &corners[1]);
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    AssetsFolder assets_;
};

TEST_F(ImageFxDialogs, WithoutAutoPreviewThePreviewWaitsForUpdateAndOkAppliesTheLastSettings) {
    GetAppSettings().fx_auto_update = false;
    CQB_VemoObjectImage* ramp = add_picture(image_fx_picture(16, 2));
    std::vector<const CQB_Image*> opened, typed, updated, retyped;
    int threshold = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            opened = results(dialog);
            type_into(GetDlgItem(dialog, CQB_VemoImageFxDialog_BlackWhite::kThresholdBox), L"200");
        },
        [&](HWND dialog) {
            typed = results(dialog);
            threshold = dynamic_cast<CQB_VemoImageFxDialog_BlackWhite*>(fx_dialog(dialog))
                            ->Effect()->settings.threshold;
            press(dialog, CQB_VemoImageFxDialog::kUpdatePreview);
            updated = results(dialog);
            type_into(GetDlgItem(dialog, CQB_VemoImageFxDialog_BlackWhite::kThresholdBox), L"60");
        },
        [&](HWND dialog) {
            retyped = results(dialog);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kBlackWhiteCommand);
    EXPECT_EQ(opened, std::vector<const CQB_Image*>{nullptr});
    EXPECT_EQ(typed, std::vector<const CQB_Image*>{nullptr}) << "no preview until asked";
    EXPECT_EQ(threshold, 200);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_NE(updated[0], nullptr);
    EXPECT_EQ(retyped, updated) << "the shown result stays";
    // Columns are grey 0, 17, 34, 51, 68, ...: above 60 is white.
    const FxBytes expected{0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(image_fx_row(*ramp, 16), expected);
    EXPECT_EQ(history(), FxNames{"FX"});
}

// The preview draws the filtered ramp across its width: black at the dark end, white at the
// light end (a ramp 64 pixels wide fills the width less the fit's rim).
TEST_F(ImageFxDialogs, ThePreviewShowsThePictureFiltered) {
    GetAppSettings().fx_auto_update = true;
    add_picture(image_fx_picture(64, 16));
    Rgba dark{}, light{};
    ui_.run_steps({
        [&](HWND dialog) {
            CQB_DrawContext& shown = fx_dialog(dialog)->Preview().Buffer().Context();
            const int w = shown.Width();
            const int h = shown.Height();
            dark = pixel_at(shown, w * 15 / 100, h / 2);
            light = pixel_at(shown, w * 85 / 100, h / 2);
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kBlackWhiteCommand);
    EXPECT_EQ(dark, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(light, (Rgba{255, 255, 255, 255}));
}

TEST_F(ImageFxDialogs, ZoomingOutStopsAtATenthAndFitShowsEveryPictureLessTheRim) {
    add_picture(image_fx_picture(400, 200));
    auto second = image_fx_picture(200, 200);
    second->TransformPaths(tarnix::geometry::translation(600, 300), kTransformKeep);
    add_picture(std::move(second));
    double opened = 0, out = 0, fitted = 0, expected = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            CQB_VemoControlImageFxPreview& preview = fx_dialog(dialog)->Preview();
            opened = preview.Scale();
            for (int i = 0; i < 10; ++i) {
                press(dialog, CQB_VemoImageFxDialog::kZoomOut);
            }
            out = preview.Scale();
            press(dialog, CQB_VemoImageFxDialog::kZoomFit);
            fitted = preview.Scale();
            RECT client{};
            GetClientRect(GetDlgItem(dialog, CQB_VemoImageFxDialog::kPreview), &client);
            // Both pictures span 800 x 500 internal units.
            expected = std::min(client.right / 800.0, client.bottom / 500.0) - 0.02;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kGrayscaleCommand);
    EXPECT_NEAR(out, 0.1, 1e-12);
    EXPECT_NEAR(fitted, expected, 1e-9);
    EXPECT_NEAR(opened, expected, 1e-9);
    EXPECT_TRUE(history().empty());
}

TEST_F(ImageFxDialogs, CancelAfterPreviewsLeavesThePixelsAndNoStep) {
    GetAppSettings().fx_auto_update = true;
    CQB_VemoObjectImage* ramp = add_picture(image_fx_picture(16, 2));
    const FxBytes before = image_fx_stored(*ramp);
    const CQB_FilePath file = ramp->stored_path;
    bool previewed = false;
    ui_.run_steps({
        [&](HWND dialog) {
            type_into(GetDlgItem(dialog, CQB_VemoImageFxDialog_Brightness::kBrightnessBox), L"50");
        },
        [&](HWND dialog) {
            press(dialog, CQB_VemoImageFxDialog::kUpdatePreview);
            previewed = results(dialog)[0] != nullptr;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kBrightnessCommand);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(ramp->stored_path.IsSamePath(file));
    EXPECT_EQ(image_fx_stored(*ramp), before);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{ramp});
}

TEST_F(ImageFxDialogs, ShrinkingMovesNoAnchoredControlAndGrowingMovesThemByTheGrowth) {
    add_picture(image_fx_picture(8, 8));
    const int items[] = {CQB_VemoImageFxDialog::kPreview, CQB_VemoImageFxDialog::kHorizontalBar,
                         CQB_VemoImageFxDialog::kVerticalBar};
    std::vector<RECT> opened, shrunk, grown;
    ui_.run_steps({
        [&](HWND dialog) {
            for (int item : items) {
                opened.push_back(item_rect(dialog, item));
            }
            RECT frame{};
            GetWindowRect(dialog, &frame);
            SetWindowPos(dialog, HWND(), 0, 0, frame.right - frame.left - 60,
                         frame.bottom - frame.top - 40, SWP_NOMOVE | SWP_NOZORDER);
            for (int item : items) {
                shrunk.push_back(item_rect(dialog, item));
            }
            SetWindowPos(dialog, HWND(), 0, 0, frame.right - frame.left + 30,
                         frame.bottom - frame.top + 20, SWP_NOMOVE | SWP_NOZORDER);
            for (int item : items) {
                grown.push_back(item_rect(dialog, item));
            }
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kBlackWhiteCommand);
    ASSERT_EQ(shrunk.size(), 3u);
    ASSERT_EQ(grown.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i]);
        EXPECT_EQ(shrunk[i].left, opened[i].left);
        EXPECT_EQ(shrunk[i].top, opened[i].top);
        EXPECT_EQ(shrunk[i].right, opened[i].right);
        EXPECT_EQ(shrunk[i].bottom, opened[i].bottom);
    }
    // The preview grows both ways; the bottom bar follows the bottom and grows with the width;
    // the right bar follows the right edge and grows with the height.
    struct Growth {
        int left, top, right, bottom;
    };
    const Growth growth[] = {{0, 0, 30, 20}, {0, 20, 30, 20}, {30, 0, 30, 20}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i]);
        EXPECT_EQ(grown[i].left - opened[i].left, growth[i].left);
        EXPECT_EQ(grown[i].top - opened[i].top, growth[i].top);
        EXPECT_EQ(grown[i].right - opened[i].right, growth[i].right);
        EXPECT_EQ(grown[i].bottom - opened[i].bottom, growth[i].bottom);
    }
}

TEST_F(ImageFxDialogs, APictureThatCannotBeLoadedIsShownAsItIsAndLeftUnchanged) {
    GetAppSettings().fx_auto_update = true;
    CQB_VemoObjectImage* good = add_picture(image_fx_picture(4, 1, 200));
    CQB_VemoObjectImage* lost = add_picture(image_fx_picture(4, 1, 200));
    ASSERT_EQ(std::remove(lost->stored_path.GetPathUtf8().c_str()), 0);
    lost->import_path = CQB_FilePath();
    lost->source_path = CQB_FilePath();
    const CQB_FilePath lost_file = lost->stored_path;
    const CQB_FilePath good_file = good->stored_path;
    bool good_previewed = false, lost_previewed = true;
    ui_.run_steps({
        [&](HWND dialog) {
            const CQB_VemoImageFx* effect = fx_dialog(dialog)->GetImageEffect();
            good_previewed = effect->FindRecord(good)->previewObject != nullptr;
            lost_previewed = effect->FindRecord(lost)->previewObject != nullptr ||
                             effect->FindRecord(lost)->filteredImage != nullptr;
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kHalftoneCommand);
    EXPECT_TRUE(good_previewed);
    EXPECT_FALSE(lost_previewed) << "drawn as it is";
    EXPECT_FALSE(good->stored_path.IsSamePath(good_file));
    EXPECT_TRUE(lost->stored_path.IsSamePath(lost_file)) << "no empty or partial pixels";
    EXPECT_EQ(history(), FxNames{"FX"});
}

TEST_F(ImageFxDialogs, AThresholdOutOfRangeMovesOnlyTheSlider) {
    GetAppSettings().fx_auto_update = true;
    add_picture(image_fx_picture(8, 1));
    std::vector<const CQB_Image*> before, after;
    int threshold = 0, slider = 0;
    std::wstring text;
    ui_.run_steps({
        [&](HWND dialog) {
            before = results(dialog);
            type_into(GetDlgItem(dialog, CQB_VemoImageFxDialog_BlackWhite::kThresholdBox), L"300");
        },
        [&](HWND dialog) {
            after = results(dialog);
            threshold = dynamic_cast<CQB_VemoImageFxDialog_BlackWhite*>(fx_dialog(dialog))
                            ->Effect()->settings.threshold;
            slider = int(SendMessageW(
                GetDlgItem(dialog, CQB_VemoImageFxDialog_BlackWhite::kThresholdSlider),
                TBM_GETPOS, 0, 0));
            text = window_text(GetDlgItem(dialog, CQB_VemoImageFxDialog_BlackWhite::kThresholdBox));
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kBlackWhiteCommand);
    EXPECT_EQ(slider, 255);
    EXPECT_EQ(threshold, 128);
    EXPECT_EQ(text, L"300") << "the text is left";
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NE(before[0], nullptr);
    EXPECT_EQ(after, before) << "no refresh";
}

struct BrightnessBoxCase {
    const wchar_t* typed;
    int stored;
    const wchar_t* shown;
};

TEST_F(ImageFxDialogs, ABrightnessOutOfRangeShowsTheStoredValueAgain) {
    add_picture(image_fx_picture(8, 1));
    const BrightnessBoxCase cases[] = {
        {L"40", 40, L"40"}, {L"150", 40, L"40"}, {L"-101", 40, L"40"}, {L"-100", -100, L"-100"}};
    std::vector<int> stored, slid;
    std::vector<std::wstring> texts;
    UiHarness::Steps run;
    for (std::size_t i = 0; i <= std::size(cases); ++i) {
        run.push_back([&, i](HWND dialog) {
            auto* brightness = dynamic_cast<CQB_VemoImageFxDialog_Brightness*>(fx_dialog(dialog));
            if (i > 0) {
                stored.push_back(brightness->Effect()->settings.brightness);
                slid.push_back(int(SendMessageW(
                    GetDlgItem(dialog, CQB_VemoImageFxDialog_Brightness::kBrightnessSlider),
                    TBM_GETPOS, 0, 0)));
                texts.push_back(window_text(
                    GetDlgItem(dialog, CQB_VemoImageFxDialog_Brightness::kBrightnessBox)));
            }
            if (i < std::size(cases)) {
                type_into(GetDlgItem(dialog, CQB_VemoImageFxDialog_Brightness::kBrightnessBox),
                          cases[i].typed);
            } else {
                ui_.click(GetDlgItem(dialog, IDCANCEL));
            }
        });
    }
    ui_.run_steps(run);
    command(kBrightnessCommand);
    ASSERT_EQ(stored.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i], cases[i].stored);
        EXPECT_EQ(slid[i], cases[i].stored);
        EXPECT_EQ(texts[i], cases[i].shown);
    }
}

TEST_F(ImageFxDialogs, OrderedDitheringShowsTheMatrixAndPatternListsAndTheOthersHideThem) {
    add_picture(image_fx_picture(8, 1));
    // None, Ordered, Floyd, Jarvis, Stucki.
    const bool expected[] = {false, true, false, false, false};
    std::vector<bool> seen;
    std::vector<int> stored;
    ui_.run_steps({
        [&](HWND dialog) {
            auto* gray = dynamic_cast<CQB_VemoImageFxDialog_Grayscale*>(fx_dialog(dialog));
            for (int method : {1, 0, 1, 2, 3, 4}) {
                choose(dialog, CQB_VemoImageFxDialog_DitherBase::kMethodList, method);
                stored.push_back(gray->Effect()->settings.ditherMethod);
                const bool all = shown(dialog, 2128) && shown(dialog, 2129) &&
                                 shown(dialog, 2130) && shown(dialog, 2131);
                const bool none = !shown(dialog, 2128) && !shown(dialog, 2129) &&
                                  !shown(dialog, 2130) && !shown(dialog, 2131);
                EXPECT_TRUE(all || none) << method;
                seen.push_back(all);
            }
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kGrayscaleCommand);
    EXPECT_EQ(stored, (std::vector<int>{1, 0, 1, 2, 3, 4}));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[0]);
    for (int method = 0; method < 5; ++method) {
        EXPECT_EQ(seen[std::size_t(method + 1)], expected[method]) << method;
    }
}

TEST_F(ImageFxDialogs, HalftoneErrorDiffusionShowsOnlyTheDiffusionRowAndDitheringTheOthers) {
    add_picture(image_fx_picture(8, 1));
    struct Seen {
        bool diffusion, matrix, pattern;
    };
    std::vector<Seen> seen;
    ui_.run_steps({
        [&](HWND dialog) {
            using H = CQB_VemoImageFxDialog_Halftone;
            const auto look = [&] {
                seen.push_back({shown(dialog, H::kDiffusionList) && shown(dialog, H::kDiffusionLabel),
                                shown(dialog, H::kMatrixList) && shown(dialog, H::kMatrixLabel),
                                shown(dialog, H::kPatternList) && shown(dialog, H::kPatternLabel)});
                EXPECT_EQ(shown(dialog, H::kDiffusionList), shown(dialog, H::kDiffusionLabel));
                EXPECT_EQ(shown(dialog, H::kMatrixList), shown(dialog, H::kPatternLabel));
            };
            look();
            choose(dialog, H::kModeList, 1);
            look();
            choose(dialog, H::kModeList, 0);
            look();
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kHalftoneCommand);
    ASSERT_EQ(seen.size(), 3u);
    const Seen expected[] = {{false, true, true}, {true, false, false}, {false, true, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].diffusion, expected[i].diffusion);
        EXPECT_EQ(seen[i].matrix, expected[i].matrix);
        EXPECT_EQ(seen[i].pattern, expected[i].pattern);
    }
}

struct MatrixEntryCase {
    int entry, order;
};

TEST_F(ImageFxDialogs, TheMatrixEntriesAreTheOrdersTheyNameBothWays) {
    const MatrixEntryCase cases[] = {{0, 2}, {1, 4}, {2, 8}};
    for (const MatrixEntryCase& c : cases) {
        EXPECT_EQ(tarnix::ui::matrix_order_of_entry(c.entry), c.order);
        EXPECT_EQ(tarnix::ui::matrix_entry_of_order(c.order), c.entry);
    }
    for (int order : {0, 1, 3, 5, 6, 7, 9}) {
        EXPECT_EQ(tarnix::ui::matrix_entry_of_order(order), -1) << order;
    }
    for (int entry : {-1, 3}) {
        EXPECT_EQ(tarnix::ui::matrix_order_of_entry(entry), 0) << entry;
    }

    add_picture(image_fx_picture(8, 1));
    int gray_opened = -1, gray_stored = 0, halftone_opened = -1, halftone_stored = 0;
    ui_.run_steps({
        [&](HWND dialog) {
            gray_opened = chosen(dialog, CQB_VemoImageFxDialog_DitherBase::kMatrixList);
            choose(dialog, CQB_VemoImageFxDialog_DitherBase::kMatrixList, 1);
            gray_stored = dynamic_cast<CQB_VemoImageFxDialog_Grayscale*>(fx_dialog(dialog))
                              ->Effect()->settings.ditherSize;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kGrayscaleCommand);
    ui_.run_steps({
        [&](HWND dialog) {
            halftone_opened = chosen(dialog, CQB_VemoImageFxDialog_Halftone::kMatrixList);
            choose(dialog, CQB_VemoImageFxDialog_Halftone::kMatrixList, 1);
            halftone_stored = dynamic_cast<CQB_VemoImageFxDialog_Halftone*>(fx_dialog(dialog))
                                  ->Effect()->settings.size;
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    command(kHalftoneCommand);
    EXPECT_EQ(gray_opened, 2) << "8x8";
    EXPECT_EQ(gray_stored, 4);
    EXPECT_EQ(halftone_opened, 2) << "8x8";
    EXPECT_EQ(halftone_stored, 4);
}

TEST_F(ImageFxDialogs, HalftoneWithStuckiDiffusionFiltersByStucki) {
    // A row of grey 90 against the halftone's threshold 100 (worked in the effect's own test):
    // Stucki gives 0 255 0 0 255 0, Floyd-Steinberg 0 255 0 255 0 0.
    CQB_VemoObjectImage* row = add_picture(image_fx_picture(6, 1, 90));
    ui_.run_steps({
        [&](HWND dialog) {
            choose(dialog, CQB_VemoImageFxDialog_Halftone::kModeList, 1);
            choose(dialog, CQB_VemoImageFxDialog_Halftone::kDiffusionList, 1);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
    });
    command(kHalftoneCommand);
    EXPECT_EQ(image_fx_row(*row, 6), (FxBytes{0, 255, 0, 0, 255, 0}));
    EXPECT_EQ(history(), FxNames{"FX"});
}

}  // namespace
}  // namespace tarnix::test
