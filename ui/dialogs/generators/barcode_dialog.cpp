// Barcode: kind, data and height entered, the symbol drawn by zint and imported as a group.
#include "ui/dialogs/generators/barcode_dialog.h"

#include <filesystem>
#include <system_error>

#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kBarcodeKindNames[CQB_ZintBarcode::kKindCount] = {
    L"Code 39", L"Code 128", L"EAN", L"EAN 128", L"UPC", L"UPC E",
};
constexpr const wchar_t* kBarcodeErrorCaption = L"Error";

std::string barcode_temp_folder() {
    EnsureProgramTempFolder();
    CQB_FilePath folder;
    folder.SetInTempFolder(L"", true);
    return folder.GetPathUtf8();
}

}  // namespace

CQB_VemoBarCodeGeneratorDialog::CQB_VemoBarCodeGeneratorDialog(CQB_VemoDialogHost* workspace)
    : workspace_(workspace), options_(std::make_unique<CQB_VemoBarcodeOptions>()) {}

// The preview lets go of the group before the group goes; an unplaced group goes with it.
CQB_VemoBarCodeGeneratorDialog::~CQB_VemoBarCodeGeneratorDialog() {
    clear_preview();
    remove_symbol_file();
}

bool CQB_VemoBarCodeGeneratorDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    LoadValues();
    return true;
}

bool CQB_VemoBarCodeGeneratorDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {sizes_.width(), kWidth},
                                        {sizes_.height(), kHeight},
                                        {kind_, kKind},
                                        {data_, kData},
                                        {preview_, kPreview},
                                    });
}

bool CQB_VemoBarCodeGeneratorDialog::InitControls() {
    for (const wchar_t* name : kBarcodeKindNames) {
        kind_.AddString(name);
    }
    sizes_.set_up(*this);
    data_.SetLimit(kMaxDataLength);
    for (int item : kUnusedItems) {
        if (HWND control = GetDlgItem(GetHwnd(), item)) {
            ShowWindow(control, SW_HIDE);
        }
    }
    return true;
}

void CQB_VemoBarCodeGeneratorDialog::SetUnit(int document_unit) {
    sizes_.set_unit(document_unit);
}

void CQB_VemoBarCodeGeneratorDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    sizes_.show(options_->width, options_->height);
    kind_.SetSelection(options_->kind);
}

std::wstring CQB_VemoBarCodeGeneratorDialog::typed_data() const {
    std::wstring text = data_.GetText();
    if (text.size() > static_cast<std::size_t>(kMaxDataLength)) {
        text.resize(kMaxDataLength);
    }
    return text;
}

bool CQB_VemoBarCodeGeneratorDialog::StoreValues() {
    if (!sizes_.store(&options_->width, &options_->height)) {
        return false;
    }
    const int kind = kind_.GetSelection();
    if (kind >= 0 && kind < CQB_ZintBarcode::kKindCount) {
        options_->kind = kind;
    }
    options_->data.Set(typed_data().c_str());
    return true;
}

bool CQB_VemoBarCodeGeneratorDialog::OnControlNotify(std::uintptr_t, HWND control) {
    bool committed = false;
    if (!sizes_.notify(control, &committed)) {
        return false;
    }
    changed_ = changed_ || committed;
    return true;
}

void CQB_VemoBarCodeGeneratorDialog::clear_preview() {
    preview_.DetachObjects();
    shown_.clear();
    group_.reset();
}

void CQB_VemoBarCodeGeneratorDialog::remove_symbol_file() {
    const std::string path = options_->output_path.GetPathUtf8();
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        options_->output_path.SetPath(L"");
    }
}

void CQB_VemoBarCodeGeneratorDialog::show_error(int result) {
    // The texts hold no format characters.
    ShowErrorBox(GetHwnd(), kBarcodeErrorCaption, CQB_ZintBarcode::ResultText(result));
}

bool CQB_VemoBarCodeGeneratorDialog::RebuildPreview() {
    clear_preview();
    preview_.SetObjects(nullptr, 0);
    preview_data_.clear();
    if (temp_folder_.empty()) {
        temp_folder_ = barcode_temp_folder();
    }
    const std::string file = tarnix::ui::make_private_barcode_file(temp_folder_);
    if (file.empty()) {
        show_error(CQB_ZintBarcode::kResultFileAccess);
        return false;
    }
    options_->output_path.SetPath(CQB_WString::FromUtf8(file.c_str()).ToStdWString());
    CQB_ZintBarcode encoder;
    if (!encoder.EncodeToFile(*options_)) {
        remove_symbol_file();
        show_error(encoder.GetResult());
        return false;
    }
    group_ = ImportBarcodeSymbol(options_->output_path);
    remove_symbol_file();
    if (group_) {
        MergeBarcodeBars(*group_);
        shown_.push_back(group_.get());
        preview_.SetObjects(&shown_, CQB_VemoControlObjectPreview::kSecondSet);
        preview_data_ = options_->data.ToStdWString();
    }
    changed_ = false;
    return group_ != nullptr;
}

void CQB_VemoBarCodeGeneratorDialog::UpdatePreview() {
    if (StoreValues()) {
        RebuildPreview();
    }
}

// A data change counts as a size change: the placed code is always the code of what the box
// shows.
bool CQB_VemoBarCodeGeneratorDialog::PlaceBarcode() {
    if (group_ && preview_data_ != typed_data()) {
        changed_ = true;
    }
    if (changed_) {
        if (!StoreValues()) {
            return false;
        }
        RebuildPreview();
    }
    if (!group_ || workspace_ == nullptr) {
        return false;
    }
    preview_.DetachObjects();
    shown_.clear();
    preview_.SetObjects(nullptr, 0);
    if (!workspace_->AddObjectToPage(group_.get(), 0, 0, 0)) {
        return false;
    }
    // The page owns it now.
    (void)group_.release();
    return true;
}

bool CQB_VemoBarCodeGeneratorDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (PlaceBarcode()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kKind:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                const int kind = kind_.GetSelection();
                if (kind >= 0 && kind < CQB_ZintBarcode::kKindCount) {
                    options_->kind = kind;
                    changed_ = true;
                }
            }
            return true;
        case kData:
            if (tarnix::framework::command_notification(msg) == EN_CHANGE) {
                changed_ = true;
            }
            return true;
        case kUpdatePreview:
            UpdatePreview();
            return true;
        default:
            return false;
    }
}
