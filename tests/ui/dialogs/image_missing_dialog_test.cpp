// The Image Missing dialog run from its resource and driven with real clicks: each button's
// answer, a cancelled chooser, and a project's missing pictures relocated from the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/backend.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "tests/support/test_resources.h"
#include "tests/ui/main_window_test.h"
#include "ui/dialogs/image_missing_dialog.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

std::wstring missing_window_text(HWND hwnd) {
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

void collect_images(CQB_VemoObject& object, std::vector<CQB_VemoObjectImage*>& out) {
    if (auto* image = dynamic_cast<CQB_VemoObjectImage*>(&object)) {
        out.push_back(image);
    }
    for (const auto& child : object.children) {
        collect_images(*child, out);
    }
}

class ImageMissing : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ui_.answer_file_dialogs(&answer_, &requests_);
    }
    HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

    std::vector<platform::FileDialogRequest> requests_;
    std::wstring answer_;
};

TEST_F(ImageMissing, EachButtonAnswersAndTheCloseBoxIsNeitherRelocateNorIgnoreAll) {
    struct Case {
        int button;  // 0: the close box
        INT_PTR answer;
    };
    const Case cases[] = {
        {IDCANCEL, CQB_VemoImageMissingDialog::kAnswerIgnore},
        {CQB_VemoImageMissingDialog::kIgnoreAllButton,
         CQB_VemoImageMissingDialog::kAnswerIgnoreAll},
        {0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CQB_VemoImageMissingDialog dialog(window_.get(), CQB_WString(L"/gone/pic.png (Logo)"));
        std::wstring shown;
        std::wstring caption;
        ui_.when_active([&](HWND active) {
            caption = missing_window_text(active);
            shown = missing_window_text(item(active, CQB_VemoImageMissingDialog::kPathText));
            if (c.button != 0) {
                ui_.click(item(active, c.button));
            } else {
                PostMessageW(active, WM_CLOSE, 0, 0);
            }
        });
        const INT_PTR answer = dialog.Run(window_->GetHwnd());
        EXPECT_EQ(caption, L"Image Missing");
        EXPECT_EQ(shown, L"/gone/pic.png (Logo)");
        if (c.button != 0) {
            EXPECT_EQ(answer, c.answer);
        } else {
            EXPECT_NE(answer, CQB_VemoImageMissingDialog::kAnswerRelocated);
            EXPECT_NE(answer, CQB_VemoImageMissingDialog::kAnswerIgnoreAll);
        }
        EXPECT_TRUE(dialog.Chosen().IsEmpty());
    }
    EXPECT_TRUE(requests_.empty());
}

TEST_F(ImageMissing, ACancelledChooserKeepsTheDialogAndAChosenFileEndsIt) {
    CQB_VemoImageMissingDialog dialog(window_.get(), CQB_WString(L"/gone/pic.png"));
    std::wstring shown_after_cancel;
    bool open_after_cancel = false;
    ui_.when_active([&](HWND active) {
        ui_.click(item(active, CQB_VemoImageMissingDialog::kRelocate));
        ui_.when_idle([&, active] {
            open_after_cancel = IsWindow(active) && IsWindowVisible(active);
            shown_after_cancel =
                missing_window_text(item(active, CQB_VemoImageMissingDialog::kPathText));
            answer_ = L"/found/pic.png";
            ui_.click(item(active, CQB_VemoImageMissingDialog::kRelocate));
        });
    });
    EXPECT_EQ(dialog.Run(window_->GetHwnd()), CQB_VemoImageMissingDialog::kAnswerRelocated);
    EXPECT_TRUE(open_after_cancel);
    EXPECT_EQ(shown_after_cancel, L"/gone/pic.png");
    EXPECT_EQ(dialog.Chosen().GetPathUtf8(), "/found/pic.png");

    ASSERT_EQ(requests_.size(), 2u);
    const platform::FileDialogRequest& q = requests_[0];
    EXPECT_EQ(q.kind, platform::FileDialogRequest::Kind::Open);
    EXPECT_EQ(q.title, L"Choose an image");
    std::vector<std::wstring> names;
    for (const auto& [name, patterns] : q.filters) {
        names.push_back(name);
    }
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"All Images", L"Bitmap (*.bmp)", L"GIF (*.gif)",
                                         L"JPEG (*.jpg)", L"PNG (*.png)", L"All Files (*.*)"}));
    ASSERT_FALSE(q.filters.empty());
    EXPECT_EQ(q.filters[0].second,
              (std::vector<std::wstring>{L"*.bmp", L"*.gif", L"*.jpg", L"*.jpeg", L"*.png"}));
}

TEST_F(ImageMissing, OpeningAProjectRelocatesOnePictureAndIgnoresTheOther) {
    const std::string source = std::string(TARNIX_SOURCE_DIR) + "/tests/data/pictures/small.png";
    const std::string found = temp_.at("found.png");
    fs::copy_file(source, found, fs::copy_options::overwrite_existing);
    const std::string project = temp_.at("lacking.tx5");
    {
        std::ofstream out(project, std::ios::binary);
        out << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"5\" "
               "version_minor=\"30\" product=\"tarnix2\">\n"
               "<vemo5_data><pages current=\"0\"><page id=\"1\"><objects>\n"
               "<image img_src2=\"/gone/a.png\" img_w=\"10\" img_h=\"10\" />\n"
               "<image img_src2=\"/gone/b.png\" img_w=\"10\" img_h=\"10\" />\n"
               "</objects></page></pages></vemo5_data>\n</korrand>\n</xml>\n";
    }
    std::vector<std::wstring> shown;
    ui_.when_active([&](HWND first) {
        shown.push_back(missing_window_text(item(first, CQB_VemoImageMissingDialog::kPathText)));
        answer_ = CQB_WString(found.c_str()).c_str();
        ui_.click(item(first, CQB_VemoImageMissingDialog::kRelocate));
        ui_.when_active([&](HWND second) {
            shown.push_back(
                missing_window_text(item(second, CQB_VemoImageMissingDialog::kPathText)));
            ui_.click(item(second, IDCANCEL));
        });
    });
    ASSERT_TRUE(window_->OpenProject(CQB_FilePath(CQB_WString(project.c_str()).c_str()), 0));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"a.png", L"b.png"}));

    CQB_VemoDocument* opened = window_->GetCurrentDocument();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, document_);
    std::vector<CQB_VemoObjectImage*> images;
    for (const auto& page : opened->pages) {
        collect_images(*page->GetRoot(), images);
    }
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->pixel_width, 8) << "reloaded from the chosen file";
    EXPECT_NE(images[1]->pixel_width, 8) << "the ignored one stays a placeholder";
}

}  // namespace
}  // namespace tarnix::test
