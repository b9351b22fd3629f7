// The QR Code dialog run from Effects > QR Code: its opening, the fields of each kind, the size in
// the document's unit, the too-long refusal, and the placed shape read back by zbarimg.
#include "ui/dialogs/effects/qr_code_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "formats/svg/svg_importer.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/dialogs/zbar_scan.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kQRCommand = 33582;
using QRDialog = CQB_VemoQRCodeGeneratorDialog;

bool qr_dialog_visible(HWND dialog, int item) {
    return (GetWindowLongW(GetDlgItem(dialog, item), GWL_STYLE) & WS_VISIBLE) != 0;
}

void qr_dialog_choose(HWND dialog, int index) {
    const HWND list = GetDlgItem(dialog, QRDialog::kKind);
    SendMessageW(list, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(QRDialog::kKind, CBN_SELCHANGE),
                 static_cast<LPARAM>(list.value));
}

// Typed over, then left as a person would.
void qr_dialog_commit(HWND dialog, int item, const wchar_t* text) {
    SetWindowTextW(GetDlgItem(dialog, item), text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                 static_cast<LPARAM>(GetDlgItem(dialog, item).value));
}

QRDialog* qr_dialog_of(HWND dialog) {
    return dynamic_cast<QRDialog*>(CQB_Dialog::FromHandle(dialog));
}

class QRCodeDialogs : public MainWindowTest {
protected:
    CQB_VemoPage& page() { return *document_->current_page; }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : page().GetRoot()->children) {
            all.push_back(child.get());
        }
        return all;
    }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kQRCommand, nullptr);
    }
};

TEST(QRCodeDialogFields, EachKindShowsItsOwnBoxes) {
    struct Case {
        std::int32_t kind;
        int contacts;  // contact boxes shown
        const wchar_t* first;
        const wchar_t* second;
        bool second_enabled;
    };
    const std::wstring none;
    const Case cases[] = {
        {0, 13, nullptr, nullptr, true},
        {1, 11, nullptr, nullptr, true},
        {2, 13, nullptr, nullptr, true},
        {3, 0, L"Email Address:", L"Message:", false},
        {4, 0, L"Latitude:", L"Longitude:", true},
        {5, 0, L"Text:", nullptr, true},
        {6, 0, L"Telephone Number:", L"Message:", true},
        {7, 0, L"Telphone Number:", nullptr, true},
        {8, 0, L"URL:", nullptr, true},
        {42, 0, L"URL:", nullptr, true},
    };
    for (const Case& c : cases) {
        const ui::QRFieldsOfKind fields = ui::qr_fields_of_kind(c.kind);
        int shown = 0;
        for (bool on : fields.contact) {
            shown += on ? 1 : 0;
        }
        EXPECT_EQ(shown, c.contacts) << c.kind;
        EXPECT_EQ(fields.first_label ? std::wstring(fields.first_label) : none,
                  c.first ? std::wstring(c.first) : none)
            << c.kind;
        EXPECT_EQ(fields.second_label ? std::wstring(fields.second_label) : none,
                  c.second ? std::wstring(c.second) : none)
            << c.kind;
        if (c.second) {
            EXPECT_EQ(fields.second_enabled, c.second_enabled) << c.kind;
        }
    }
    const ui::QRFieldsOfKind mecard = ui::qr_fields_of_kind(1);
    EXPECT_FALSE(mecard.contact[3]) << "Title:";
    EXPECT_FALSE(mecard.contact[10]) << "Phone (Cell):";
    EXPECT_TRUE(mecard.contact[2]) << "Company:";
}

TEST_F(QRCodeDialogs, OpensOnAnEmptyUrlOfOneInchInTheDocumentUnit) {
    document_->units = CQB_VemoDocument::kMillimetres;
    std::wstring width, height, kind, label;
    std::string payload;
    bool previewed = false;
    run({[&](HWND dialog) {
        width = window_text(GetDlgItem(dialog, QRDialog::kWidth));
        height = window_text(GetDlgItem(dialog, QRDialog::kHeight));
        kind = window_text(GetDlgItem(dialog, QRDialog::kKind));
        label = window_text(GetDlgItem(dialog, QRDialog::kFirstValueLabel));
        if (QRDialog* qr = qr_dialog_of(dialog)) {
            payload = qr->PreviewPayload();
            previewed = qr->PreviewGroup() != nullptr;
        }
        EXPECT_TRUE(qr_dialog_visible(dialog, QRDialog::kFirstValue));
        EXPECT_FALSE(qr_dialog_visible(dialog, QRDialog::kSecondValue));
        EXPECT_FALSE(qr_dialog_visible(dialog, QRDialog::kThirdValue));
        EXPECT_FALSE(qr_dialog_visible(dialog, 2017)) << "no contact box for a URL";
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    EXPECT_EQ(width.substr(0, 6), L"25.400");
    EXPECT_EQ(height.substr(0, 6), L"25.400");
    EXPECT_EQ(kind, L"URL");
    EXPECT_EQ(label, L"URL:");
    EXPECT_EQ(payload, "http://");
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(history().empty()) << "Cancel places nothing";
    EXPECT_TRUE(placed().empty());
}

TEST_F(QRCodeDialogs, MecardHidesTitleAndCellPhoneAndEmailMessageIsDisabled) {
    std::vector<bool> mecard;
    bool message_shown = false, message_enabled = true, sms_message_enabled = false;
    std::wstring message_label;
    run({[&](HWND dialog) {
        qr_dialog_choose(dialog, CQB_VemoQRCodeContent::kMecard);
        for (int item : {2020, 2292, 2027, 2299, 2019, 2291, 2017, 2030}) {
            mecard.push_back(qr_dialog_visible(dialog, item));
        }
        qr_dialog_choose(dialog, CQB_VemoQRCodeContent::kEmail);
        message_shown = qr_dialog_visible(dialog, QRDialog::kSecondValue);
        message_enabled = IsWindowEnabled(GetDlgItem(dialog, QRDialog::kSecondValue));
        message_label = window_text(GetDlgItem(dialog, QRDialog::kSecondValueLabel));
        qr_dialog_choose(dialog, CQB_VemoQRCodeContent::kSms);
        sms_message_enabled = IsWindowEnabled(GetDlgItem(dialog, QRDialog::kSecondValue));
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    }});
    EXPECT_EQ(mecard, (std::vector<bool>{false, false, false, false, true, true, true, false}));
    EXPECT_TRUE(message_shown);
    EXPECT_FALSE(message_enabled) << "the e-mail code holds the address only";
    EXPECT_EQ(message_label, L"Message:");
    EXPECT_TRUE(sms_message_enabled);
}

// Typed and placed without Update Preview: the placed code is the typed one, not the preview's.
TEST_F(QRCodeDialogs, OkWithoutUpdatePreviewPlacesTheTypedUrl) {
    document_->units = CQB_VemoDocument::kInches;
    std::string before_ok;
    run({
        [&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kFirstValue), L"https://tarnix.example/a");
            if (QRDialog* qr = qr_dialog_of(dialog)) {
                before_ok = qr->PreviewPayload();
            }
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
    });
    EXPECT_EQ(before_ok, "http://");
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    ASSERT_TOOL("zbarimg", "zbar-tools");
    TempFolder folder;
    EXPECT_EQ(scan_qr_shape(*objects[0], folder.at("typed.png")), "https://tarnix.example/a");
}

TEST_F(QRCodeDialogs, TheEnteredSizeIsPlacedExactlyAsOneShape) {
    document_->units = CQB_VemoDocument::kInches;
    std::wstring shown;
    run({
        [&](HWND dialog) {
            qr_dialog_commit(dialog, QRDialog::kWidth, L"2");
            qr_dialog_commit(dialog, QRDialog::kHeight, L"3");
            shown = window_text(GetDlgItem(dialog, QRDialog::kWidth));
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kFirstValue), L"http://a.b");
            ui_.click(GetDlgItem(dialog, QRDialog::kUpdatePreview));
        },
        [&](HWND dialog) { ui_.click(GetDlgItem(dialog, IDOK)); },
    });
    EXPECT_EQ(shown.substr(0, 5), L"2.000") << "a committed size shows three decimals";
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->name.ToUtf8StdString(), "QR");
    EXPECT_TRUE(objects[0]->children.empty()) << "one outline, not a group of squares";
    double w = 0, h = 0;
    objects[0]->GetSize(&w, &h);
    EXPECT_NEAR(w, 2.0, 1e-9);
    EXPECT_NEAR(h, 3.0, 1e-9);
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{objects[0]});
}

// A size of 0 keeps the dialog open; so does a card too long for the largest code, with a
// message naming the limit, while the last code stays in the preview. A box reads 511
// characters at most.
TEST_F(QRCodeDialogs, TooLongTextIsRefusedAndThePreviewKeepsItsCode) {
    std::wstring message;
    std::string kept;
    std::size_t plain_length = 0;
    bool open_after_zero = false;
    bool previewed_after_long = false;
    const std::wstring over_limit(600, L'y');
    const std::wstring field(250, L'x');
    run({
        [&](HWND dialog) {
            qr_dialog_choose(dialog, CQB_VemoQRCodeContent::kPlainText);
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kFirstValue), over_limit.c_str());
            ui_.click(GetDlgItem(dialog, QRDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            if (QRDialog* qr = qr_dialog_of(dialog)) {
                plain_length = qr->Content().plain_text.Length();
            }
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kFirstValue), L"kept");
            ui_.click(GetDlgItem(dialog, QRDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kWidth), L"0");
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            open_after_zero = qr_dialog_of(dialog) != nullptr;
            SetWindowTextW(GetDlgItem(dialog, QRDialog::kWidth), L"1");
            qr_dialog_choose(dialog, CQB_VemoQRCodeContent::kVcard);
            for (int box : ui::kQRContactBoxes) {
                SetWindowTextW(GetDlgItem(dialog, box), field.c_str());
            }
            ui_.when_active([&](HWND box) {
                message = message_box_text(box);
                ui_.click(GetDlgItem(box, IDOK));
            });
            ui_.click(GetDlgItem(dialog, QRDialog::kUpdatePreview));
        },
        [&](HWND dialog) {
            if (QRDialog* qr = qr_dialog_of(dialog)) {
                kept = qr->PreviewPayload();
                previewed_after_long = qr->PreviewGroup() != nullptr;
            }
            ui_.click(GetDlgItem(dialog, IDCANCEL));
        },
    });
    EXPECT_EQ(plain_length, 511u);
    EXPECT_TRUE(open_after_zero);
    EXPECT_NE(message.find(L"2953"), std::wstring::npos) << message;
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(previewed_after_long);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace tarnix::test
