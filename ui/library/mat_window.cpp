// The "Mat Template" window: choosing, sizing and placing the current page's mat template.
#include "ui/library/mat_window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "cutting/catalogue/mat_sizes.h"
#include "document/doc/document.h"
#include "document/objects/canvas_object.h"
#include "document/objects/length_units.h"
#include "document/page/page.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/managers/library_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

// The labels of the settings, which move down with them.
constexpr int kMatWindowLabels[] = {2358, 2360, 2366, 2369, 2363, 2356, 2357};

bool same_color(const CQB_Color& a, const CQB_Color& b) {
    return a.IsEqual(b);
}

}  // namespace

CQB_VemoMyCanvasDialog::CQB_VemoMyCanvasDialog(CQB_VemoMyCanvasOwner& owner)
    : owner_(owner), tab_bar_(*this), color_(this), preview_(this) {
    record_.Construct();
}

CQB_VemoMyCanvasDialog::~CQB_VemoMyCanvasDialog() {
    preview_.SetObject(nullptr);
    anchors_.Clear();
    if (view_ != nullptr && view_->GetHwnd()) {
        view_->DestroyOwnWindow();
    }
}

bool CQB_VemoMyCanvasDialog::Run() {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner_.MainWindow(), kDialogNumber) ==
           IDOK;
}

const CQB_VemoDocument* CQB_VemoMyCanvasDialog::GetCurrentDocument() const {
    return owner_.CurrentDocument();
}

CQB_VemoMyCanvasTreeView* CQB_VemoMyCanvasDialog::CurrentTreePane() {
    return view_ != nullptr ? &view_->TreePane() : nullptr;
}

CQB_VemoMyCanvasThumbView* CQB_VemoMyCanvasDialog::CurrentThumbPane() {
    return view_ != nullptr ? &view_->ThumbPane() : nullptr;
}

std::vector<std::wstring> CQB_VemoMyCanvasDialog::SourceViewNames() const {
    if (view_ == nullptr) {
        return {};
    }
    return {view_->GetName().c_str()};
}

void CQB_VemoMyCanvasDialog::bind_controls() {
    const struct {
        CQB_Control* control;
        int item;
    } kBound[] = {
        {&tab_bar_, kTabBarItem},
        {&zoom_in_, kZoomInItem},
        {&zoom_out_, kZoomOutItem},
        {&zoom_template_, kZoomTemplateItem},
        {&zoom_mat_, kZoomMatItem},
        {&title_, kTitleItem},
        {&preview_, kPreviewItem},
        {&vertical_bar_, kVerticalBarItem},
        {&horizontal_bar_, kHorizontalBarItem},
        {&settings_, kSettingsItem},
        {&x_, kXItem},
        {&y_, kYItem},
        {&angle_, kAngleItem},
        {&view_list_, kViewListItem},
        {&size_list_, kSizeListItem},
        {&keep_ratio_, kKeepRatioItem},
        {&width_, kWidthItem},
        {&height_, kHeightItem},
        {&mirror_h_, kMirrorHorizontalItem},
        {&mirror_v_, kMirrorVerticalItem},
        {&fill_, kFillItem},
        {&color_, kColorItem},
        {&remove_, kRemoveItem},
        {&cancel_, IDCANCEL},
        {&ok_, IDOK},
    };
    for (const auto& bound : kBound) {
        AttachControl(*bound.control, bound.item);
    }
    for (const int item : kMatWindowLabels) {
        labels_.push_back(std::make_unique<CQB_ControlStaticText>());
        AttachControl(*labels_.back(), item);
    }
    preview_.AttachToScrollView(&scroll_view_);
    scroll_view_.SetScrollBars(&horizontal_bar_, &vertical_bar_);
    scroll_view_.SetContent(&preview_);
    const auto follow = [this](long) {
        const int x = horizontal_bar_.GetHwnd() ? horizontal_bar_.GetPos() : 0;
        const int y = vertical_bar_.GetHwnd() ? vertical_bar_.GetPos() : 0;
        scroll_view_.SetScrollPos(x, y);
        scroll_view_.ForwardToContent(x, y);
    };
    vertical_bar_.PositionEvent().Subscribe(follow);
    horizontal_bar_.PositionEvent().Subscribe(follow);
}

void CQB_VemoMyCanvasDialog::init_controls() {
    zoom_in_.SetIcon(487u);
    zoom_out_.SetIcon(488u);
    zoom_template_.SetIcon(489u);
    zoom_mat_.SetIcon(486u);
    view_list_.ResetContent();
    size_list_.ResetContent();
    size_list_.AddStringFromResource(kCustomString);
    size_list_.SetSelection(0);
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
    }
    for (CQB_ControlEditBoxMeasure* box : {&width_, &height_, &angle_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    }
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_, &angle_}) {
        box->SetNavigation(0x1000u, this, [] {});
    }
    angle_.SetUnit(CQB_ControlEditBoxMeasure::kNone, false);
    const CQB_VemoDocument* document = owner_.CurrentDocument();
    const bool metric = document != nullptr && (document->units == CQB_VemoDocument::kMillimetres ||
                                                document->units == CQB_VemoDocument::kCentimetres);
    position_limit_ = metric ? 1000 : 100;
    size_limit_ = metric ? 2000 : 200;
}

void CQB_VemoMyCanvasDialog::SetUnits(int unit) {
    int shown = CQB_ControlEditBoxMeasure::kInch;
    switch (unit) {
        case CQB_VemoDocument::kInches:
            scale_ = 1.0;
            break;
        case CQB_VemoDocument::kMillimetres:
            scale_ = kMillimetresPerInch;
            shown = CQB_ControlEditBoxMeasure::kMillimetre;
            break;
        case CQB_VemoDocument::kCentimetres:
            scale_ = kMillimetresPerInch / 10.0;
            shown = CQB_ControlEditBoxMeasure::kCentimetre;
            break;
        default:
            break;
    }
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &width_, &height_}) {
        box->SetUnit(shown, false);
    }
}

bool CQB_VemoMyCanvasDialog::OnInitDialog() {
    bind_controls();
    init_controls();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    RECT group{};
    GetWindowRect(settings_.GetHwnd(), &group);
    POINT top{group.left, group.top};
    ScreenToClient(GetHwnd(), &top);
    base_height_ = std::max(0, static_cast<int>(client.bottom - top.y - kViewGap));
    view_ = std::make_unique<CQB_VemoMyCanvasView_MyLibrary>(*this, owner_);
    POINT right{group.right, group.bottom};
    ScreenToClient(GetHwnd(), &right);
    // As wide as the settings, so that the preview beside them stays in sight.
    const RECT strip{0, kViewTop, std::max<LONG>(0, right.x),
                     std::max<LONG>(kViewTop, top.y - kViewGap)};
    if (view_->CreateModelessChild(nullptr,
                                   MAKEINTRESOURCEW(CQB_VemoMyCanvasViewUI::kResource), HWND(),
                                   &strip, this, kViewNumber, true)) {
        MoveWindow(view_->GetHwnd(), strip.left, strip.top, strip.right - strip.left,
                   strip.bottom - strip.top, TRUE);
        view_->OnSize(static_cast<unsigned>(strip.right - strip.left),
                      static_cast<unsigned>(strip.bottom - strip.top));
    } else {
        view_.reset();
    }
    initial_client_ = client;
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&horizontal_bar_, false, true, true, false);
    anchors_.Add(&vertical_bar_, true, false, false, true);
    for (CQB_Control* moved : std::initializer_list<CQB_Control*>{
             &settings_, &x_, &y_, &angle_, &view_list_, &size_list_, &keep_ratio_, &width_,
             &height_, &mirror_h_, &mirror_v_, &fill_, &color_, &remove_}) {
        anchors_.Add(moved, false, true, false, false);
    }
    for (const auto& label : labels_) {
        anchors_.Add(label.get(), false, true, false, false);
    }
    anchors_.Add(&ok_, true, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    if (view_ != nullptr) {
        ShowWindow(view_->GetHwnd(), SW_SHOW);
    }
    tab_bar_.Redraw();
    LoadValues();
    return true;
}

bool CQB_VemoMyCanvasDialog::OnSize(unsigned width, unsigned height) {
    if (anchors_.Anchors().empty()) {
        return false;
    }
    anchors_.LayoutGrown(initial_client_, width, height);
    const int dy = std::max(0, static_cast<int>(height) - static_cast<int>(initial_client_.bottom));
    if (view_ != nullptr && view_->GetHwnd()) {
        RECT group{};
        GetWindowRect(settings_.GetHwnd(), &group);
        POINT top{group.left, group.top};
        ScreenToClient(GetHwnd(), &top);
        // The view keeps its width and its bottom a gap above the settings.
        RECT at{};
        GetWindowRect(view_->GetHwnd(), &at);
        const int across = at.right - at.left;
        const int down = std::max(0, static_cast<int>(top.y) - kViewGap - kViewTop);
        (void)dy;
        MoveWindow(view_->GetHwnd(), 0, kViewTop, across, down, TRUE);
        view_->OnSize(static_cast<unsigned>(across), static_cast<unsigned>(down));
    }
    InvalidateRect(GetHwnd(), nullptr, TRUE);
    return false;
}

bool CQB_VemoMyCanvasDialog::OnMouseMove(int x, int y, WPARAM keys) {
    return view_ != nullptr && view_->OnMouseMove(x, y, keys);
}

bool CQB_VemoMyCanvasDialog::SelectView(int index) {
    return index == 0 && view_ != nullptr;
}

void CQB_VemoMyCanvasDialog::enable_settings(bool enable) {
    for (CQB_Control* control : std::initializer_list<CQB_Control*>{
             &view_list_, &size_list_, &x_, &y_, &angle_, &width_, &height_, &keep_ratio_,
             &mirror_h_, &mirror_v_, &fill_, &color_}) {
        control->Enable(enable);
    }
}

void CQB_VemoMyCanvasDialog::show_size(CQB_ControlEditBoxMeasure& box, double inches) {
    box.SetDouble(inches * scale_, 0, 3);
}

void CQB_VemoMyCanvasDialog::LoadValues() {
    CQB_VemoDocument* document = owner_.CurrentDocument();
    if (document == nullptr) {
        enable_settings(false);
        redraw_preview();
        return;
    }
    SetUnits(document->units);
    const CQB_VemoPage* page = CurrentPageOf(document);
    const auto* canvas =
        page != nullptr ? dynamic_cast<const CQB_VemoObjectCanvas*>(page->canvas_object.get())
                        : nullptr;
    CQB_VemoFileEntry* found = nullptr;
    if (canvas != nullptr) {
        record_ = canvas->canvas_size;
        if (record_.size_type != 1 && view_ != nullptr) {
            found = view_->FindEntryByTitle(canvas->name.c_str(),
                                            canvas->canvas_file_path.GetFileName().c_str());
            if (found == nullptr) {
                found = view_->FindEntryByPath(canvas->name.c_str(), canvas->canvas_file_path);
            }
            if (found != nullptr && found->parent != nullptr) {
                // Showing the folder may free the entry found: only its path is kept.
                const CQB_FilePath path = found->path;
                view_->SelectFolder(found->parent);
                found = view_->FindEntryByPath(canvas->name.c_str(), path);
            }
        }
    } else {
        record_.keep_ratio = false;
    }
    show_size(x_, record_.x);
    show_size(y_, record_.y);
    show_size(width_, record_.width);
    show_size(height_, record_.height);
    angle_.SetDouble(record_.angle, 0, 2);
    keep_ratio_.SetCheck(record_.keep_ratio);
    mirror_h_.SetCheck(record_.flip_horizontal);
    mirror_v_.SetCheck(record_.flip_vertical);
    fill_.SetCheck(record_.use_fill_color);
    color_.SetColor(record_.fill_color, true);
    SelectTemplate(found, false);
    loaded_count_ = record_.change_count;
}

bool CQB_VemoMyCanvasDialog::box_value(CQB_ControlEditBoxMeasure& box, double low, double high,
                                       double* value) const {
    double typed = 0;
    if (!box.GetDouble(&typed) || !std::isfinite(typed) || typed < low || typed > high) {
        return false;
    }
    *value = typed;
    return true;
}

bool CQB_VemoMyCanvasDialog::SaveValues() {
    double value = 0;
    if (box_value(x_, -position_limit_, position_limit_, &value) && value / scale_ != record_.x) {
        record_.x = value / scale_;
        ++record_.change_count;
    }
    if (box_value(y_, -position_limit_, position_limit_, &value) && value / scale_ != record_.y) {
        record_.y = value / scale_;
        ++record_.change_count;
    }
    double w = 0;
    double h = 0;
    if (!box_value(width_, 0, size_limit_, &w) || w / scale_ < kMinSize ||
        !box_value(height_, 0, size_limit_, &h) || h / scale_ < kMinSize) {
        return false;
    }
    if (w / scale_ != record_.width) {
        record_.SetWidth(w / scale_);
    } else if (h / scale_ != record_.height) {
        record_.SetHeight(h / scale_);
    }
    if (box_value(angle_, 0, 360, &value)) {
        record_.SetAngle(value);
    }
    record_.flip_horizontal = mirror_h_.GetCheck();
    record_.flip_vertical = mirror_v_.GetCheck();
    record_.use_fill_color = fill_.GetCheck();
    if (!same_color(color_.GetColor(), record_.fill_color)) {
        record_.fill_color = color_.GetColor();
        ++record_.change_count;
    }
    return true;
}

bool CQB_VemoMyCanvasDialog::CommitValues() {
    if (!SaveValues()) {
        return false;
    }
    if (canvas_ != nullptr) {
        build_canvas();
    }
    return true;
}

bool CQB_VemoMyCanvasDialog::build_canvas() {
    preview_.SetObject(nullptr);
    canvas_.reset();
    if (group_ == nullptr) {
        return false;
    }
    auto canvas = std::make_unique<CQB_VemoObjectCanvas>();
    canvas->AdoptChild(group_->Duplicate(kCopyGeometry, 0));
    canvas->UpdateBoundsFromChildren();
    canvas->ApplyCanvasSize(record_);
    // The record's mirroring, about the template's own place.
    if (record_.flip_horizontal) {
        canvas->FlipHorizontal(false, 0);
    }
    if (record_.flip_vertical) {
        canvas->FlipVertical(false, 0);
    }
    canvas->canvas_file_path = chosen_path_;
    canvas->name.Set(chosen_title_.c_str());
    canvas->library.Set(chosen_folder_.c_str());
    canvas_ = std::move(canvas);
    return true;
}

void CQB_VemoMyCanvasDialog::apply_record() {
    if (canvas_ != nullptr) {
        build_canvas();
    }
    redraw_preview();
}

void CQB_VemoMyCanvasDialog::redraw_preview() {
    preview_.SetObject(canvas_.get());
    if (preview_.GetHwnd()) {
        preview_.RedrawKeepZoom();
    }
}

void CQB_VemoMyCanvasDialog::fill_size_list() {
    size_list_.ResetContent();
    size_list_.AddStringFromResource(kCustomString);
    int selected = 0;
    auto* manager = owner_.GetMatTemplateManager();
    if (chosen_ != nullptr && manager != nullptr && manager->mats != nullptr &&
        LoadCanvasSizeFromLibrary(manager->mats.get(), *chosen_, record_)) {
        for (std::size_t i = 0; i < chosen_->mat_sizes.size(); ++i) {
            const CQB_WString& name = chosen_->mat_sizes[i]->size_name;
            size_list_.AddString(name.c_str());
            if (std::wcscmp(name.c_str(), record_.size_name.c_str()) == 0) {
                selected = static_cast<int>(i) + 1;
            }
        }
    }
    size_list_.SetSelection(selected);
}

void CQB_VemoMyCanvasDialog::SelectTemplate(CQB_VemoFileEntry* entry, bool reset_size) {
    auto* canvas_entry = dynamic_cast<CQB_VemoFileEntryVemoCanvas*>(entry);
    const bool same = canvas_entry != nullptr && chosen_ != nullptr &&
                      canvas_entry->path.IsSamePath(chosen_path_) &&
                      std::wcscmp(canvas_entry->title.c_str(), chosen_title_.c_str()) == 0;
    if (!same && canvas_entry != nullptr) {
        // The window's own copy, with its own opening of the file (of the same item of a
        // bundle): the pane's entry is not kept.
        auto copy = std::make_unique<CQB_VemoFileEntryVemoCanvas>();
        if (copy->CopyFrom(canvas_entry) && copy->GetNativeFile() != nullptr) {
            copy->title = canvas_entry->title;
            copy->LoadVariants();
            std::unique_ptr<CQB_VemoObject> group;
            const CQB_VemoMatVariant* variant =
                copy->FindVariant(CQB_VemoMatVariant{record_.variant_name, 0});
            const int index = variant != nullptr
                                  ? static_cast<int>(variant - copy->variants.data())
                                  : 0;
            group = copy->LoadViewGroup(index);
            if (group != nullptr) {
                preview_.SetObject(nullptr);
                canvas_.reset();
                chosen_ = std::move(copy);
                chosen_path_ = canvas_entry->path;
                chosen_title_ = canvas_entry->title.c_str();
                chosen_folder_ =
                    canvas_entry->parent != nullptr ? canvas_entry->parent->title.c_str() : L"";
                view_list_.ResetContent();
                for (const CQB_VemoMatVariant& v : chosen_->variants) {
                    view_list_.AddString(v.name.c_str());
                }
                view_list_.SetSelection(index);
                if (index < static_cast<int>(chosen_->variants.size())) {
                    record_.variant_name = chosen_->variants[static_cast<std::size_t>(index)].name;
                }
                fill_size_list();
                group->SetPosition(0, 0);
                group->UpdateBoundsFromChildren();
                if (reset_size) {
                    record_.width = group->GetWidth();
                    record_.height = group->GetHeight();
                    record_.flip_horizontal = false;
                    record_.flip_vertical = false;
                    ++record_.change_count;
                    mirror_h_.SetCheck(false);
                    mirror_v_.SetCheck(false);
                }
                group_ = std::move(group);
                build_canvas();
                show_size(width_, record_.width);
                show_size(height_, record_.height);
                title_.SetTextFormatted(L"%ls", chosen_title_.c_str());
                touched_ = touched_ || reset_size;
            }
        }
    }
    // A choice of none, or one that does not load, leaves the chosen template as it was.
    enable_settings(chosen_ != nullptr);
    redraw_preview();
}

bool CQB_VemoMyCanvasDialog::ChooseTemplate(CQB_VemoFileEntry* entry) {
    if (dynamic_cast<CQB_VemoFileEntryVemoCanvas*>(entry) == nullptr) {
        return false;
    }
    x_.SetDouble(0, 0, 3);
    y_.SetDouble(0, 0, 3);
    SaveValues();
    const bool was_chosen = chosen_ != nullptr && entry->path.IsSamePath(chosen_path_);
    SelectTemplate(entry, true);
    if (was_chosen) {
        // Not read again, but laid at the place the boxes now show.
        touched_ = true;
        apply_record();
    }
    return chosen_ != nullptr;
}

void CQB_VemoMyCanvasDialog::OnViewChosen() {
    if (chosen_ == nullptr) {
        return;
    }
    const int index = view_list_.GetSelection();
    if (index < 0 || index >= static_cast<int>(chosen_->variants.size())) {
        return;
    }
    std::unique_ptr<CQB_VemoObject> group = chosen_->LoadViewGroup(index);
    if (group == nullptr) {
        return;
    }
    record_.variant_name = chosen_->variants[static_cast<std::size_t>(index)].name;
    group->SetPosition(0, 0);
    group->UpdateBoundsFromChildren();
    group_ = std::move(group);
    touched_ = true;
    fill_size_list();
    ApplySizeChoice(true);
}

void CQB_VemoMyCanvasDialog::ApplySizeChoice(bool force) {
    const int index = size_list_.GetSelection();
    const std::uint32_t before = record_.change_count;
    if (index >= 1 && chosen_ != nullptr &&
        static_cast<std::size_t>(index) <= chosen_->mat_sizes.size()) {
        const CQB_VemoMatSizeEntry& size = *chosen_->mat_sizes[static_cast<std::size_t>(index - 1)];
        record_.size_name = size.size_name;
        show_size(width_, size.width);
        show_size(height_, size.height);
        if (record_.width != size.width || record_.height != size.height) {
            record_.width = size.width;
            record_.height = size.height;
            ++record_.change_count;
        }
        record_.flip_horizontal = false;
        record_.flip_vertical = false;
        mirror_h_.SetCheck(false);
        mirror_v_.SetCheck(false);
    } else if (index == 0) {
        record_.size_name.Set(L"");
        double value = 0;
        if (box_value(width_, 0, size_limit_, &value) && value / scale_ >= kMinSize &&
            value / scale_ != record_.width) {
            record_.SetWidth(value / scale_);
            ++record_.change_count;
        }
        if (box_value(height_, 0, size_limit_, &value) && value / scale_ >= kMinSize &&
            value / scale_ != record_.height) {
            record_.SetHeight(value / scale_);
            ++record_.change_count;
        }
    }
    if (record_.change_count != before || force) {
        touched_ = touched_ || chosen_ != nullptr;
        apply_record();
    }
}

void CQB_VemoMyCanvasDialog::OnValueCommitted(CQB_ControlEditBox* box) {
    double value = 0;
    const std::uint32_t before = record_.change_count;
    if (box == &x_ || box == &y_) {
        auto& edit = *static_cast<CQB_ControlEditBoxMeasure*>(box);
        double& stored = box == &x_ ? record_.x : record_.y;
        if (box_value(edit, -position_limit_, position_limit_, &value) &&
            value / scale_ != stored) {
            stored = value / scale_;
            ++record_.change_count;
        }
        show_size(edit, stored);
    } else if (box == &width_ || box == &height_) {
        const bool wide = box == &width_;
        auto& edit = wide ? width_ : height_;
        const double current = wide ? record_.width : record_.height;
        if (box_value(edit, 0, size_limit_, &value) && value / scale_ >= kMinSize) {
            if (value / scale_ != current) {
                wide ? record_.SetWidth(value / scale_) : record_.SetHeight(value / scale_);
                ++record_.change_count;
            }
        }
        show_size(width_, record_.width);
        show_size(height_, record_.height);
        size_list_.SetSelection(0);
    } else if (box == &angle_) {
        if (box_value(angle_, 0, 360 * 1000.0, &value)) {
            const double old = record_.angle;
            record_.SetAngle(value);
            if (record_.angle != old) {
                ++record_.change_count;
            }
        }
        // The box shows what is stored, not what was typed.
        angle_.SetDouble(record_.angle, 0, 3);
    } else {
        return;
    }
    if (record_.change_count != before && canvas_ != nullptr) {
        touched_ = true;
        apply_record();
    }
}

bool CQB_VemoMyCanvasDialog::OnControlNotify(std::uintptr_t, HWND control) {
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_, &angle_, &width_, &height_}) {
        if (control && box->GetHwnd() == control) {
            OnValueCommitted(box);
            return true;
        }
    }
    return false;
}

bool CQB_VemoMyCanvasDialog::OnCommand(int command_id, MSG* msg) {
    const auto changed = [msg] { return msg == nullptr || HIWORD(msg->wParam) == CBN_SELCHANGE; };
    switch (command_id) {
        case IDOK:
            // Without a page there is nothing to commit: OK ends as Cancel.
            if (CurrentPageOf(owner_.CurrentDocument()) == nullptr) {
                EndWithResult(IDCANCEL);
            } else if (CommitValues()) {
                EndWithResult(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kMirrorHorizontalItem:
        case kMirrorVerticalItem: {
            bool& flag = command_id == kMirrorHorizontalItem ? record_.flip_horizontal
                                                             : record_.flip_vertical;
            const CQB_ControlCheckBox& box =
                command_id == kMirrorHorizontalItem ? mirror_h_ : mirror_v_;
            const bool now = box.GetCheck();
            if (now != flag) {
                flag = now;
                ++record_.change_count;
                touched_ = touched_ || canvas_ != nullptr;
                apply_record();
            }
            return true;
        }
        case kKeepRatioItem:
            record_.keep_ratio = keep_ratio_.GetCheck();
            return true;
        case kFillItem:
            if (fill_.GetCheck() != record_.use_fill_color) {
                record_.use_fill_color = fill_.GetCheck();
                touched_ = touched_ || canvas_ != nullptr;
                apply_record();
            }
            return true;
        case kColorItem:
            if (!same_color(color_.GetColor(), record_.fill_color)) {
                record_.fill_color = color_.GetColor();
                touched_ = touched_ || canvas_ != nullptr;
                apply_record();
            }
            return true;
        case kViewListItem:
            if (changed()) {
                OnViewChosen();
            }
            return true;
        case kSizeListItem:
            if (changed()) {
                ApplySizeChoice(false);
            }
            return true;
        case kRemoveItem:
            preview_.SetObject(nullptr);
            canvas_.reset();
            group_.reset();
            chosen_.reset();
            chosen_path_ = CQB_FilePath();
            chosen_title_.clear();
            chosen_folder_.clear();
            title_.SetTextFormatted(L"");
            view_list_.ResetContent();
            fill_size_list();
            removed_ = true;
            enable_settings(false);
            redraw_preview();
            return true;
        case kZoomInItem:
            preview_.ZoomIn();
            return true;
        case kZoomOutItem:
            preview_.ZoomOut();
            return true;
        case kZoomTemplateItem:
            preview_.ZoomToTemplate();
            return true;
        case kZoomMatItem:
            preview_.ZoomToMat();
            return true;
        default:
            return false;
    }
}

void CQB_VemoMyCanvasDialog::EndWithResult(int code) {
    CQB_VemoDocument* document = owner_.CurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    // Without a page OK has nothing to change: it ends as Cancel.
    if (code == IDOK && page == nullptr) {
        code = IDCANCEL;
    }
    // A template reopened and left as it was stays the page's own object.
    if (code == IDOK && canvas_ != nullptr &&
        (touched_ || record_.change_count != loaded_count_ || page->canvas_object == nullptr)) {
        preview_.SetObject(nullptr);
        page->SetCanvasObject(std::move(canvas_));
        MarkDocumentChanged(document);
        owner_.TemplateChanged();
    } else if (code == IDOK && removed_ && page->canvas_object != nullptr) {
        page->SetCanvasObject(nullptr);
        MarkDocumentChanged(document);
        owner_.TemplateChanged();
    }
    if (GetHwnd()) {
        EndDialog(code);
    }
}

void CQB_VemoMyCanvasDialog::MoveTemplateBy(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    record_.x += dx;
    record_.y += dy;
    ++record_.change_count;
    apply_record();
}
