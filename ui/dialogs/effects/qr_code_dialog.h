// QR Code: one of nine kinds of content typed into its fields, previewed as a code of the size
// entered, and placed on OK as one cut shape "QR" in one "Add shape" step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/object_preview.h"
#include "ui/dialogs/generators/qr_code.h"
#include "ui/dialogs/generators/size_boxes.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;

namespace tarnix::ui {

// The contact boxes, in the order the content's contact groups are filled from them: first and
// last name, company, title, street address, city, state, zip, country, work and cell phone,
// e-mail, website. Each label item is its box's item plus 272.
inline constexpr std::array<int, 13> kQRContactBoxes = {2017, 2018, 2019, 2020, 2021, 2022, 2023,
                                                        2024, 2025, 2026, 2027, 2028, 2029};
inline constexpr int kQRContactLabelOffset = 272;

// What one kind shows: which contact boxes, and the labels of the two value boxes (null: the box
// and its label are hidden). The e-mail message box is shown but not typed into.
struct QRFieldsOfKind {
    std::array<bool, 13> contact;
    const wchar_t* first_label;
    const wchar_t* second_label;
    bool second_enabled;
};
// Kinds outside 0 to 8 show what URL shows.
QRFieldsOfKind qr_fields_of_kind(std::int32_t kind);

// The placed code: the imported symbol's module path (its second child) broken apart into one
// square per module and joined again, so that touching modules make one outline, named "QR" and
// sized `width` by `height` inches. The group keeps its background; null when it has no modules.
std::unique_ptr<CQB_VemoObject> build_qr_code_shape(CQB_VemoObject& group, double width,
                                                    double height);

}  // namespace tarnix::ui

class CQB_VemoQRCodeGeneratorDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 945;
    static constexpr int kDialogNumber = 2231;
    static constexpr int kWidth = 1599;
    static constexpr int kHeight = 1600;
    static constexpr int kKind = 1807;
    static constexpr int kPreview = 1957;
    static constexpr int kUpdatePreview = 1947;
    static constexpr int kFirstValue = 2030;
    static constexpr int kSecondValue = 2031;
    static constexpr int kThirdValue = 2032;
    static constexpr int kFirstValueLabel = 2302;
    static constexpr int kSecondValueLabel = 2303;
    static constexpr int kThirdValueLabel = 2304;
    // Every text box reads at most this many characters.
    static constexpr int kMaxTextLength = 511;
    // The size boxes' arrows, in the unit shown.
    static constexpr double kMinSize = tarnix::ui::GeneratorSizeBoxes::kMinSize;
    static constexpr double kMaxSize = tarnix::ui::GeneratorSizeBoxes::kMaxSize;
    // The refusal of a payload above the largest symbol, and the e-mail message box's tip.
    static constexpr unsigned kTooLongString = 2305;
    static constexpr unsigned kEmailMessageTipString = 2306;
    // Bytes of text the largest symbol holds at the lowest error correction in byte mode.
    static constexpr int kMaxPayloadBytes = 2953;

    // The content starts afresh for every run: a URL, 1 by 1 inch, every text empty.
    explicit CQB_VemoQRCodeGeneratorDialog(CQB_VemoDialogHost* workspace);
    ~CQB_VemoQRCodeGeneratorDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // The boxes into the content; false (the rest unread) when a size is 0 or less, or beyond
    // what the boxes' arrows reach.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // A size box left, Enter in it or its arrows: the size shows again with three decimals and
    // the next OK rebuilds the code.
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches and keeps the factor.
    void SetUnit(int document_unit);
    void ShowFieldsForKind();
    void HideContactFields();
    void UpdatePreview();
    // The code of the content into the preview. A payload too long for any code is refused with
    // a message and the last code stays shown; false then, or when the SVG does not import.
    bool RebuildPreview();
    // Places the code of what the fields hold now; false keeps the dialog open.
    bool PlaceQRCode();

    const CQB_VemoQRCodeContent& Content() const { return *content_; }
    double UnitFactor() const { return sizes_.factor(); }
    bool Changed() const { return changed_; }
    // The payload the preview shows (UTF-8); empty before the first preview.
    const std::string& PreviewPayload() const { return preview_payload_; }
    const CQB_VemoObject* PreviewGroup() const { return group_.get(); }

private:
    // The current kind's payload as UTF-8.
    std::string current_payload() const;
    void clear_preview();
    void show_item(int item, bool show);

    CQB_VemoDialogHost* workspace_;
    std::unique_ptr<CQB_VemoQRCodeContent> content_;
    std::unique_ptr<CQB_VemoObject> group_;
    tarnix::ui::PreviewObjects shown_;
    std::string preview_payload_;
    bool changed_ = false;
    tarnix::ui::GeneratorSizeBoxes sizes_;
    CQB_ControlDropList kind_;
    CQB_VemoControlObjectPreview preview_;
    std::array<CQB_ControlEditBox, 13> contact_;
    std::array<CQB_ControlEditBox, 3> values_;
    CQB_ToolTip tips_{};
};
