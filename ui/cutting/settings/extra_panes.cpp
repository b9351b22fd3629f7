// The Tiles tab over the current page's tiling record and the "cuttiles" setting, and the Extras
// tab over the job list's copies grid.
#include "ui/cutting/settings/extra_panes.h"

#include <cstdio>

#include "core/settings/app_settings.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using TilesPane = CQB_VemoCutSettings2Pane_Tiles;
using CopiesPane = CQB_VemoCutSettings2Pane_Weed;
using tarnix::resources::kInvalidInputCaption;

namespace {

using tarnix::framework::command_notification;

std::wstring widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring inch_pair(double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, "%.2f x %.2f inch", a, b);
    return widen(text);
}

}  // namespace

// ---- Tiles -------------------------------------------------------------------------------------

TilesPane::CQB_VemoCutSettings2Pane_Tiles(CQB_VemoCutSettings2Dialog* window)
    : GroupListPane(window), preview_(window != nullptr ? window->GetDocument() : nullptr) {}

TilesPane::~CQB_VemoCutSettings2Pane_Tiles() {
    preview_.DetachObjects();
    DestroyOwnWindow();
}

bool TilesPane::OnInitDialog() {
    return BindControls();
}

bool TilesPane::BindControls() {
    AttachControl(cut_tiles_, kCutTiles);
    AttachControl(check_all_, kCheckAll);
    scrolling_.SetUp(*this, kScrollBar, kList, list_);
    list_.SetScrollBar(&scrolling_.Bar());
    AttachControl(preview_, kPreview);
    AttachControl(edit_, kEditTiles);
    preview_.TileEvent().Subscribe([this](CQB_VemoTilingData_Tile*) {
        list_.CancelDrag();
        list_.Redraw();
    });
    return true;
}

void TilesPane::bind_page() {
    CQB_VemoDocument* document = window_ != nullptr ? window_->GetDocument() : nullptr;
    CQB_VemoPage* page = CurrentPageOf(document);
    layers_.clear();
    if (page != nullptr && page->GetRoot() != nullptr) {
        for (const auto& child : page->GetRoot()->children) {
            layers_.push_back(child.get());
        }
    }
    preview_.BindTiling();
    preview_.SetObjects(&layers_, 0);
    list_.SetTiling(page != nullptr ? &page->tiling : nullptr, layers_, &preview_);
}

void TilesPane::LoadValues() {
    CQB_VemoDocument* document = window_ != nullptr ? window_->GetDocument() : nullptr;
    if (document != nullptr && document->current_page != nullptr) {
        document->current_page->tiling.FitTilesToPage(document->current_page);
    }
    bind_page();
    const bool on = GetAppSettings().cuttiles;
    cut_tiles_.SetCheck(on);
    show_tiles(on);
}

bool TilesPane::StoreValues() {
    const bool on = cut_tiles_.GetCheck();
    GetAppSettings().cuttiles = on;
    if (window_ != nullptr && window_->GetJobList() != nullptr) {
        window_->GetJobList()->tiles_on = on ? 1 : 0;
    }
    return true;
}

void TilesPane::show_tiles(bool on) {
    check_all_.Show(on);
    list_.Show(on);
    preview_.Show(on);
    edit_.Show(on);
    scrolling_.Bar().Show(on);
}

bool TilesPane::OnCommand(int command_id, MSG* msg) {
    if (command_notification(msg) != BN_CLICKED) {
        return command_id == kCutTiles || command_id == kCheckAll || command_id == kEditTiles;
    }
    switch (command_id) {
        case kCutTiles:
            GetAppSettings().cuttiles = cut_tiles_.GetCheck();
            show_tiles(GetAppSettings().cuttiles);
            return true;
        case kCheckAll:
            on_check_all();
            return true;
        case kEditTiles:
            on_edit_tiles();
            return true;
        default:
            return false;
    }
}

void TilesPane::on_check_all() {
    if (CQB_VemoTilingSettings* tiling = list_.GetTiling()) {
        const bool on = check_all_.GetCheck();
        for (auto& tile : tiling->tiles) {
            tile->active = on;
        }
    }
    list_.CancelDrag();
    list_.Redraw();
    preview_.RedrawTiles();
}

void TilesPane::on_edit_tiles() {
    if (window_ != nullptr && window_->GetWorkspace() != nullptr) {
        window_->GetWorkspace()->OnEffectTiling();
    }
    // The dialog may have replaced every tile.
    list_.SetTiling(list_.GetTiling(), layers_, &preview_);
    list_.CancelDrag();
    list_.Redraw();
    preview_.RedrawTiles();
}

// ---- Copies layout -----------------------------------------------------------------------------

CQB_VemoCopiesLayout CQB_VemoCopiesLayout::Of(const CQB_VemoCutJobList& jobs) {
    CQB_VemoCopiesLayout layout;
    // The enabled colour groups' objects, as the job list lays them out.
    double w = 0;
    double h = 0;
    if (jobs.EnabledSize(&w, &h)) {
        layout.extent_x = w / kInternalUnitsPerInch;
        layout.extent_y = h / kInternalUnitsPerInch;
    }
    const bool rotated = jobs.rotated != 0;
    layout.width = rotated ? layout.extent_y : layout.extent_x;
    layout.height = rotated ? layout.extent_x : layout.extent_y;
    return layout;
}

double CQB_VemoCopiesLayout::GridWidth(const CQB_VemoCutJobList& jobs) const {
    return (width + jobs.spacing_across) * double(jobs.copies_across);
}

double CQB_VemoCopiesLayout::GridHeight(const CQB_VemoCutJobList& jobs) const {
    return (height + jobs.spacing_down) * double(jobs.copies_down);
}

bool CQB_VemoCopiesLayout::WidthFits(const CQB_VemoCutJobList& jobs) const {
    return jobs.material_width >= GridWidth(jobs);
}

bool CQB_VemoCopiesLayout::LengthFits(const CQB_VemoCutJobList& jobs) const {
    return jobs.material_height >= GridHeight(jobs);
}

std::wstring CQB_VemoCopiesLayout::LayoutText(std::int32_t orientation) const {
    return orientation == 0 ? inch_pair(extent_y, extent_x) : inch_pair(extent_x, extent_y);
}

std::wstring CQB_VemoCopiesLayout::CountText(const CQB_VemoCutJobList& jobs) {
    // Each count is at most 1000 a side once stored, but the product is taken wide anyway.
    char text[32];
    std::snprintf(text, sizeof text, "%lld",
                  static_cast<long long>(jobs.copies_across) * jobs.copies_down);
    return widen(text);
}

std::wstring CQB_VemoCopiesLayout::GridText(const CQB_VemoCutJobList& jobs) const {
    return inch_pair(GridWidth(jobs), GridHeight(jobs));
}

// ---- Extras ------------------------------------------------------------------------------------

namespace {

constexpr int kReturnNotifies = 0x1000;

}  // namespace

CopiesPane::CQB_VemoCutSettings2Pane_Weed(CQB_VemoCutSettings2Dialog* window) : window_(window) {}

CopiesPane::~CQB_VemoCutSettings2Pane_Weed() {
    DestroyOwnWindow();
}

CQB_VemoCutJobList* CopiesPane::jobs() const {
    return window_ != nullptr ? window_->GetJobList() : nullptr;
}

bool CopiesPane::OnInitDialog() {
    return BindControls() && InitControls();
}

bool CopiesPane::BindControls() {
    AttachControl(cut_copies_, kCutCopies);
    AttachControl(layout_size_, kLayoutSize);
    AttachControl(copy_count_, kCopyCount);
    AttachControl(grid_size_, kGridSize);
    AttachControl(match_, kMatchWorkspace);
    AttachControl(width_, kWidth);
    AttachControl(length_, kLength);
    AttachControl(auto_fit_, kAutoFit);
    AttachControl(columns_, kColumns);
    AttachControl(column_spacing_, kColumnSpacing);
    AttachControl(rows_, kRows);
    AttachControl(row_spacing_, kRowSpacing);
    return true;
}

bool CopiesPane::InitControls() {
    struct Setup {
        CQB_ControlEditBox* box;
        int filter;
        double minimum, maximum, step;
    };
    const Setup setups[] = {
        {&width_, CQB_ControlEditBox::kFilterUnsignedDecimal, 1, 1000, 1},
        {&length_, CQB_ControlEditBox::kFilterUnsignedDecimal, 1, 1000, 1},
        {&columns_, CQB_ControlEditBox::kFilterUnsignedInt, 1, kMaxCount, 1},
        {&rows_, CQB_ControlEditBox::kFilterUnsignedInt, 1, kMaxCount, 1},
        {&column_spacing_, CQB_ControlEditBox::kFilterSignedDecimal, 0, 100, 0.1},
        {&row_spacing_, CQB_ControlEditBox::kFilterSignedDecimal, 0, 100, 0.1},
    };
    for (const Setup& setup : setups) {
        if (!setup.box->GetHwnd()) {
            continue;
        }
        setup.box->SetInputFilter(setup.filter);
        setup.box->SetNavigation(kReturnNotifies, this, [] {});
        setup.box->AttachSpin(setup.minimum, setup.maximum, setup.step);
        setup.box->EditEvent().Subscribe(this, &CopiesPane::OnEditBoxEvent);
    }
    return true;
}

void CopiesPane::SetUnits(std::int32_t units) {
    int entry = CQB_ControlEditBoxMeasure::kInch;
    switch (units) {
        case CQB_VemoDocument::kInches:
            factor_ = 1.0;
            break;
        case CQB_VemoDocument::kMillimetres:
            factor_ = 25.4;
            entry = CQB_ControlEditBoxMeasure::kMillimetre;
            break;
        case CQB_VemoDocument::kCentimetres:
            factor_ = 2.54;
            entry = CQB_ControlEditBoxMeasure::kCentimetre;
            break;
        default:
            break;
    }
    for (CQB_ControlEditBoxMeasure* box : {&width_, &length_, &column_spacing_, &row_spacing_}) {
        box->SetUnit(entry, false);
    }
}

CQB_ControlEditBox& CopiesPane::Box(Item item) {
    switch (item) {
        case kWidth:
            return width_;
        case kLength:
            return length_;
        case kColumns:
            return columns_;
        case kRows:
            return rows_;
        case kColumnSpacing:
            return column_spacing_;
        default:
            return row_spacing_;
    }
}

std::wstring CopiesPane::Text(Item item) const {
    const CQB_ControlStaticText& text = item == kLayoutSize  ? layout_size_
                                        : item == kCopyCount ? copy_count_
                                                             : grid_size_;
    return text.GetText();
}

const CopiesPane::NumberBox* CopiesPane::number_box_of(const CQB_ControlEditBox* box) const {
    static const NumberBox kBoxes[] = {
        {kWidth, &CQB_VemoCutJobList::material_width, 1, kBadWidth},
        {kLength, &CQB_VemoCutJobList::material_height, 1, kBadLength},
        {kColumnSpacing, &CQB_VemoCutJobList::spacing_across, 0, kBadColumnSpacing},
        {kRowSpacing, &CQB_VemoCutJobList::spacing_down, 0, kBadRowSpacing},
    };
    const CQB_ControlEditBox* boxes[] = {&width_, &length_, &column_spacing_, &row_spacing_};
    for (std::size_t i = 0; i < 4; ++i) {
        if (boxes[i] == box) {
            return &kBoxes[i];
        }
    }
    return nullptr;
}

void CopiesPane::show_number(const NumberBox& number) {
    if (CQB_VemoCutJobList* list = jobs()) {
        Box(number.item).SetDecimal(list->*number.field * factor_, 0, 2);
    }
}

void CopiesPane::show_counts() {
    if (CQB_VemoCutJobList* list = jobs()) {
        columns_.SetInt(list->copies_across);
        rows_.SetInt(list->copies_down);
    }
}

void CopiesPane::write_texts() {
    CQB_VemoCutJobList* list = jobs();
    if (list == nullptr) {
        return;
    }
    const CQB_VemoCopiesLayout layout = CQB_VemoCopiesLayout::Of(*list);
    copy_count_.SetText(CQB_VemoCopiesLayout::CountText(*list).c_str());
    grid_size_.SetText(layout.GridText(*list).c_str());
}

void CopiesPane::enable_boxes() {
    const bool copies = cut_copies_.GetCheck();
    match_.Enable(copies);
    auto_fit_.Enable(copies);
    width_.Enable(copies && !match_.GetCheck());
    length_.Enable(copies && !match_.GetCheck());
    columns_.Enable(copies && !auto_fit_.GetCheck());
    rows_.Enable(copies && !auto_fit_.GetCheck());
    column_spacing_.Enable(copies);
    row_spacing_.Enable(copies);
}

void CopiesPane::LoadValues() {
    CQB_VemoDocument* document = window_ != nullptr ? window_->GetDocument() : nullptr;
    SetUnits(document != nullptr ? document->units : CQB_VemoDocument::kInches);
    orientation_ = document != nullptr ? document->orientation : 0;
    CQB_VemoCutJobList* list = jobs();
    if (list == nullptr) {
        return;
    }
    layout_size_.SetText(CQB_VemoCopiesLayout::Of(*list).LayoutText(orientation_).c_str());
    write_texts();
    list->lay_out_copies = 0;
    list->fit_copies = 0;
    for (const CQB_ControlEditBox* box :
         {static_cast<CQB_ControlEditBox*>(&width_), static_cast<CQB_ControlEditBox*>(&length_),
          static_cast<CQB_ControlEditBox*>(&column_spacing_),
          static_cast<CQB_ControlEditBox*>(&row_spacing_)}) {
        show_number(*number_box_of(box));
    }
    show_counts();
    cut_copies_.SetCheck(false);
    auto_fit_.SetCheck(false);
    enable_boxes();
}

bool CopiesPane::take_count(CQB_ControlEditBox& box, std::int32_t CQB_VemoCutJobList::*field,
                            unsigned message, bool show_back) {
    CQB_VemoCutJobList* list = jobs();
    int count = 0;
    if (list == nullptr || !box.GetInt(&count)) {
        return true;
    }
    // The arrows stop at 1 and 1000; a typed count is held to the same.
    if (count < 1 || count > kMaxCount) {
        if (window_ != nullptr) {
            window_->ShowErrorBox(kInvalidInputCaption, message);
        }
        if (show_back) {
            box.SetInt(list->*field);
        }
        return false;
    }
    list->*field = count;
    return true;
}

bool CopiesPane::run_checks(bool report) {
    CQB_VemoCutJobList* list = jobs();
    if (list == nullptr) {
        return true;
    }
    const CQB_VemoCopiesLayout layout = CQB_VemoCopiesLayout::Of(*list);
    unsigned failure = 0;
    if (!layout.WidthFits(*list)) {
        failure = kTooWide;
    } else if (!layout.LengthFits(*list)) {
        failure = kTooLong;
    }
    if (failure != 0 && report && window_ != nullptr) {
        window_->ShowErrorBox(kInvalidInputCaption, failure);
    }
    return failure == 0;
}

bool CopiesPane::StoreValues() {
    CQB_VemoCutJobList* list = jobs();
    if (!cut_copies_.GetCheck() || list == nullptr) {
        return true;
    }
    for (CQB_ControlEditBox* box :
         {static_cast<CQB_ControlEditBox*>(&width_), static_cast<CQB_ControlEditBox*>(&length_),
          static_cast<CQB_ControlEditBox*>(&column_spacing_),
          static_cast<CQB_ControlEditBox*>(&row_spacing_)}) {
        const NumberBox& number = *number_box_of(box);
        double value = 0;
        if (!box->GetNumber(&value)) {
            continue;
        }
        value /= factor_;
        if (value < number.minimum) {
            if (window_ != nullptr) {
                window_->ShowErrorBox(kInvalidInputCaption, number.message);
            }
            return false;
        }
        list->*number.field = value;
        if (list->fit_copies != 0) {
            list->FitCopiesToMaterial();
        }
    }
    if (!take_count(columns_, &CQB_VemoCutJobList::copies_across, kBadColumns, false) ||
        !take_count(rows_, &CQB_VemoCutJobList::copies_down, kBadRows, false)) {
        return false;
    }
    if (!run_checks(true)) {
        return false;
    }
    list->lay_out_copies = 1;
    return true;
}

bool CopiesPane::OnControlNotify(std::uintptr_t, HWND control) {
    for (Item item : {kWidth, kLength, kColumns, kRows, kColumnSpacing, kRowSpacing}) {
        CQB_ControlEditBox& box = Box(item);
        if (control && box.GetHwnd() == control) {
            OnEditBoxEvent(&box);
            return true;
        }
    }
    return false;
}

void CopiesPane::OnEditBoxEvent(CQB_ControlEditBox* box) {
    CQB_VemoCutJobList* list = jobs();
    if (list == nullptr || box == nullptr) {
        return;
    }
    bool material_changed = false;
    if (const NumberBox* number = number_box_of(box)) {
        double value = 0;
        if (box->GetNumber(&value)) {
            value /= factor_;
            if (value < number->minimum) {
                if (window_ != nullptr) {
                    window_->ShowErrorBox(kInvalidInputCaption, number->message);
                }
                show_number(*number);
                return;
            }
            list->*number->field = value;
            if (list->fit_copies != 0) {
                list->FitCopiesToMaterial();
            }
            show_number(*number);
        }
        material_changed = number->item == kWidth || number->item == kLength;
    } else if (box == &columns_ || box == &rows_) {
        const bool columns = box == &columns_;
        if (!take_count(*box,
                        columns ? &CQB_VemoCutJobList::copies_across
                                : &CQB_VemoCutJobList::copies_down,
                        columns ? kBadColumns : kBadRows, true)) {
            return;
        }
    } else {
        return;
    }
    if (list->fit_copies != 0) {
        show_counts();
    }
    write_texts();
    if (run_checks(true) && window_ != nullptr) {
        window_->RefreshPreview(material_changed ? CQB_VemoCutSettings2Dialog::kRefit : 0);
    }
}

void CopiesPane::on_match_workspace() {
    enable_boxes();
    CQB_VemoCutJobList* list = jobs();
    CQB_VemoDocument* document = window_ != nullptr ? window_->GetDocument() : nullptr;
    if (list == nullptr || document == nullptr) {
        return;
    }
    // The material runs across the mat's height and along its width.
    const double width = document->mat_height / 1000.0;
    const double length = document->mat_width / 1000.0;
    if (width >= 1) {
        list->material_width = width;
        if (list->fit_copies != 0) {
            list->FitCopiesToMaterial();
        }
    }
    if (length >= 1) {
        list->material_height = length;
        if (list->fit_copies != 0) {
            list->FitCopiesToMaterial();
        }
    }
    show_number(*number_box_of(&width_));
    show_number(*number_box_of(&length_));
    if (list->fit_copies != 0) {
        show_counts();
        write_texts();
    }
    if (match_.GetCheck() && window_ != nullptr) {
        window_->RefreshPreview(CQB_VemoCutSettings2Dialog::kRefit);
    }
}

void CopiesPane::on_auto_fit() {
    enable_boxes();
    CQB_VemoCutJobList* list = jobs();
    if (list == nullptr) {
        return;
    }
    list->fit_copies = auto_fit_.GetCheck() ? 1 : 0;
    if (list->fit_copies == 0) {
        return;
    }
    list->FitCopiesToMaterial();
    show_counts();
    write_texts();
    if (window_ != nullptr) {
        window_->RefreshPreview(0);
    }
}

bool CopiesPane::OnCommand(int command_id, MSG* msg) {
    if (command_id != kCutCopies && command_id != kMatchWorkspace && command_id != kAutoFit) {
        return false;
    }
    if (command_notification(msg) != BN_CLICKED) {
        return true;
    }
    switch (command_id) {
        case kCutCopies:
            if (CQB_VemoCutJobList* list = jobs()) {
                list->lay_out_copies = cut_copies_.GetCheck() ? 1 : 0;
            }
            enable_boxes();
            if (window_ != nullptr) {
                window_->RefreshPreview(0);
            }
            break;
        case kMatchWorkspace:
            on_match_workspace();
            break;
        default:
            on_auto_fit();
            break;
    }
    return true;
}
