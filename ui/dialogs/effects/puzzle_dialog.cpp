// The Puzzle Generator dialog.
#include "ui/dialogs/effects/puzzle_dialog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "framework/dialogs/dialog_event.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr int kPuzzleLoadDecimals = 2;
constexpr int kPuzzleEditedDecimals = 3;
constexpr int kPuzzleVarianceDecimals = 1;
constexpr double kPuzzleMinSize = 0.1;
constexpr double kPuzzleMaxSize = 99999;

std::uint32_t puzzle_clock_seed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// A count read as a number is accepted only inside the arrows' range.
bool puzzle_count_in_range(double count) {
    return count >= CQB_VemoPuzzleGeneratorDialog::kMinCount &&
           count <= CQB_VemoPuzzleGeneratorDialog::kMaxCount;
}

}  // namespace

CQB_VemoPuzzleGeneratorDialog::CQB_VemoPuzzleGeneratorDialog(CQB_VemoDialogHost* workspace)
    : workspace_(workspace), engine_(puzzle_clock_seed()) {}

// The preview lets go of the shape before it goes; an unplaced shape goes with the dialog.
CQB_VemoPuzzleGeneratorDialog::~CQB_VemoPuzzleGeneratorDialog() {
    clear_preview();
}

bool CQB_VemoPuzzleGeneratorDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    LoadValues();
    return true;
}

bool CQB_VemoPuzzleGeneratorDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {
                                        {width_, kWidth},
                                        {height_, kHeight},
                                        {radius_, kCornerRadius},
                                        {columns_, kColumns},
                                        {rows_, kRows},
                                        {variance_, kVariance},
                                        {preview_, kPreview},
                                    });
}

bool CQB_VemoPuzzleGeneratorDialog::InitControls() {
    for (CQB_ControlEditBoxMeasure* box : {&width_, &height_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->AttachSpin(kPuzzleMinSize, kPuzzleMaxSize, 1);
        box->SetSpinDecimals(kPuzzleEditedDecimals);
        box->EditEvent().Subscribe(CreateDialogEventHandler(*this));
    }
    radius_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    radius_.AttachSpin(0.1, 10, 0.5);
    radius_.SetSpinDecimals(kPuzzleLoadDecimals);
    for (CQB_ControlEditBox* box : {&columns_, &rows_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        box->AttachSpin(kMinCount, kMaxCount, 1);
        box->SetSpinDecimals(0);
    }
    variance_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    variance_.AttachSpin(0, kMaxVariance, 0.5);
    variance_.SetSpinDecimals(kPuzzleVarianceDecimals);
    return true;
}

void CQB_VemoPuzzleGeneratorDialog::show_size(CQB_ControlEditBoxMeasure& box, double inches,
                                              int decimals) {
    writing_ = true;
    box.SetDouble(inches * factor_, 0, decimals);
    writing_ = false;
}

void CQB_VemoPuzzleGeneratorDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (document) {
        const double media_w = CQB_VemoDocument::ThousandthsToUnits(document->mat_width);
        const double media_h = CQB_VemoDocument::ThousandthsToUnits(document->mat_height);
        const bool landscape = document->orientation == CQB_VemoDocument::kHorizontal;
        values_.width = landscape ? media_h : media_w;
        values_.height = landscape ? media_w : media_h;
        // A wide roll must not ask for a million pieces on opening.
        const double count =
            std::clamp(std::trunc(values_.width), double{kMinCount}, double{kMaxCount});
        values_.columns = static_cast<std::int32_t>(count);
        values_.rows = values_.columns;
    }
    const int unit = tarnix::ui::measure_unit_of(
        document ? document->units : CQB_VemoDocument::kInches, factor_);
    writing_ = true;
    for (CQB_ControlEditBoxMeasure* box : {&width_, &height_, &radius_}) {
        box->SetUnit(unit, false);
    }
    writing_ = false;
    show_size(width_, values_.width, kPuzzleLoadDecimals);
    show_size(height_, values_.height, kPuzzleLoadDecimals);
    show_size(radius_, values_.cornerRadius, kPuzzleLoadDecimals);
    writing_ = true;
    columns_.SetInt(values_.columns);
    rows_.SetInt(values_.rows);
    variance_.SetDouble(values_.variance, 0, kPuzzleVarianceDecimals);
    writing_ = false;
    RebuildPreview();
}

bool CQB_VemoPuzzleGeneratorDialog::StoreValues() {
    double read = 0;
    const auto size_of = [this, &read](const CQB_ControlEditBox& box) {
        return box.GetDouble(&read) && std::isfinite(read / factor_);
    };
    if (size_of(width_)) {
        if (read / factor_ <= 0) {
            return false;
        }
        values_.width = read / factor_;
    }
    if (size_of(height_)) {
        if (read / factor_ <= 0) {
            return false;
        }
        values_.height = read / factor_;
    }
    if (size_of(radius_)) {
        if (read < 0) {
            return false;
        }
        values_.cornerRadius = read / factor_;
    }
    for (auto [box, count] :
         {std::pair{&columns_, &values_.columns}, std::pair{&rows_, &values_.rows}}) {
        if (box->GetDouble(&read) && std::isfinite(read)) {
            if (!puzzle_count_in_range(read)) {
                return false;
            }
            *count = static_cast<std::int32_t>(read);
        }
    }
    if (variance_.GetDouble(&read) && std::isfinite(read)) {
        if (read < 0 || read > kMaxVariance) {
            return false;
        }
        values_.variance = read;
    }
    return true;
}

bool CQB_VemoPuzzleGeneratorDialog::OnControlNotify(std::uintptr_t, HWND control) {
    CQB_ControlEditBoxMeasure* box = control == width_.GetHwnd()    ? &width_
                                     : control == height_.GetHwnd() ? &height_
                                                                    : nullptr;
    if (box == nullptr) {
        return false;
    }
    double shown = 0;
    if (!writing_ && box->GetDouble(&shown) && std::isfinite(shown)) {
        show_size(*box, shown / factor_, kPuzzleEditedDecimals);
    }
    return true;
}

CQB_VemoPuzzleSettings CQB_VemoPuzzleGeneratorDialog::GeneratorSettings() const {
    CQB_VemoPuzzleSettings settings;
    settings.width = values_.width;
    settings.height = values_.height;
    settings.cornerRadius = values_.cornerRadius;
    settings.rows = values_.rows;
    settings.columns = values_.columns;
    // The generator keeps neighbouring lines from crossing.
    settings.horizontalVariance = kOffsetPerVariance * values_.variance;
    settings.verticalVariance = kOffsetPerVariance * values_.variance;
    return settings;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoPuzzleGeneratorDialog::generate() {
    CQB_VemoPuzzleGenerator generator(static_cast<std::uint32_t>(engine_()));
    return generator.Generate(GeneratorSettings());
}

void CQB_VemoPuzzleGeneratorDialog::clear_preview() {
    preview_.DetachObjects();
    shown_.clear();
    shape_.reset();
}

void CQB_VemoPuzzleGeneratorDialog::RebuildPreview() {
    clear_preview();
    preview_.SetObjects(nullptr, 0);
    shape_ = generate();
    if (shape_) {
        shown_.push_back(shape_.get());
    }
    preview_.SetObjects(&shown_, 0);
}

void CQB_VemoPuzzleGeneratorDialog::UpdatePreview() {
    if (StoreValues()) {
        RebuildPreview();
    }
}

// What the preview shows is placed: boxes edited since are not read.
bool CQB_VemoPuzzleGeneratorDialog::PlacePuzzle() {
    if (!shape_) {
        shape_ = generate();
        if (!shape_) {
            return false;
        }
    }
    if (workspace_ == nullptr) {
        return false;
    }
    preview_.DetachObjects();
    shown_.clear();
    preview_.SetObjects(nullptr, 0);
    if (!workspace_->AddObjectToPage(shape_.get(), 0, 0, 0)) {
        shown_.push_back(shape_.get());
        preview_.SetObjects(&shown_, 0);
        return false;
    }
    // The page owns it now.
    (void)shape_.release();
    return true;
}

bool CQB_VemoPuzzleGeneratorDialog::OnClose() {
    EndDialog(IDCANCEL);
    return true;
}

bool CQB_VemoPuzzleGeneratorDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            if (PlacePuzzle()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kUpdatePreview:
            UpdatePreview();
            return true;
        default:
            return false;
    }
}
