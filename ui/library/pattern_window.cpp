// The "Pattern Fill" window: the record edited in inches and shown in the document's unit, the
// chosen pattern kept by value, Preview on the selection itself.
#include "ui/library/pattern_window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/draw/image.h"
#include "core/system/debug_output.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The labels of the settings, in binding order; all move down with them.
constexpr int kPatternLabels[] = {1555, 1556, 1529, 1531, 1557, 1558, 1533,
                                  1535, 1560, 1562, 1559, 1561, 1596, 1544};
constexpr int kGroupItems[] = {1551, 1552, 1553, 1554};
constexpr double kLengthLow = 0.001;
constexpr double kAngleHigh = 360;
constexpr double kAngleStep = 5;

}  // namespace

CQB_VemoMyPatternsUI::CQB_VemoMyPatternsUI(CQB_VemoMyPatternsWindowHost& host,
                                           CQB_VemoSelectionList& selection,
                                           std::unique_ptr<CQB_UndoAction_Vemo> action)
    : host_(host), selection_(selection), action_(std::move(action)) {
    g_change_counter = 0;
    if (!action_) {
        action_ = host_.BeginUndoAction(CQB_WString(L"Fill Pattern"), 0);
        if (action_) {
            own_action_ = true;
            tarnix::document::RecordProperty(selection_, action_.get(), kFillProperty);
            action_->SnapshotPageBefore(0);
        }
    }
    if (action_) {
        action_->WriteTempCopy();
    }
}

CQB_VemoMyPatternsUI::~CQB_VemoMyPatternsUI() = default;

std::unique_ptr<CQB_UndoAction_Vemo> CQB_VemoMyPatternsUI::TakeAction() {
    return std::move(action_);
}

CQB_ControlEditBoxMeasure& CQB_VemoMyPatternsUI::Box(int item) {
    switch (item) {
        case kYItem:
            return y_;
        case kWidthItem:
            return width_;
        case kHeightItem:
            return height_;
        default:
            return x_;
    }
}

CQB_ControlEditBox& CQB_VemoMyPatternsUI::PlainBox(int item) {
    switch (item) {
        case kSkewItem:
            return skew_;
        case kOffsetItem:
            return offset_;
        default:
            return rotate_;
    }
}

CQB_ControlStaticText& CQB_VemoMyPatternsUI::Label(int item) {
    if (item == kNameItem) {
        return name_;
    }
    if (item == kDetailItem) {
        return detail_;
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (kPatternLabels[i] == item) {
            return *labels_[i];
        }
    }
    return name_;
}

void CQB_VemoMyPatternsUI::CreateControls() {
    const struct {
        CQB_Control* control;
        int item;
    } kBound[] = {
        {&image_, kImageItem},
        {&name_, kNameItem},
        {&detail_, kDetailItem},
        {&x_, kXItem},
        {&y_, kYItem},
        {&width_, kWidthItem},
        {&height_, kHeightItem},
        {&rotate_, kRotateItem},
        {&skew_, kSkewItem},
        {&offset_kind_, kOffsetKindItem},
        {&offset_, kOffsetItem},
        {&mirror_h_, kMirrorHorizontalItem},
        {&mirror_v_, kMirrorVerticalItem},
    };
    for (const auto& bound : kBound) {
        AttachControl(*bound.control, bound.item);
    }
    for (const int item : kPatternLabels) {
        labels_.push_back(std::make_unique<CQB_ControlStaticText>());
        AttachControl(*labels_.back(), item);
    }
    // Bound so that the dialog knows them; never shown, read or written.
    AttachControl(tile_, kTileItem);
    AttachControl(transform_, kTransformItem);
}

void CQB_VemoMyPatternsUI::set_spin_ranges(double high, double step) {
    for (CQB_ControlEditBox* box :
         std::initializer_list<CQB_ControlEditBox*>{&x_, &y_, &width_, &height_, &offset_}) {
        box->AttachSpin(kLengthLow, high, step);
    }
    range_high_ = high;
}

bool CQB_VemoMyPatternsUI::InitControls() {
    name_.SetTextFormatted(L"");
    detail_.SetTextFormatted(L"");
    // White behind a picture that does not fill the box, and while none is chosen.
    image_.SetBackground(CQB_Color::FromColorRef(RGB(255, 255, 255)));
    image_.Clear(CQB_Color::FromColorRef(RGB(255, 255, 255)));
    for (CQB_ControlEditBox* box : std::initializer_list<CQB_ControlEditBox*>{
             &x_, &y_, &width_, &height_, &rotate_, &skew_, &offset_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    }
    set_spin_ranges(99, 0.1);
    // The arrows write what the boxes show: 3 decimals.
    for (CQB_ControlEditBox* box : std::initializer_list<CQB_ControlEditBox*>{
             &x_, &y_, &width_, &height_, &rotate_, &skew_, &offset_}) {
        box->SetSpinDecimals(3);
    }
    rotate_.AttachSpin(0, kAngleHigh, kAngleStep);
    skew_.AttachSpin(0, kAngleHigh, kAngleStep);
    offset_kind_.ResetContent();
    offset_kind_.AddStringFromResource(kNoneString);
    offset_kind_.AddStringFromResource(kRowOffsetString);
    offset_kind_.AddStringFromResource(kColumnOffsetString);
    offset_kind_.SetSelection(0);
    return true;
}

void CQB_VemoMyPatternsUI::SetUnits(int unit) {
    int shown = CQB_ControlEditBoxMeasure::kInch;
    switch (unit) {
        case CQB_VemoDocument::kInches:
            unit_factor_ = 1.0;
            set_spin_ranges(99, 0.1);
            break;
        case CQB_VemoDocument::kMillimetres:
            unit_factor_ = kMillimetresPerInch;
            shown = CQB_ControlEditBoxMeasure::kMillimetre;
            set_spin_ranges(999, 1);
            break;
        case CQB_VemoDocument::kCentimetres:
            unit_factor_ = kMillimetresPerInch / 10.0;
            shown = CQB_ControlEditBoxMeasure::kCentimetre;
            set_spin_ranges(999, 1);
            break;
        default:
            break;
    }
    if (unit == CQB_VemoDocument::kInches || unit == CQB_VemoDocument::kMillimetres ||
        unit == CQB_VemoDocument::kCentimetres) {
        unit_ = unit;
    }
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_}) {
        box->SetUnit(shown, true);
    }
    // The labels beside the boxes say the unit the boxes are in.
    ShowUnitLabels();
}

void CQB_VemoMyPatternsUI::ShowUnitLabels() {
    static const wchar_t* const kNames[] = {L"inch", L"mm", L"cm"};
    const wchar_t* name = unit_ >= 0 && unit_ <= 2 ? kNames[unit_] : L"";
    for (const int item :
         {kXUnitItem, kYUnitItem, kWidthUnitItem, kHeightUnitItem, kOffsetUnitItem}) {
        Label(item).SetTextFormatted(L"%ls", name);
    }
}

void CQB_VemoMyPatternsUI::show_length(CQB_ControlEditBoxMeasure& box, double inches) {
    box.SetDouble(inches * unit_factor_, 0, 3);
}

void CQB_VemoMyPatternsUI::LoadValues() {
    if (CQB_VemoDocument* document = host_.CurrentDocument()) {
        SetUnits(document->units);
    }
    CQB_VemoPatternFill* common = nullptr;
    tarnix::document::GetCommonPattern(selection_, &common);
    if (common != nullptr) {
        pattern_record_.Assign(*common);
    }
    const CQB_VemoPatternFill& r = pattern_record_;
    show_length(x_, r.origin_x);
    show_length(y_, r.origin_y);
    show_length(width_, r.tile_width);
    show_length(height_, r.tile_height);
    rotate_.SetDouble(r.rotate, 0, 3);
    skew_.SetDouble(r.skew, 0, 3);
    offset_kind_.SetSelection(r.offset_type <= 2 ? static_cast<int>(r.offset_type) : 0);
    offset_.SetDouble(r.offset * unit_factor_, 0, 3);
    OnOffsetKindChanged();
    mirror_h_.SetCheck(r.mirror_h != 0);
    mirror_v_.SetCheck(r.mirror_v != 0);
}

bool CQB_VemoMyPatternsUI::ChoosePattern(CQB_VemoFileEntry* entry) {
    // Only a pattern is a pick: anything else leaves the one chosen before.
    if (entry == nullptr ||
        (entry->entry_type != kEntryVemoPattern && entry->entry_type != kEntryPattern)) {
        return false;
    }
    std::unique_ptr<CQB_Image> picture;
    if (entry->entry_type == kEntryVemoPattern) {
        if (auto* native = dynamic_cast<CQB_VemoFileEntryVemoPattern*>(entry)) {
            picture = native->TakePreviewPng();
        }
    } else if (entry->entry_type == kEntryPattern) {
        if (auto* image = dynamic_cast<CQB_VemoFileEntryPattern*>(entry)) {
            picture = image->TakeImage();
        }
    }
    chosen_ = CQB_VemoChosenPattern{entry->path, entry->entry_type, entry->title.c_str()};
    name_.SetTextFormatted(L"%ls", chosen_->title.c_str());
    // Without a picture the previous one stays.
    if (picture != nullptr && image_.SetImage(*picture, 2)) {
        shows_picture_ = true;
    }
    return true;
}

bool CQB_VemoMyPatternsUI::read_box(const CQB_ControlEditBox& box, double low, double high,
                                    double* value) const {
    double typed = 0;
    if (!box.GetDouble(&typed) || !std::isfinite(typed) || typed < low || typed > high) {
        return false;
    }
    *value = typed;
    return true;
}

void CQB_VemoMyPatternsUI::store(double& field, double value) {
    if (value != field) {
        field = value;
        ++g_change_counter;
    }
}

bool CQB_VemoMyPatternsUI::SaveValues() {
    if (!chosen_) {
        // Said in the name label, so that OK that does nothing is not a mystery.
        name_.SetTextFormatted(L"%ls", kChooseText);
        return false;
    }
    CQB_VemoPatternFill& r = pattern_record_;
    // A length beyond the boxes' range in this unit, or no number at all, keeps the record's.
    const double high = range_high_;
    double value = 0;
    const struct {
        CQB_ControlEditBoxMeasure* box;
        double* field;
    } kLengths[] = {{&x_, &r.origin_x},
                    {&y_, &r.origin_y},
                    {&width_, &r.tile_width},
                    {&height_, &r.tile_height}};
    for (const auto& length : kLengths) {
        if (read_box(*length.box, kLengthLow, high, &value)) {
            store(*length.field, value / unit_factor_);
        } else if (length.box == &x_ || length.box == &y_) {
            // An origin of 0 is below the arrows' floor but is the default.
            if (read_box(*length.box, 0, high, &value)) {
                store(*length.field, value / unit_factor_);
            }
        }
    }
    if (read_box(rotate_, 0, kAngleHigh, &value)) {
        store(r.rotate, value);
    }
    if (read_box(skew_, 0, kAngleHigh, &value)) {
        store(r.skew, value);
    }
    const int kind = offset_kind_.GetSelection();
    if (kind >= 0 && kind <= 2 && static_cast<std::uint32_t>(kind) != r.offset_type) {
        r.offset_type = static_cast<std::uint32_t>(kind);
        ++g_change_counter;
    }
    if ((kind == 1 || kind == 2) && read_box(offset_, kLengthLow, high, &value)) {
        store(r.offset, value / unit_factor_);
    }
    if (!r.SetSourceFile(chosen_->path)) {
        return false;
    }
    const std::uint32_t source = chosen_->entry_type == kEntryPattern       ? 1u
                                 : chosen_->entry_type == kEntryVemoPattern ? 2u
                                                                            : r.source_kind;
    if (source != r.source_kind) {
        r.source_kind = source;
        ++g_change_counter;
    }
    const std::uint8_t mh = mirror_h_.GetCheck() ? 1 : 0;
    const std::uint8_t mv = mirror_v_.GetCheck() ? 1 : 0;
    if (mh != r.mirror_h || mv != r.mirror_v) {
        r.mirror_h = mh;
        r.mirror_v = mv;
        ++g_change_counter;
    }
    return true;
}

bool CQB_VemoMyPatternsUI::ApplyPattern() {
    DebugOutput("GET DATA");
    if (!SaveValues()) {
        return false;
    }
    DebugOutput("SET FILL");
    tarnix::document::ApplyPattern(selection_, &pattern_record_);
    return true;
}

void CQB_VemoMyPatternsUI::PreviewPattern() {
    if (!SaveValues()) {
        return;
    }
    tarnix::document::ApplyPattern(selection_, &pattern_record_);
    host_.RedrawCanvas(0);
}

void CQB_VemoMyPatternsUI::OnOffsetKindChanged() {
    const bool enabled = offset_kind_.GetSelection() > 0;
    offset_.Enable(enabled);
    Label(kOffsetUnitItem).Enable(enabled);
}

void CQB_VemoMyPatternsUI::OnValueCommitted(CQB_ControlEditBox* box) {
    for (CQB_ControlEditBoxMeasure* length : {&x_, &y_, &width_, &height_}) {
        double value = 0;
        if (box == length && length->GetDouble(&value) && std::isfinite(value)) {
            length->SetDouble(value, 0, 3);
        }
    }
}

bool CQB_VemoMyPatternsUI::OnControlNotify(std::uintptr_t, HWND control) {
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_}) {
        if (control && box->GetHwnd() == control) {
            OnValueCommitted(box);
            return true;
        }
    }
    return false;
}

bool CQB_VemoMyPatternsUI::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kOffsetKindItem:
            if (msg == nullptr || HIWORD(msg->wParam) == CBN_SELCHANGE) {
                OnOffsetKindChanged();
            }
            return true;
        case kPreviewItem:
            PreviewPattern();
            return true;
        case kCancelItem:
            EndWithResult(kCancel);
            return true;
        case kOkItem:
            if (ApplyPattern()) {
                EndWithResult(kOk);
            }
            return true;
        default:
            // Escape's command (2) and the default command (1) close nothing: only Cancel and
            // OK end the window.
            return command_id == IDCANCEL || command_id == IDOK;
    }
}

void CQB_VemoMyPatternsUI::EndWithResult(int code) {
    result_ = code;
}

int CQB_VemoMyPatternsUI::GetSettingsTop() const {
    const HWND group = groups_[0].GetHwnd();
    if (!group) {
        return 0;
    }
    RECT at{};
    GetWindowRect(group, &at);
    POINT top{at.left, at.top};
    ScreenToClient(GetHwnd(), &top);
    return top.y;
}

CQB_VemoMyPatternsDialog::CQB_VemoMyPatternsDialog(CQB_VemoMyPatternsWindowHost& host,
                                                   CQB_VemoSelectionList& selection,
                                                   std::unique_ptr<CQB_UndoAction_Vemo> action)
    : CQB_VemoMyPatternsUI(host, selection, std::move(action)), tab_bar_(*this) {}

CQB_VemoMyPatternsDialog::~CQB_VemoMyPatternsDialog() {
    anchors_.Clear();
    for (const auto& view : views_) {
        if (view->GetHwnd()) {
            view->DestroyOwnWindow();
        }
    }
}

int CQB_VemoMyPatternsDialog::Run() {
    DoModal(nullptr, MAKEINTRESOURCEW(kResource), host_.MainWindow(), kDialogNumber);
    return Result();
}

std::vector<std::wstring> CQB_VemoMyPatternsDialog::SourceViewNames() const {
    std::vector<std::wstring> names;
    for (const auto& view : views_) {
        names.emplace_back(view->GetName().c_str());
    }
    return names;
}

CQB_VemoMyPatternsViewUI* CQB_VemoMyPatternsDialog::GetCurrentView() const {
    return current_view_ >= 0 && current_view_ < static_cast<int>(views_.size())
               ? views_[static_cast<std::size_t>(current_view_)].get()
               : nullptr;
}

CQB_VemoMyCanvasTreeView* CQB_VemoMyPatternsDialog::CurrentTreePane() {
    CQB_VemoMyPatternsViewUI* view = GetCurrentView();
    return view != nullptr ? view->GetTreePane() : nullptr;
}

CQB_VemoMyCanvasThumbView* CQB_VemoMyPatternsDialog::CurrentThumbPane() {
    CQB_VemoMyPatternsViewUI* view = GetCurrentView();
    return view != nullptr ? &view->GetThumbPane() : nullptr;
}

bool CQB_VemoMyPatternsDialog::BindControls() {
    AttachControl(tab_bar_, kTabBarItem);
    AttachControl(menu_button_, kMenuButtonItem);
    AttachControl(preview_, kPreviewItem);
    AttachControl(cancel_, kCancelItem);
    AttachControl(ok_, kOkItem);
    for (std::size_t i = 0; i < 4; ++i) {
        AttachControl(groups_[i], kGroupItems[i]);
    }
    CreateControls();
    return true;
}

void CQB_VemoMyPatternsDialog::CreateSourceViews() {
    auto library = std::make_unique<CQB_VemoMyPatternsView_MyLibrary>(*this, host_);
    auto images = std::make_unique<CQB_VemoMyPatternsView_Image>(*this, host_);
    my_library_ = library.get();
    image_view_ = images.get();
    views_.push_back(std::move(library));
    views_.push_back(std::move(images));
}

bool CQB_VemoMyPatternsDialog::OnInitDialog() {
    BindControls();
    CreateSourceViews();
    InitControls();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    const int top = GetSettingsTop();
    view_base_height_ = std::max(0, static_cast<int>(client.bottom) - top - kViewGap);
    // Between the tab bar and the settings, a gap above them.
    const RECT strip{0, kViewTop, client.right, std::max<LONG>(kViewTop, top - kViewGap)};
    const struct {
        int resource;
        int number;
    } kViews[] = {{CQB_VemoMyPatternsViewUI::kMyLibraryResource, 2926},
                  {CQB_VemoMyPatternsViewUI::kImageResource, 2930}};
    for (std::size_t i = 0; i < views_.size(); ++i) {
        CQB_VemoMyPatternsViewUI& view = *views_[i];
        if (view.CreateModelessChild(nullptr, MAKEINTRESOURCEW(kViews[i].resource), HWND(), &strip,
                                     this, kViews[i].number, true)) {
            MoveWindow(view.GetHwnd(), strip.left, strip.top, strip.right - strip.left,
                       strip.bottom - strip.top, TRUE);
            view.OnSize(static_cast<unsigned>(strip.right - strip.left),
                        static_cast<unsigned>(strip.bottom - strip.top));
            ShowWindow(view.GetHwnd(), SW_HIDE);
        }
    }
    // The current view's menu opens instead of one of the button's own.
    menu_button_.SetBeforeOpen([this] {
        CQB_VemoMyPatternsViewUI* view = GetCurrentView();
        if (view == nullptr) {
            return false;
        }
        view->ShowMenu(menu_button_.GetHwnd());
        return true;
    });
    initial_client_ = client;
    anchors_.Add(&tab_bar_, false, false, true, false);
    anchors_.Add(&menu_button_, true, false, false, false);
    anchors_.Add(&preview_, false, true, false, false);
    anchors_.Add(&ok_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    for (CQB_ControlButton& group : groups_) {
        anchors_.Add(&group, false, true, false, false);
    }
    for (const int item : {kXItem, kYItem, kWidthItem, kHeightItem}) {
        anchors_.Add(&Box(item), false, true, false, false);
    }
    for (const int item : {kRotateItem, kSkewItem, kOffsetItem}) {
        anchors_.Add(&PlainBox(item), false, true, false, false);
    }
    anchors_.Add(&OffsetKinds(), false, true, false, false);
    anchors_.Add(&MirrorBox(true), false, true, false, false);
    anchors_.Add(&MirrorBox(false), false, true, false, false);
    for (const int item : kPatternLabels) {
        anchors_.Add(&Label(item), false, true, false, false);
    }
    anchors_.Add(&Image(), false, true, false, false);
    anchors_.Add(&Label(kNameItem), false, true, false, false);
    anchors_.Add(&Label(kDetailItem), false, true, false, false);
    SelectView(0);
    LoadValues();
    return true;
}

void CQB_VemoMyPatternsDialog::size_current_view(unsigned width) {
    CQB_VemoMyPatternsViewUI* view = GetCurrentView();
    if (view == nullptr || !view->GetHwnd()) {
        return;
    }
    // The view's bottom stays the gap above the settings, however the window grows.
    const int height = std::max(0, GetSettingsTop() - kViewGap - kViewTop);
    MoveWindow(view->GetHwnd(), 0, kViewTop, static_cast<int>(width), height, TRUE);
    view->OnSize(width, static_cast<unsigned>(height));
}

bool CQB_VemoMyPatternsDialog::OnSize(unsigned width, unsigned height) {
    if (anchors_.Anchors().empty()) {
        return false;
    }
    anchors_.LayoutGrown(initial_client_, width, height);
    size_current_view(width);
    InvalidateRect(GetHwnd(), nullptr, TRUE);
    return false;
}

bool CQB_VemoMyPatternsDialog::OnMouseMove(int x, int y, WPARAM keys) {
    CQB_VemoMyPatternsViewUI* view = GetCurrentView();
    return view != nullptr && view->OnMouseMove(x, y, keys);
}

bool CQB_VemoMyPatternsDialog::OnDrawItem(int control_id, DRAWITEMSTRUCT* item) {
    if (control_id == kMenuButtonItem) {
        menu_button_.DrawButton(item);
    }
    return false;
}

bool CQB_VemoMyPatternsDialog::SelectView(int index) {
    if (index < 0 || index >= static_cast<int>(views_.size())) {
        return false;
    }
    if (index == current_view_) {
        return true;
    }
    if (CQB_VemoMyPatternsViewUI* old = GetCurrentView(); old != nullptr && old->GetHwnd()) {
        ShowWindow(old->GetHwnd(), SW_HIDE);
    }
    current_view_ = index;
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    OnSize(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom));
    if (CQB_VemoMyPatternsViewUI* view = GetCurrentView(); view->GetHwnd()) {
        size_current_view(static_cast<unsigned>(client.right));
        ShowWindow(view->GetHwnd(), SW_SHOW);
    }
    tab_bar_.Redraw();
    return true;
}

void CQB_VemoMyPatternsDialog::LoadValues() {
    CQB_VemoMyPatternsUI::LoadValues();
    find_chosen_entry();
}

void CQB_VemoMyPatternsDialog::find_chosen_entry() {
    const CQB_VemoPatternFill& record = Record();
    if (record.source_path.IsEmpty() || my_library_ == nullptr || image_view_ == nullptr) {
        return;
    }
    if (record.source_kind == 1) {
        CQB_VemoFileEntry* entry = image_view_->FindImageByPath(record.source_path);
        if (entry == nullptr) {
            entry = image_view_->AddImageForRecord(record);
        }
        if (entry != nullptr) {
            ChoosePattern(entry);
            SelectView(1);
        }
        return;
    }
    CQB_VemoFileEntry* entry = my_library_->FindEntryByPath(record.source_path);
    if (entry != nullptr) {
        // Showing the folder reads its entries again: the entry is looked up once more there.
        CQB_VemoMyLibraryManager_Patterns* manager = my_library_->PatternsManager();
        CQB_VemoFileEntry* folder = entry->parent;
        if (folder == nullptr && manager != nullptr) {
            folder = manager->built_in;
        }
        if (folder != nullptr) {
            my_library_->SelectFolder(folder);
        }
        CQB_VemoFileEntry* shown = my_library_->FindEntryByPath(record.source_path);
        ChoosePattern(shown);
        return;
    }
    if (CQB_VemoFileEntry* image = image_view_->AddImageForRecord(record)) {
        ChoosePattern(image);
        SelectView(1);
    }
}

void CQB_VemoMyPatternsDialog::EndWithResult(int code) {
    CQB_VemoMyPatternsUI::EndWithResult(code);
    if (GetHwnd()) {
        EndDialog(code);
    }
}
