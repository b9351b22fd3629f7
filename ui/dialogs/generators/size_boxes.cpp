// The generator dialogs' size boxes.
#include "ui/dialogs/generators/size_boxes.h"

#include <cmath>
#include <utility>

#include "framework/dialogs/dialog.h"
#include "framework/dialogs/dialog_event.h"
#include "ui/dialogs/dialog_items.h"

namespace tarnix::ui {

void GeneratorSizeBoxes::set_up(CQB_Dialog& dialog) {
    for (CQB_ControlEditBoxMeasure* box : {&width_, &height_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->AttachSpin(kMinSize, kMaxSize, 1);
        box->SetSpinDecimals(kDecimals);
        box->EditEvent().Subscribe(CreateDialogEventHandler(dialog));
        box->SetNavigation(0x1000, &dialog, [] {});
    }
}

void GeneratorSizeBoxes::set_unit(int document_unit) {
    const int unit = measure_unit_of(document_unit, factor_);
    writing_ = true;
    width_.SetUnit(unit, true);
    height_.SetUnit(unit, true);
    writing_ = false;
}

void GeneratorSizeBoxes::show_box(CQB_ControlEditBoxMeasure& box, double shown) {
    writing_ = true;
    box.SetDouble(shown, 0, kDecimals);
    writing_ = false;
}

void GeneratorSizeBoxes::show(double width_inches, double height_inches) {
    show_box(width_, width_inches * factor_);
    show_box(height_, height_inches * factor_);
}

bool GeneratorSizeBoxes::notify(::win::HWND control, bool* committed) {
    *committed = false;
    CQB_ControlEditBoxMeasure* box = control == width_.GetHwnd()    ? &width_
                                     : control == height_.GetHwnd() ? &height_
                                                                    : nullptr;
    if (box == nullptr) {
        return false;
    }
    double shown = 0;
    if (!writing_ && box->GetDouble(&shown)) {
        show_box(*box, shown);
        *committed = true;
    }
    return true;
}

bool GeneratorSizeBoxes::store(double* width_inches, double* height_inches) const {
    for (auto [box, stored] : {std::pair{&width_, width_inches}, std::pair{&height_, height_inches}}) {
        double shown = 0;
        if (box->GetDouble(&shown)) {
            const double inches = shown / factor_;
            if (!std::isfinite(inches) || inches <= 0 || shown > kMaxSize) {
                return false;
            }
            *stored = inches;
        }
    }
    return true;
}

}  // namespace tarnix::ui
