// The image effect dialogs: each box, slider and list edits one field of its effect's settings
// at once; out-of-range numbers are refused as each dialog says, and a list or slider left where
// it was stores nothing.
#include "ui/dialogs/effects/image_fx_dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>

#include "imaging/filters/black_white.h"
#include "operations/effects/image_effects.h"

using namespace ::win;

namespace {

using Setup = tarnix::ui::FxBoxSetup;
using Box = CQB_ControlEditBox;

constexpr int kThresholdMin = 0;
constexpr int kThresholdMax = 255;
constexpr int kGrayThresholdMin = 2;
constexpr int kBrightnessMin = -100;
constexpr int kBrightnessMax = 100;
constexpr Setup kThresholdBoxSetup{Box::kFilterUnsignedInt, kThresholdMin, kThresholdMax, 1};
constexpr Setup kGrayThresholdBoxSetup{Box::kFilterUnsignedInt, kGrayThresholdMin, kThresholdMax,
                                       1};
constexpr Setup kBrightnessBoxSetup{Box::kFilterSignedInt, kBrightnessMin, kBrightnessMax, 1};

constexpr std::array<int, 3> kMatrixOrders{2, 4, 8};
constexpr const wchar_t* kMatrixEntries[] = {L"2x2", L"4x4", L"8x8"};
constexpr const wchar_t* kPatternEntries[] = {L"Dot", L"Bayer", L"Corner", L"45 Degree"};
constexpr const wchar_t* kMethodEntries[] = {L"None", L"Ordered", L"Floyd", L"Jarvis", L"Stucki"};
constexpr const wchar_t* kGrayMethodEntries[] = {
    L"Average",     L"Decomposition (Max)",        L"Decomposition (Min)",
    L"Desaturation", L"Luma",                      L"Single Color - Red Channel",
    L"Single Color - Green Channel", L"Single Color - Blue Channel"};
constexpr const wchar_t* kModeEntries[] = {L"Dithering", L"Error Diffusion"};
constexpr const wchar_t* kDiffusionEntries[] = {L"Floyd", L"Stucki", L"Jarvis"};

template <std::size_t N>
void fill_image_fx_list(CQB_ControlDropList& list, const wchar_t* const (&entries)[N]) {
    if (!list.GetHwnd()) {
        return;
    }
    list.ResetContent();
    for (const wchar_t* entry : entries) {
        list.AddString(entry);
    }
}

// Selects an entry (-1 selects none) of a list that has a window.
void select_image_fx_entry(CQB_ControlDropList& list, int entry) {
    if (list.GetHwnd()) {
        list.SetSelection(entry);
    }
}

void show_image_fx_controls(std::initializer_list<CQB_Control*> controls, bool shown) {
    for (CQB_Control* control : controls) {
        if (control->GetHwnd()) {
            control->Show(shown);
        }
    }
}

// Writes the dialog's own controls without their events counting as edits.
template <class Write>
void image_fx_quietly(bool& writing, Write write) {
    writing = true;
    write();
    writing = false;
}

bool is_selection_change(const MSG* msg) {
    return tarnix::framework::is_notification(msg, CQB_VemoImageFxDialog_DitherBase::kSelectionChanged);
}

void refresh_if_auto(CQB_VemoImageFxDialog& dialog) {
    if (CQB_VemoFxDialog::AutoPreview()) {
        dialog.RefreshPreview();
    }
}

}  // namespace

namespace tarnix::ui {

int matrix_order_of_entry(int entry) {
    return entry >= 0 && entry < int(kMatrixOrders.size()) ? kMatrixOrders[std::size_t(entry)] : 0;
}

int matrix_entry_of_order(int order) {
    for (std::size_t i = 0; i < kMatrixOrders.size(); ++i) {
        if (kMatrixOrders[i] == order) {
            return int(i);
        }
    }
    return -1;
}

bool read_whole_number(const CQB_ControlEditBox& box, int* value) {
    const std::wstring text = box.GetText();
    if (text.empty()) {
        return false;
    }
    wchar_t* end = nullptr;
    errno = 0;
    const long number = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L'\0' || errno == ERANGE || number < -1'000'000 ||
        number > 1'000'000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

}  // namespace tarnix::ui

// ---- the dither part ----

void CQB_VemoImageFxDialog_DitherBase::BindControls() {
    if (!owner_) {
        return;
    }
    for (auto [control, item] : {std::pair<CQB_Control*, int>{&method_, kMethodList},
                                 {&matrix_, kMatrixList},
                                 {&pattern_, kPatternList},
                                 {&matrix_label_, kMatrixLabel},
                                 {&pattern_label_, kPatternLabel}}) {
        owner_->AttachControl(*control, item);
    }
}

void CQB_VemoImageFxDialog_DitherBase::FillLists() {
    fill_image_fx_list(method_, kMethodEntries);
    fill_image_fx_list(matrix_, kMatrixEntries);
    fill_image_fx_list(pattern_, kPatternEntries);
}

void CQB_VemoImageFxDialog_DitherBase::show_for_method(int method) {
    if (method < CQB_ImageFilterDitherBase::kNone || method > CQB_ImageFilterDitherBase::kStucki) {
        return;
    }
    show_image_fx_controls({&matrix_label_, &matrix_, &pattern_label_, &pattern_},
                           method == CQB_ImageFilterDitherBase::kOrdered);
}

void CQB_VemoImageFxDialog_DitherBase::LoadValues(CQB_VemoImageFxDitherBaseSettings* settings) {
    settings_ = settings;
    if (!settings_) {
        return;
    }
    select_image_fx_entry(method_, settings_->ditherMethod);
    select_image_fx_entry(matrix_, tarnix::ui::matrix_entry_of_order(settings_->ditherSize));
    select_image_fx_entry(pattern_, settings_->ditherPattern);
    show_for_method(settings_->ditherMethod);
}

bool CQB_VemoImageFxDialog_DitherBase::OnCommand(int command_id, int notification) {
    if (command_id != kMethodList && command_id != kMatrixList && command_id != kPatternList) {
        return false;
    }
    if (notification == kSelectionChanged) {
        if (command_id == kMethodList) {
            OnMethodChanged();
        } else if (command_id == kMatrixList) {
            OnMatrixChanged();
        } else {
            OnPatternChanged();
        }
    }
    return true;
}

void CQB_VemoImageFxDialog_DitherBase::OnMethodChanged() {
    const int method = method_.GetSelection();
    if (!settings_ || method < 0 || method == settings_->ditherMethod) {
        return;
    }
    settings_->ditherMethod = method;
    show_for_method(method);
    refresh_if_auto(*owner_);
}

void CQB_VemoImageFxDialog_DitherBase::OnMatrixChanged() {
    const int order = tarnix::ui::matrix_order_of_entry(matrix_.GetSelection());
    if (!settings_ || order == 0 || order == settings_->ditherSize) {
        return;
    }
    settings_->ditherSize = order;
    refresh_if_auto(*owner_);
}

void CQB_VemoImageFxDialog_DitherBase::OnPatternChanged() {
    const int pattern = pattern_.GetSelection();
    if (!settings_ || pattern < 0 || pattern == settings_->ditherPattern) {
        return;
    }
    settings_->ditherPattern = pattern;
    refresh_if_auto(*owner_);
}

// ---- Black & White ----

CQB_VemoImageFxDialog_BlackWhite::CQB_VemoImageFxDialog_BlackWhite(
    CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection)
    : CQB_VemoImageFxDialog(workspace, selection) {
    SetKind(1);
}

CQB_VemoImageFxBlackWhite* CQB_VemoImageFxDialog_BlackWhite::Effect() const {
    return static_cast<CQB_VemoImageFxBlackWhite*>(GetImageEffect());
}

bool CQB_VemoImageFxDialog_BlackWhite::BindControls() {
    CQB_VemoImageFxDialog::BindControls();
    dither_.BindControls();
    BindItems({{&threshold_, kThresholdBox}, {&slider_, kThresholdSlider}});
    return true;
}

bool CQB_VemoImageFxDialog_BlackWhite::InitControls() {
    CQB_VemoImageFxDialog::InitControls();
    dither_.FillLists();
    StartImageEffect(std::make_unique<CQB_VemoImageFxBlackWhite>());
    slider_.SetRange(kThresholdMin, kThresholdMax);
    slider_.PositionEvent().Subscribe([this](int) { OnThresholdSlider(); });
    SetUpBox(threshold_, kThresholdBoxSetup);
    return true;
}

void CQB_VemoImageFxDialog_BlackWhite::LoadValues() {
    CQB_VemoImageFxDialog::LoadValues();
    if (!Effect()) {
        return;
    }
    dither_.LoadValues(&Effect()->settings);
    image_fx_quietly(writing_, [&] {
        slider_.SetPos(Effect()->settings.threshold);
        threshold_.SetInt(Effect()->settings.threshold);
    });
    refresh_if_auto(*this);
}

bool CQB_VemoImageFxDialog_BlackWhite::OnCommand(int command_id, MSG* msg) {
    if (CQB_VemoImageFxDialog::OnCommand(command_id, msg)) {
        return true;
    }
    return dither_.OnCommand(command_id, tarnix::framework::command_notification(msg));
}

// A threshold out of range is not stored; the slider goes as far as it can towards it.
bool CQB_VemoImageFxDialog_BlackWhite::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control || control != threshold_.GetHwnd()) {
        return false;
    }
    int value = 0;
    if (!tarnix::ui::read_whole_number(threshold_, &value)) {
        return true;
    }
    if (value < kThresholdMin || value > kThresholdMax) {
        image_fx_quietly(writing_, [&] { slider_.SetPos(value); });
        return false;
    }
    Effect()->settings.threshold = value;
    refresh_if_auto(*this);
    return true;
}

void CQB_VemoImageFxDialog_BlackWhite::OnThresholdSlider() {
    if (writing_ || !Effect()) {
        return;
    }
    const int position = slider_.GetPos();
    image_fx_quietly(writing_, [&] { threshold_.SetInt(position); });
    if (position != Effect()->settings.threshold) {
        Effect()->settings.threshold = position;
        refresh_if_auto(*this);
    }
}

// ---- Brightness/Contrast ----

CQB_VemoImageFxDialog_Brightness::CQB_VemoImageFxDialog_Brightness(
    CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection)
    : CQB_VemoImageFxDialog(workspace, selection) {
    SetKind(2);
}

CQB_VemoImageFxBrightness* CQB_VemoImageFxDialog_Brightness::Effect() const {
    return static_cast<CQB_VemoImageFxBrightness*>(GetImageEffect());
}

int& CQB_VemoImageFxDialog_Brightness::value(int row) const {
    return row == 0 ? Effect()->settings.brightness : Effect()->settings.contrast;
}

bool CQB_VemoImageFxDialog_Brightness::BindControls() {
    CQB_VemoImageFxDialog::BindControls();
    BindItems({{&boxes_[0], kBrightnessBox},
               {&boxes_[1], kContrastBox},
               {&sliders_[0], kBrightnessSlider},
               {&sliders_[1], kContrastSlider}});
    return true;
}

bool CQB_VemoImageFxDialog_Brightness::InitControls() {
    CQB_VemoImageFxDialog::InitControls();
    StartImageEffect(std::make_unique<CQB_VemoImageFxBrightness>());
    for (int row = 0; row < 2; ++row) {
        sliders_[std::size_t(row)].SetRange(kBrightnessMin, kBrightnessMax);
        SetUpBox(boxes_[std::size_t(row)], kBrightnessBoxSetup);
    }
    sliders_[0].PositionEvent().Subscribe([this](int) { OnBrightnessSlider(); });
    sliders_[1].PositionEvent().Subscribe([this](int) { OnContrastSlider(); });
    return true;
}

void CQB_VemoImageFxDialog_Brightness::LoadValues() {
    CQB_VemoImageFxDialog::LoadValues();
    if (!Effect()) {
        return;
    }
    image_fx_quietly(writing_, [&] {
        for (std::size_t row = 0; row < 2; ++row) {
            sliders_[row].SetPos(value(int(row)));
            boxes_[row].SetInt(value(int(row)));
        }
    });
    refresh_if_auto(*this);
}

// A value out of range puts the stored one back into the box and the slider.
bool CQB_VemoImageFxDialog_Brightness::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    for (std::size_t row = 0; row < 2; ++row) {
        if (boxes_[row].GetHwnd() != control) {
            continue;
        }
        int typed = 0;
        if (!tarnix::ui::read_whole_number(boxes_[row], &typed)) {
            return true;
        }
        int& stored = value(int(row));
        if (typed < kBrightnessMin || typed > kBrightnessMax) {
            image_fx_quietly(writing_, [&] {
                boxes_[row].SetInt(stored);
                sliders_[row].SetPos(stored);
            });
            return false;
        }
        stored = typed;
        image_fx_quietly(writing_, [&] { sliders_[row].SetPos(typed); });
        refresh_if_auto(*this);
        return true;
    }
    return false;
}

void CQB_VemoImageFxDialog_Brightness::on_slider(int row) {
    if (writing_ || !Effect()) {
        return;
    }
    const int position = sliders_[std::size_t(row)].GetPos();
    image_fx_quietly(writing_, [&] { boxes_[std::size_t(row)].SetInt(position); });
    if (position != value(row)) {
        value(row) = position;
        refresh_if_auto(*this);
    }
}

void CQB_VemoImageFxDialog_Brightness::OnBrightnessSlider() {
    on_slider(0);
}

void CQB_VemoImageFxDialog_Brightness::OnContrastSlider() {
    on_slider(1);
}

// ---- Grayscale ----

CQB_VemoImageFxDialog_Grayscale::CQB_VemoImageFxDialog_Grayscale(
    CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection)
    : CQB_VemoImageFxDialog(workspace, selection) {
    SetKind(3);
}

CQB_VemoImageFxGrayscale* CQB_VemoImageFxDialog_Grayscale::Effect() const {
    return static_cast<CQB_VemoImageFxGrayscale*>(GetImageEffect());
}

bool CQB_VemoImageFxDialog_Grayscale::BindControls() {
    CQB_VemoImageFxDialog::BindControls();
    dither_.BindControls();
    BindItems({{&method_, kMethodList}, {&threshold_, kThresholdBox}, {&slider_, kThresholdSlider}});
    return true;
}

bool CQB_VemoImageFxDialog_Grayscale::InitControls() {
    CQB_VemoImageFxDialog::InitControls();
    dither_.FillLists();
    StartImageEffect(std::make_unique<CQB_VemoImageFxGrayscale>());
    fill_image_fx_list(method_, kGrayMethodEntries);
    slider_.SetRange(kGrayThresholdMin, kThresholdMax);
    slider_.PositionEvent().Subscribe([this](int) { OnThresholdSlider(); });
    SetUpBox(threshold_, kGrayThresholdBoxSetup);
    return true;
}

void CQB_VemoImageFxDialog_Grayscale::LoadValues() {
    CQB_VemoImageFxDialog::LoadValues();
    if (!Effect()) {
        return;
    }
    dither_.LoadValues(&Effect()->settings);
    select_image_fx_entry(method_, Effect()->settings.method);
    image_fx_quietly(writing_, [&] {
        slider_.SetPos(Effect()->settings.levels);
        threshold_.SetInt(Effect()->settings.levels);
    });
    refresh_if_auto(*this);
}

bool CQB_VemoImageFxDialog_Grayscale::OnCommand(int command_id, MSG* msg) {
    if (CQB_VemoImageFxDialog::OnCommand(command_id, msg)) {
        return true;
    }
    const int notification = tarnix::framework::command_notification(msg);
    if (dither_.OnCommand(command_id, notification)) {
        return true;
    }
    if (command_id != kMethodList) {
        return false;
    }
    const int method = method_.GetSelection();
    if (is_selection_change(msg) && Effect() && method >= 0 && method != Effect()->settings.method) {
        Effect()->settings.method = method;
        refresh_if_auto(*this);
    }
    return true;
}

bool CQB_VemoImageFxDialog_Grayscale::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control || control != threshold_.GetHwnd()) {
        return false;
    }
    int value = 0;
    if (!tarnix::ui::read_whole_number(threshold_, &value)) {
        return true;
    }
    if (value < kGrayThresholdMin || value > kThresholdMax) {
        image_fx_quietly(writing_, [&] { slider_.SetPos(value); });
        return false;
    }
    Effect()->settings.levels = value;
    refresh_if_auto(*this);
    return true;
}

void CQB_VemoImageFxDialog_Grayscale::OnThresholdSlider() {
    if (writing_ || !Effect()) {
        return;
    }
    const int position = slider_.GetPos();
    image_fx_quietly(writing_, [&] { threshold_.SetInt(position); });
    if (position != Effect()->settings.levels) {
        Effect()->settings.levels = position;
        refresh_if_auto(*this);
    }
}

// ---- Halftone ----

CQB_VemoImageFxDialog_Halftone::CQB_VemoImageFxDialog_Halftone(CQB_VemoDialogHost* workspace,
                                                               CQB_VemoSelectionList* selection)
    : CQB_VemoImageFxDialog(workspace, selection) {
    SetKind(4);
}

CQB_VemoImageFxHalftone* CQB_VemoImageFxDialog_Halftone::Effect() const {
    return static_cast<CQB_VemoImageFxHalftone*>(GetImageEffect());
}

bool CQB_VemoImageFxDialog_Halftone::BindControls() {
    CQB_VemoImageFxDialog::BindControls();
    BindItems({{&mode_, kModeList},
               {&diffusion_label_, kDiffusionLabel},
               {&diffusion_, kDiffusionList},
               {&matrix_label_, kMatrixLabel},
               {&matrix_, kMatrixList},
               {&pattern_label_, kPatternLabel},
               {&pattern_, kPatternList}});
    return true;
}

bool CQB_VemoImageFxDialog_Halftone::InitControls() {
    CQB_VemoImageFxDialog::InitControls();
    StartImageEffect(std::make_unique<CQB_VemoImageFxHalftone>());
    fill_image_fx_list(mode_, kModeEntries);
    fill_image_fx_list(diffusion_, kDiffusionEntries);
    fill_image_fx_list(matrix_, kMatrixEntries);
    fill_image_fx_list(pattern_, kPatternEntries);
    return true;
}

void CQB_VemoImageFxDialog_Halftone::show_for_mode(int mode) {
    if (mode != CQB_VemoImageFxHalftoneSettings::kDithering &&
        mode != CQB_VemoImageFxHalftoneSettings::kErrorDiffusion) {
        return;
    }
    const bool dithering = mode == CQB_VemoImageFxHalftoneSettings::kDithering;
    show_image_fx_controls({&diffusion_label_, &diffusion_}, !dithering);
    show_image_fx_controls({&matrix_label_, &matrix_, &pattern_label_, &pattern_}, dithering);
}

void CQB_VemoImageFxDialog_Halftone::LoadValues() {
    CQB_VemoImageFxDialog::LoadValues();
    if (!Effect()) {
        return;
    }
    const CQB_VemoImageFxHalftoneSettings& s = Effect()->settings;
    select_image_fx_entry(mode_, s.mode);
    select_image_fx_entry(diffusion_, s.kernel);
    select_image_fx_entry(matrix_, tarnix::ui::matrix_entry_of_order(s.size));
    select_image_fx_entry(pattern_, s.pattern);
    show_for_mode(s.mode);
    refresh_if_auto(*this);
}

void CQB_VemoImageFxDialog_Halftone::store_choice(int& field, int value) {
    if (value == field) {
        return;
    }
    field = value;
    refresh_if_auto(*this);
}

void CQB_VemoImageFxDialog_Halftone::OnModeChanged() {
    const int mode = mode_.GetSelection();
    show_for_mode(mode);
    if (Effect() && mode >= 0) {
        store_choice(Effect()->settings.mode, mode);
    }
}

bool CQB_VemoImageFxDialog_Halftone::OnCommand(int command_id, MSG* msg) {
    if (CQB_VemoImageFxDialog::OnCommand(command_id, msg)) {
        return true;
    }
    if (command_id != kModeList && command_id != kDiffusionList && command_id != kMatrixList &&
        command_id != kPatternList) {
        return false;
    }
    if (!is_selection_change(msg) || !Effect()) {
        return true;
    }
    CQB_VemoImageFxHalftoneSettings& s = Effect()->settings;
    switch (command_id) {
        case kModeList:
            OnModeChanged();
            break;
        case kDiffusionList:
            if (diffusion_.GetSelection() >= 0) {
                store_choice(s.kernel, diffusion_.GetSelection());
            }
            break;
        case kMatrixList:
            if (const int order = tarnix::ui::matrix_order_of_entry(matrix_.GetSelection())) {
                store_choice(s.size, order);
            }
            break;
        default:
            if (pattern_.GetSelection() >= 0) {
                store_choice(s.pattern, pattern_.GetSelection());
            }
            break;
    }
    return true;
}
