// The colour picker: modes and value rows, hex text, swatches, hue bar and map, custom colours,
// and the palettes tab.
#include "framework/colors/color_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "core/text/color.h"
#include "framework/colors/color_palettes.h"
#include "framework/dialogs/dialog_event.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr int kTab = 2236;
constexpr int kOldBox = 2260;
constexpr int kNewBox = 1760;
constexpr int kModelList = 1807;
constexpr int kLabels[4] = {2253, 2254, 2255, 2256};
constexpr int kSliders[4] = {1805, 1806, 1808, 1809};
constexpr int kValues[4] = {1599, 1600, 1601, 1602};
constexpr int kHexLabel = 2431;
constexpr int kHex = 2017;
constexpr int kFirstCustom = 2237;
constexpr int kAddCustom = 2283;
constexpr unsigned kGeneralCaption = 684;
constexpr unsigned kPalettesCaption = 1145;
constexpr int kModelsChildId = 3001;
constexpr int kSwatchChildId = 3002;

// Swatch pane items.
constexpr int kPaletteList = 1807;
constexpr int kListBar = 1059;
constexpr int kGridBar = 2385;
constexpr int kListButton = 2383;
constexpr int kGridButton = 2384;
constexpr int kHover = 2285;
constexpr int kListView = 1760;
constexpr int kGridView = 2286;

// Models pane items.
constexpr int kBar = 2258;
constexpr int kMap = 2257;
constexpr int kPresetIds[26] = {2259, 1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086,
                                1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095,
                                1096, 1097, 1098, 1099, 1100, 1101, 1102, 1103};
constexpr unsigned char kPresets[26][3] = {
    {255, 128, 128}, {255, 0, 0},     {128, 0, 0},     {255, 128, 0},   {255, 128, 64},
    {255, 255, 128}, {255, 255, 0},   {128, 255, 0},   {0, 255, 0},     {0, 128, 0},
    {0, 128, 255},   {0, 0, 255},     {0, 0, 128},     {128, 0, 255},   {64, 0, 128},
    {255, 128, 255}, {255, 0, 255},   {255, 255, 255}, {238, 238, 238}, {204, 204, 204},
    {170, 170, 170}, {136, 136, 136}, {102, 102, 102}, {68, 68, 68},    {34, 34, 34},
    {0, 0, 0}};

struct ModeRows {
    const wchar_t* labels[4];
    int maxima[4];
};
constexpr ModeRows kModes[3] = {
    {{L"C:", L"M:", L"Y:", L"K:"}, {100, 100, 100, 100}},
    {{L"H:", L"S:", L"V:", L""}, {360, 100, 100, 0}},
    {{L"R:", L"G:", L"B:", L""}, {255, 255, 255, 0}},
};

int percent(double v) {
    return static_cast<int>(v * 100 + 0.5);
}

void show(CQB_Control& c, bool visible) {
    if (c.GetHwnd()) {
        ShowWindow(c.GetHwnd(), visible ? SW_SHOW : SW_HIDE);
    }
}

}  // namespace

// ---- Models pane ----

CQB_ColorPickerModelsPane::CQB_ColorPickerModelsPane(CQB_ColorPickerDialog* owner)
    : bar_(owner), map_(owner) {
    for (auto& p : presets_) {
        p = std::make_unique<CQB_ControlColorPickerColorBox>(owner);
    }
}

CQB_ColorPickerModelsPane::~CQB_ColorPickerModelsPane() = default;

bool CQB_ColorPickerModelsPane::BindControls() {
    HWND h = GetHwnd();
    int n = DialogNumber();
    bool ok = bar_.AttachToDialogItem(kBar, h, n);
    ok = map_.AttachToDialogItem(kMap, h, n) && ok;
    for (int i = 0; i < 26; ++i) {
        ok = presets_[i]->AttachToDialogItem(kPresetIds[i], h, n) && ok;
    }
    return ok;
}

bool CQB_ColorPickerModelsPane::InitControls() {
    for (int i = 0; i < 26; ++i) {
        CQB_Color c;
        c.SetRgb(kPresets[i][0] / 255.0, kPresets[i][1] / 255.0, kPresets[i][2] / 255.0);
        c.model = CQB_Color::kModelRgb;
        presets_[i]->SetColor(c);
    }
    return true;
}

bool CQB_ColorPickerModelsPane::OnInitDialog() {
    BindControls();
    InitControls();
    return true;
}

// ---- Swatch pane ----

CQB_ColorPickerSwatchPane::CQB_ColorPickerSwatchPane(CQB_ColorPickerDialog* owner)
    : owner_(owner), list_(this), grid_(this) {}

CQB_ColorPickerSwatchPane::~CQB_ColorPickerSwatchPane() = default;

bool CQB_ColorPickerSwatchPane::BindControls() {
    HWND h = GetHwnd();
    int n = DialogNumber();
    bool ok = palettes_.AttachToDialogItem(kPaletteList, h, n);
    ok = list_bar_.AttachToDialogItem(kListBar, h, n) && ok;
    ok = grid_bar_.AttachToDialogItem(kGridBar, h, n) && ok;
    list_bar_.PositionEvent().Subscribe([this](long) { list_view_.OnScrollBarsMoved(); });
    grid_bar_.PositionEvent().Subscribe([this](long) { grid_view_.OnScrollBarsMoved(); });
    ok = list_button_.AttachToDialogItem(kListButton, h, n) && ok;
    ok = grid_button_.AttachToDialogItem(kGridButton, h, n) && ok;
    list_button_.SetIcon(449);
    grid_button_.SetIcon(450);
    ok = hover_.AttachToDialogItem(kHover, h, n) && ok;
    list_view_.SetScrollBars(nullptr, &list_bar_);
    grid_view_.SetScrollBars(nullptr, &grid_bar_);
    list_.AttachToScrollView(&list_view_);
    grid_.AttachToScrollView(&grid_view_);
    ok = list_.AttachToDialogItem(kListView, h, n) && ok;
    ok = grid_.AttachToDialogItem(kGridView, h, n) && ok;
    AddControl(&list_bar_);
    AddControl(&grid_bar_);
    return ok;
}

bool CQB_ColorPickerSwatchPane::OnVScroll(WPARAM wparam, HWND bar) {
    for (CQB_ControlScrollBar* b : {&list_bar_, &grid_bar_}) {
        if (b->GetHwnd() == bar) {
            return b->HandleScrollMessage(WM_VSCROLL, wparam);
        }
    }
    return false;
}

void CQB_ColorPickerSwatchPane::show_grid(bool grid) {
    list_view_.Show(!grid);
    grid_view_.Show(grid);
}

void CQB_ColorPickerSwatchPane::SetHoverName(const wchar_t* name) {
    if (hover_.GetHwnd()) {
        SetWindowTextW(hover_.GetHwnd(), name ? name : L"");
    }
}

void CQB_ColorPickerSwatchPane::LoadValues() {
    SendMessageW(list_button_.GetHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(grid_button_.GetHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    show_grid(true);
    SetHoverName(L"");
    show(hover_, true);
    palettes_.Clear();
    set_ = FindColorPalettes();
    if (set_ && !set_->palettes.empty()) {
        for (auto& p : set_->palettes) {
            palettes_.AddString(p->name.c_str());
        }
        palettes_.SetSelection(0);
        ShowSelectedPalette();
    }
}

void CQB_ColorPickerSwatchPane::ShowSelectedPalette() {
    int index = palettes_.GetSelection();
    CQB_ColorPalette* palette = nullptr;
    if (set_ && index >= 0 && index < static_cast<int>(set_->palettes.size())) {
        palette = set_->palettes[index].get();
    }
    list_.SetPalette(palette);
    list_.SetSelectedEntry(nullptr);
    grid_.SetPalette(palette);
    list_view_.UpdateScrollBars(0, 0);
    grid_view_.UpdateScrollBars(0, 0);
}

bool CQB_ColorPickerSwatchPane::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

bool CQB_ColorPickerSwatchPane::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kListButton:
            show_grid(false);
            show(hover_, false);
            return true;
        case kGridButton:
            show_grid(true);
            SetHoverName(L"");
            show(hover_, true);
            return true;
        case kPaletteList:
            if (msg && HIWORD(msg->wParam) == CBN_SELCHANGE) {
                ShowSelectedPalette();
            }
            return true;
        default:
            return false;
    }
}

// ---- The dialog ----

CQB_ColorPickerDialog::CQB_ColorPickerDialog()
    : record_(&own_record_),
      old_box_(this),
      new_box_(this),
      models_(this),
      swatches_(this) {
    own_record_.color = CQB_Color::White();
    own_record_.mode = 2;
    for (int k = 0; k < 16; ++k) {
        custom_[k] = std::make_unique<CQB_ControlColorPickerColorBoxCustom>(this, k + 1);
    }
    SetModel(2);
    map_model_ = 3;
    current_ = own_record_.color;
    UpdateMapFromColor();
}

CQB_ColorPickerDialog::~CQB_ColorPickerDialog() = default;

INT_PTR CQB_ColorPickerDialog::Run(HWND owner, ClosedHandler handler) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kTemplateId), owner, kTemplateId, std::move(handler));
}

bool CQB_ColorPickerDialog::BindControls() {
    HWND h = GetHwnd();
    int n = DialogNumber();
    bool ok = tab_.AttachToDialogItem(kTab, h, n);
    for (int r = 0; r < 4; ++r) {
        ok = labels_[r].AttachToDialogItem(kLabels[r], h, n) && ok;
        ok = sliders_[r].AttachToDialogItem(kSliders[r], h, n) && ok;
        ok = values_[r].AttachToDialogItem(kValues[r], h, n) && ok;
        AddControl(&sliders_[r]);
        AddControl(&values_[r]);
    }
    ok = hex_label_.AttachToDialogItem(kHexLabel, h, n) && ok;
    ok = hex_.AttachToDialogItem(kHex, h, n) && ok;
    ok = model_list_.AttachToDialogItem(kModelList, h, n) && ok;
    ok = old_box_.AttachToDialogItem(kOldBox, h, n) && ok;
    ok = new_box_.AttachToDialogItem(kNewBox, h, n) && ok;
    for (int k = 0; k < 16; ++k) {
        ok = custom_[k]->AttachToDialogItem(kFirstCustom + k, h, n) && ok;
    }
    ok = add_custom_.AttachToDialogItem(kAddCustom, h, n) && ok;
    AddControl(&hex_);
    AddControl(&model_list_);
    return ok;
}

bool CQB_ColorPickerDialog::InitControls() {
    model_list_.Clear();
    model_list_.AddString(L"CMYK");
    model_list_.AddString(L"HSL");
    model_list_.AddString(L"RGB");
    for (auto& box : values_) {
        box.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        // Enter and Tab move on; leaving the box applies its value.
        box.SetNavigation(255, this, [] {});
        box.AttachSpin(0, 100, 1);
        box.EditEvent().Subscribe(CreateDialogEventHandler(*this));
    }
    hex_.SetNavigation(255, this, {});
    for (int k = 0; k < 16; ++k) {
        custom_[k]->SetColor(CustomColors[k]);
        custom_[k]->SetSelected(false);
    }
    target_ = custom_[0].get();
    return true;
}

bool CQB_ColorPickerDialog::OnInitDialog() {
    BindControls();
    InitControls();
    if (models_.CreateModelessChild(nullptr, MAKEINTRESOURCEW(CQB_ColorPickerModelsPane::kTemplateId),
                                    HWND(), nullptr, this, CQB_ColorPickerModelsPane::kTemplateId,
                                    true)) {
        SetWindowLongPtrW(models_.GetHwnd(), GWLP_ID, kModelsChildId);
        tab_.AddPageWindow(models_.GetHwnd(), kGeneralCaption);
    }
    if (swatches_.CreateModelessChild(
            nullptr, MAKEINTRESOURCEW(CQB_ColorPickerSwatchPane::kTemplateId), HWND(), nullptr,
            this, CQB_ColorPickerSwatchPane::kTemplateId, true)) {
        SetWindowLongPtrW(swatches_.GetHwnd(), GWLP_ID, kSwatchChildId);
        tab_.AddPageWindow(swatches_.GetHwnd(), kPalettesCaption);
    }
    tab_.PageEvent().Subscribe([this](CQB_ControlTab& tab) { OnTabChanged(tab.GetSelection()); });
    tab_.SelectTab(first_tab_);
    LoadValues();
    return true;
}

void CQB_ColorPickerDialog::LoadValues() {
    current_ = record_->color;
    mode_ = record_->mode;
    model_list_.SetSelection(mode_ >= 0 && mode_ <= 2 ? mode_ : -1);
    SetModel(model_list_.GetHwnd() ? model_list_.GetSelection() : mode_);
    UpdateControls();
    old_box_.SetColor(current_);
    new_box_.SetColor(current_);
    models_.LoadValues();
    UpdateMapFromColor();
}

bool CQB_ColorPickerDialog::StoreValues() {
    // A hex or value edit still in its box (Enter reached OK first) counts.
    HWND focus = GetFocus();
    if (focus && focus == hex_.GetHwnd()) {
        ApplyHex();
    } else {
        for (auto& box : values_) {
            if (focus && focus == box.GetHwnd()) {
                ApplyEdits();
                break;
            }
        }
    }
    if (!models_.StoreValues()) {
        return false;
    }
    record_->color = current_;
    record_->mode = mode_;
    return true;
}

bool CQB_ColorPickerDialog::OnClose() {
    EndDialog(IDCANCEL);
    return false;
}

void CQB_ColorPickerDialog::SetModel(int mode) {
    mode_ = mode;
    if (mode < 0 || mode > 2 || !GetHwnd()) {
        return;
    }
    const ModeRows& rows = kModes[mode];
    for (int r = 0; r < 4; ++r) {
        bool shown = r < 3 || mode == 0;
        if (shown) {
            if (labels_[r].GetHwnd()) {
                SetWindowTextW(labels_[r].GetHwnd(), rows.labels[r]);
                InvalidateRect(labels_[r].GetHwnd(), nullptr, TRUE);
            }
            values_[r].AttachSpin(0, rows.maxima[r], 1);
            sliders_[r].SetRange(0, rows.maxima[r]);
        }
        show(labels_[r], shown);
        show(values_[r], shown);
        show(sliders_[r], shown);
    }
    show(hex_label_, mode == 2);
    show(hex_, mode == 2);
}

void CQB_ColorPickerDialog::UpdateControls() {
    int v[4] = {0, 0, 0, 0};
    switch (mode_) {
        case 0: {
            double c = 0;
            double m = 0;
            double y = 0;
            double k = 0;
            if (current_.model == CQB_Color::kModelCmyk) {
                c = current_.cyan;
                m = current_.magenta;
                y = current_.yellow;
                k = current_.black;
            } else {
                k = std::min({1.0, 1 - current_.red, 1 - current_.green, 1 - current_.blue});
                if (k != 1) {
                    c = (1 - current_.red - k) / (1 - k);
                    m = (1 - current_.green - k) / (1 - k);
                    y = (1 - current_.blue - k) / (1 - k);
                }
            }
            v[0] = percent(c);
            v[1] = percent(m);
            v[2] = percent(y);
            v[3] = percent(k);
            break;
        }
        case 1: {
            double h = 0;
            double s = 0;
            double val = 0;
            RgbToHsv(current_.red, current_.green, current_.blue, &h, &s, &val);
            v[0] = static_cast<int>(h);
            v[1] = percent(s);
            v[2] = percent(val);
            break;
        }
        case 2: {
            std::uint32_t packed = current_.ToColorRef();
            v[0] = packed & 0xFF;
            v[1] = (packed >> 8) & 0xFF;
            v[2] = (packed >> 16) & 0xFF;
            wchar_t hex[16];
            std::swprintf(hex, 16, L"%02X%02X%02X", v[0], v[1], v[2]);
            hex_.SetText(hex, true);
            break;
        }
        default:
            return;
    }
    for (int r = 0; r < row_count(); ++r) {
        values_[r].SetInt(v[r], true);
        sliders_[r].SetPos(v[r]);
    }
}

void CQB_ColorPickerDialog::ColorFromSliders(CQB_Color* color) {
    if (!color) {
        return;
    }
    auto pos = [&](int row) { return sliders_[row].GetPos(); };
    switch (mode_) {
        case 0:
            color->model = CQB_Color::kModelCmyk;
            color->SetCmyk(pos(0) / 100.0, pos(1) / 100.0, pos(2) / 100.0, pos(3) / 100.0);
            break;
        case 1:
            color->model = CQB_Color::kModelHsv;
            color->SetHsv(pos(0), pos(1) / 100.0, pos(2) / 100.0);
            break;
        case 2:
            color->model = CQB_Color::kModelRgb;
            color->SetRgb(pos(0) / 255.0, pos(1) / 255.0, pos(2) / 255.0);
            break;
        default:
            break;
    }
}

void CQB_ColorPickerDialog::show_new() {
    new_box_.SetColor(current_);
}

void CQB_ColorPickerDialog::OnSliderMoved(int row) {
    if (row < 1 || row > 4) {
        return;
    }
    values_[row - 1].SetInt(sliders_[row - 1].GetPos(), true);
    CQB_Color fresh;
    ColorFromSliders(&fresh);
    current_ = fresh;
    UpdateMapFromColor();
    show_new();
    UpdateControls();
}

void CQB_ColorPickerDialog::ApplyEdits() {
    int rows = row_count();
    int n[4] = {0, 0, 0, 0};
    for (int r = 0; r < rows; ++r) {
        n[r] = values_[r].GetIntOrZero();
        sliders_[r].SetPos(n[r]);
        values_[r].SetInt(n[r], true);
    }
    if (mode_ == 2) {
        wchar_t hex[16];
        std::swprintf(hex, 16, L"%02X%02X%02X", n[0] & 0xFF, n[1] & 0xFF, n[2] & 0xFF);
        hex_.SetText(hex, true);
    }
    CQB_Color fresh;
    fresh.model = mode_ == 0 ? CQB_Color::kModelCmyk
                             : (mode_ == 1 ? CQB_Color::kModelHsv : CQB_Color::kModelRgb);
    ColorFromSliders(&fresh);
    current_ = fresh;
    UpdateMapFromColor();
    show_new();
    UpdateControls();
}

void CQB_ColorPickerDialog::ApplyHex() {
    if (mode_ != 2) {
        return;
    }
    std::wstring text = hex_.GetText();
    unsigned long long number = std::wcstoull(text.c_str(), nullptr, 16);
    values_[0].SetInt(static_cast<int>((number >> 16) & 0xFF), true);
    values_[1].SetInt(static_cast<int>((number >> 8) & 0xFF), true);
    values_[2].SetInt(static_cast<int>(number & 0xFF), true);
    ApplyEdits();
}

void CQB_ColorPickerDialog::SetColor(const CQB_Color& color) {
    current_ = color;
    UpdateMapFromColor();
    show_new();
    UpdateControls();
}

void CQB_ColorPickerDialog::ApplyModelValues() {
    current_.SetHsv(360 - bar_ * 360, 1 - map_x_, 1 - map_y_);
    show_new();
    UpdateControls();
}

void CQB_ColorPickerDialog::UpdateMapFromColor() {
    double h = 0;
    double s = 0;
    double v = 0;
    RgbToHsv(current_.red, current_.green, current_.blue, &h, &s, &v);
    bar_ = 1 - h / 360;
    map_x_ = 1 - s;
    map_y_ = 1 - v;
    models_.Bar().InvalidateNoErase();
    if (models_.Map().GetHwnd()) {
        InvalidateRect(models_.Map().GetHwnd(), nullptr, FALSE);
    }
}

void CQB_ColorPickerDialog::AddToCustomColors() {
    if (!target_) {
        return;
    }
    CustomColors[target_->Slot() - 1] = current_;
    target_->SetColor(current_);
}

void CQB_ColorPickerDialog::OnTabChanged(int tab) {
    bool enable = tab == 0;
    for (int r = 0; r < 4; ++r) {
        values_[r].Enable(enable);
        sliders_[r].Enable(enable);
    }
}

bool CQB_ColorPickerDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (StoreValues()) {
                EndDialog(IDOK);
            }
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kAddCustom:
            AddToCustomColors();
            return true;
        case kModelList:
            if (msg && HIWORD(msg->wParam) == CBN_SELCHANGE) {
                SetModel(model_list_.GetSelection());
                UpdateControls();
            }
            return true;
        default:
            for (int r = 0; r < 4; ++r) {
                if (command_id == kSliders[r]) {
                    OnSliderMoved(r + 1);
                    return true;
                }
            }
            return false;
    }
}

bool CQB_ColorPickerDialog::OnHScroll(WPARAM, HWND bar) {
    for (int r = 0; r < 4; ++r) {
        if (bar && bar == sliders_[r].GetHwnd()) {
            OnSliderMoved(r + 1);
        }
    }
    return false;
}

bool CQB_ColorPickerDialog::OnNotify(int, void* header) {
    auto* h = static_cast<NMHDR*>(header);
    if (h && h->code == TCN_SELCHANGE && h->hwndFrom == tab_.GetHwnd()) {
        tab_.SelectTab(tab_.GetSelection());
    }
    return false;
}

bool CQB_ColorPickerDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (!control) {
        return false;
    }
    for (auto& box : values_) {
        if (control == box.GetHwnd()) {
            ApplyEdits();
            return true;
        }
    }
    if (control == hex_.GetHwnd()) {
        ApplyHex();
        return true;
    }
    return false;
}

namespace tarnix::framework {

bool HookedColorPicker::OnInitDialog() {
    const bool ok = CQB_ColorPickerDialog::OnInitDialog();
    // A copy, so that a hook may replace itself while it runs.
    if (ColorPickerHook hook = hook_) {
        hook(*this);
    }
    return ok;
}

}  // namespace tarnix::framework
