// Barcode: a one-dimensional barcode of the kind and data entered, drawn by zint, previewed and
// placed on OK as one group of bars in one "Add shape" step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/object_preview.h"
#include "ui/dialogs/generators/size_boxes.h"
#include "ui/dialogs/generators/zint_barcode.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;

class CQB_VemoBarCodeGeneratorDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 987;
    static constexpr int kDialogNumber = 2243;
    static constexpr int kPreview = 1957;
    static constexpr int kWidth = 1599;
    static constexpr int kHeight = 1600;
    static constexpr int kKind = 1807;
    static constexpr int kDataLabel = 2302;
    static constexpr int kData = 2030;
    static constexpr int kUpdatePreview = 1947;
    // The QR Code dialog's second and third value items, present and never shown here.
    static constexpr int kUnusedItems[] = {2303, 2031, 2304, 2032};
    static constexpr int kMaxDataLength = 511;

    // The options start afresh for every run: Code 128, no data, 1.5 by 0.5 inches.
    explicit CQB_VemoBarCodeGeneratorDialog(CQB_VemoDialogHost* workspace);
    ~CQB_VemoBarCodeGeneratorDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    // Fills the kind list, sets up the size boxes and hides the unused items.
    bool InitControls() override;
    void LoadValues() override;
    // The controls into the options; false (the rest unread) when a size is 0 or less.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches and keeps the factor.
    void SetUnit(int document_unit);
    void UpdatePreview();
    // The symbol of the options into the preview; on failure the error box and an empty preview.
    bool RebuildPreview();
    // Places the previewed group (rebuilt first when something changed); false keeps the dialog
    // open.
    bool PlaceBarcode();

    // Where the symbol files are made; the program's temporary subfolder until set.
    void SetTempFolder(const std::string& folder) { temp_folder_ = folder; }

    const CQB_VemoBarcodeOptions& Options() const { return *options_; }
    double UnitFactor() const { return sizes_.factor(); }
    bool Changed() const { return changed_; }
    const CQB_VemoObject* PreviewGroup() const { return group_.get(); }
    // The data the preview was built from.
    const std::wstring& PreviewData() const { return preview_data_; }

private:
    std::wstring typed_data() const;
    void clear_preview();
    void remove_symbol_file();
    void show_error(int result);

    CQB_VemoDialogHost* workspace_;
    std::unique_ptr<CQB_VemoBarcodeOptions> options_;
    std::unique_ptr<CQB_VemoObject> group_;
    tarnix::ui::PreviewObjects shown_;
    std::wstring preview_data_;
    std::string temp_folder_;
    bool changed_ = false;
    tarnix::ui::GeneratorSizeBoxes sizes_;
    CQB_ControlDropList kind_;
    CQB_ControlEditBox data_;
    CQB_VemoControlObjectPreview preview_;
};
