// QR Code: the content typed per kind, its code previewed and placed as one shape.
#include "ui/dialogs/effects/qr_code_dialog.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "framework/dialogs/message_box.h"
#include "operations/boolean_operations.h"
#include "operations/break_apart.h"
#include "platform/win/dialog.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr const wchar_t* kQRShapeName = L"QR";
constexpr const wchar_t* kQRKindNames[] = {
    L"Contact Information (BIZCARD)",
    L"Contact Information (meCard)",
    L"Contact Information (vCard)",
    L"E-Mail",
    L"Geographic Location",
    L"Plain Text",
    L"SMS",
    L"Telephone number",
    L"URL",
};
// meCard has no title and no cell phone.
constexpr int kQRTitleBox = 3;
constexpr int kQRCellPhoneBox = 10;

CQB_WString* qr_contact_field(CQB_VemoQRCodeContact& contact, std::size_t box) {
    CQB_WString* const fields[] = {
        &contact.first_name, &contact.last_name, &contact.company, &contact.title,
        &contact.street,     &contact.city,      &contact.state,   &contact.zip,
        &contact.country,    &contact.work_phone, &contact.cell_phone, &contact.email,
        &contact.website,
    };
    return fields[box];
}

void qr_store_text(const CQB_ControlEditBox& box, CQB_WString& field) {
    std::wstring text = box.GetText();
    if (text.size() > static_cast<std::size_t>(CQB_VemoQRCodeGeneratorDialog::kMaxTextLength)) {
        text.resize(CQB_VemoQRCodeGeneratorDialog::kMaxTextLength);
    }
    field.Set(text.c_str());
}

// Exactly the size entered, whatever the object's own aspect lock says; the lock stays as it was.
void qr_set_exact_size(CQB_VemoObject& object, double width, double height) {
    const auto locked = object.keep_aspect_ratio;
    object.keep_aspect_ratio = {};
    object.SetSize(width, height);
    object.keep_aspect_ratio = locked;
}

}  // namespace

namespace tarnix::ui {

QRFieldsOfKind qr_fields_of_kind(std::int32_t kind) {
    QRFieldsOfKind fields{};
    switch (kind) {
        case CQB_VemoQRCodeContent::kBizcard:
        case CQB_VemoQRCodeContent::kVcard:
            fields.contact.fill(true);
            return fields;
        case CQB_VemoQRCodeContent::kMecard:
            fields.contact.fill(true);
            fields.contact[kQRTitleBox] = false;
            fields.contact[kQRCellPhoneBox] = false;
            return fields;
        case CQB_VemoQRCodeContent::kEmail:
            return {{}, L"Email Address:", L"Message:", false};
        case CQB_VemoQRCodeContent::kLocation:
            return {{}, L"Latitude:", L"Longitude:", true};
        case CQB_VemoQRCodeContent::kPlainText:
            return {{}, L"Text:", nullptr, true};
        case CQB_VemoQRCodeContent::kSms:
            return {{}, L"Telephone Number:", L"Message:", true};
        case CQB_VemoQRCodeContent::kTelephone:
            return {{}, L"Telphone Number:", nullptr, true};
        default:
            return {{}, L"URL:", nullptr, true};
    }
}

std::unique_ptr<CQB_VemoObject> build_qr_code_shape(CQB_VemoObject& group, double width,
                                                    double height) {
    CQB_VemoObject* modules = group.GetChild(1);
    if (modules == nullptr) {
        return nullptr;
    }
    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(modules, 0);
    std::unique_ptr<CQB_VemoObject> squares = breaker.BreakIntoLayer();
    if (squares == nullptr) {
        return nullptr;
    }
    CQB_VemoObjectUtilsBoolOp joiner;
    joiner.AddObject(squares.get(), 0);
    std::unique_ptr<CQB_VemoObject> shape =
        joiner.Union(CQB_VemoObjectUtilsBoolOp::kSingleAsCopy).take();
    if (shape == nullptr) {
        return nullptr;
    }
    shape->name.Set(kQRShapeName);
    qr_set_exact_size(*shape, width, height);
    return shape;
}

}  // namespace tarnix::ui

CQB_VemoQRCodeGeneratorDialog::CQB_VemoQRCodeGeneratorDialog(CQB_VemoDialogHost* workspace)
    : workspace_(workspace), content_(std::make_unique<CQB_VemoQRCodeContent>()) {}

// The preview lets go of the group before the group goes.
CQB_VemoQRCodeGeneratorDialog::~CQB_VemoQRCodeGeneratorDialog() {
    clear_preview();
}

bool CQB_VemoQRCodeGeneratorDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoQRCodeGeneratorDialog::BindControls() {
    bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                          {
                                              {sizes_.width(), kWidth},
                                              {sizes_.height(), kHeight},
                                              {kind_, kKind},
                                              {preview_, kPreview},
                                              {values_[0], kFirstValue},
                                              {values_[1], kSecondValue},
                                              {values_[2], kThirdValue},
                                          });
    for (std::size_t i = 0; i < contact_.size(); ++i) {
        bound = contact_[i].AttachToDialogItem(tarnix::ui::kQRContactBoxes[i], GetHwnd(),
                                               kDialogNumber) &&
                bound;
    }
    return bound;
}

bool CQB_VemoQRCodeGeneratorDialog::InitControls() {
    for (const wchar_t* name : kQRKindNames) {
        kind_.AddString(name);
    }
    sizes_.set_up(*this);
    for (CQB_ControlEditBox& box : contact_) {
        box.SetLimit(kMaxTextLength);
    }
    for (CQB_ControlEditBox& box : values_) {
        box.SetLimit(kMaxTextLength);
    }
    // The e-mail code opens a mail to the address only, so its message box takes nothing.
    if (tips_.CreateOnce(GetHwnd())) {
        tips_.AddToolFromResource(values_[1].GetHwnd(), kEmailMessageTipString);
    }
    return true;
}

void CQB_VemoQRCodeGeneratorDialog::SetUnit(int document_unit) {
    sizes_.set_unit(document_unit);
}

void CQB_VemoQRCodeGeneratorDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    sizes_.show(content_->width, content_->height);
    kind_.SetSelection(content_->kind);
    ShowFieldsForKind();
    RebuildPreview();
}

bool CQB_VemoQRCodeGeneratorDialog::OnControlNotify(std::uintptr_t, HWND control) {
    bool committed = false;
    if (!sizes_.notify(control, &committed)) {
        return false;
    }
    changed_ = changed_ || committed;
    return true;
}

bool CQB_VemoQRCodeGeneratorDialog::StoreValues() {
    if (!sizes_.store(&content_->width, &content_->height)) {
        return false;
    }
    const int kind = kind_.GetSelection();
    if (kind >= CQB_VemoQRCodeContent::kBizcard && kind <= CQB_VemoQRCodeContent::kUrl) {
        content_->kind = kind;
    }
    CQB_VemoQRCodeContent& c = *content_;
    CQB_VemoQRCodeContact* contact = nullptr;
    switch (c.kind) {
        case CQB_VemoQRCodeContent::kBizcard:
            contact = &c.bizcard;
            break;
        case CQB_VemoQRCodeContent::kMecard:
            contact = &c.mecard;
            break;
        case CQB_VemoQRCodeContent::kVcard:
            contact = &c.vcard;
            break;
        case CQB_VemoQRCodeContent::kEmail:
            qr_store_text(values_[0], c.email.first);
            qr_store_text(values_[1], c.email.second);
            break;
        case CQB_VemoQRCodeContent::kLocation:
            qr_store_text(values_[0], c.location.first);
            qr_store_text(values_[1], c.location.second);
            break;
        case CQB_VemoQRCodeContent::kPlainText:
            qr_store_text(values_[0], c.plain_text);
            break;
        case CQB_VemoQRCodeContent::kSms:
            qr_store_text(values_[0], c.sms.first);
            qr_store_text(values_[1], c.sms.second);
            break;
        case CQB_VemoQRCodeContent::kTelephone:
            qr_store_text(values_[0], c.telephone);
            break;
        default:
            qr_store_text(values_[0], c.url);
            break;
    }
    if (contact != nullptr) {
        for (std::size_t i = 0; i < contact_.size(); ++i) {
            qr_store_text(contact_[i], *qr_contact_field(*contact, i));
        }
    }
    return true;
}

void CQB_VemoQRCodeGeneratorDialog::show_item(int item, bool show) {
    if (HWND control = GetDlgItem(GetHwnd(), item)) {
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    }
}

void CQB_VemoQRCodeGeneratorDialog::HideContactFields() {
    for (int box : tarnix::ui::kQRContactBoxes) {
        show_item(box, false);
        show_item(box + tarnix::ui::kQRContactLabelOffset, false);
    }
}

void CQB_VemoQRCodeGeneratorDialog::ShowFieldsForKind() {
    const tarnix::ui::QRFieldsOfKind fields = tarnix::ui::qr_fields_of_kind(content_->kind);
    for (std::size_t i = 0; i < contact_.size(); ++i) {
        const int box = tarnix::ui::kQRContactBoxes[i];
        show_item(box, fields.contact[i]);
        show_item(box + tarnix::ui::kQRContactLabelOffset, fields.contact[i]);
    }
    const std::pair<int, const wchar_t*> values[] = {{kFirstValue, fields.first_label},
                                                     {kSecondValue, fields.second_label},
                                                     {kThirdValue, nullptr}};
    for (const auto& [box, label] : values) {
        const int label_item = box - kFirstValue + kFirstValueLabel;
        if (label != nullptr) {
            SetDlgItemTextW(GetHwnd(), label_item, label);
        }
        show_item(box, label != nullptr);
        show_item(label_item, label != nullptr);
    }
    values_[1].Enable(fields.second_enabled);
}

std::string CQB_VemoQRCodeGeneratorDialog::current_payload() const {
    CQB_WString payload;
    content_->BuildPayload(payload, content_->kind);
    return payload.ToUtf8StdString();
}

void CQB_VemoQRCodeGeneratorDialog::clear_preview() {
    preview_.DetachObjects();
    shown_.clear();
    group_.reset();
}

bool CQB_VemoQRCodeGeneratorDialog::RebuildPreview() {
    std::string svg;
    std::string reason;
    if (!BuildQRCodeSvg(*content_, svg, &reason)) {
        const std::string payload = current_payload();
        const int bytes = static_cast<int>(
            std::min<std::size_t>(payload.size(), std::numeric_limits<int>::max()));
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kErrorCaption, kTooLongString,
                                kMaxPayloadBytes, bytes);
        return false;
    }
    clear_preview();
    CQB_VemoObjectImporterSvg importer;
    group_ = svg.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                 ? nullptr
                 : importer.ImportFromMemory(svg.data(), static_cast<int>(svg.size()), 0);
    if (group_) {
        qr_set_exact_size(*group_, content_->width, content_->height);
        shown_.push_back(group_.get());
        // Filled in the symbol's own black and white, so that it reads as the code it is.
        preview_.SetObjects(&shown_, CQB_VemoControlObjectPreview::kSecondSet);
        preview_payload_ = current_payload();
    } else {
        preview_.SetObjects(nullptr, 0);
        preview_payload_.clear();
    }
    changed_ = false;
    return group_ != nullptr;
}

void CQB_VemoQRCodeGeneratorDialog::UpdatePreview() {
    if (StoreValues()) {
        RebuildPreview();
    }
}

// What is placed is what the fields hold: a text typed since the last preview rebuilds it too.
bool CQB_VemoQRCodeGeneratorDialog::PlaceQRCode() {
    if (!StoreValues()) {
        return false;
    }
    if ((changed_ || !group_ || current_payload() != preview_payload_) && !RebuildPreview()) {
        return false;
    }
    if (!group_ || workspace_ == nullptr) {
        return false;
    }
    preview_.DetachObjects();
    shown_.clear();
    std::unique_ptr<CQB_VemoObject> shape =
        tarnix::ui::build_qr_code_shape(*group_, content_->width, content_->height);
    group_.reset();
    preview_.SetObjects(nullptr, 0);
    if (!shape || !workspace_->AddObjectToPage(shape.get(), 0, 0, 0)) {
        return false;
    }
    // The page owns it now.
    (void)shape.release();
    return true;
}

bool CQB_VemoQRCodeGeneratorDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (PlaceQRCode()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kKind:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                const int kind = kind_.GetSelection();
                if (kind >= CQB_VemoQRCodeContent::kBizcard &&
                    kind <= CQB_VemoQRCodeContent::kUrl) {
                    content_->kind = kind;
                    ShowFieldsForKind();
                    changed_ = true;
                }
            }
            return true;
        case kUpdatePreview:
            UpdatePreview();
            return true;
        default:
            return false;
    }
}
