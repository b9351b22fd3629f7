// The per-job window: the job counter, name, thumbnail and pen, the preview with its zoom and
// scroll bars, the material controls over copies of the job's tool data, and the three answers.
#include "ui/cutting/dialogs/cut_color_job_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/fills/pen.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/preview/preview_scrolling.h"

using namespace ::win;
using Base = CQB_VemoCutColorJobDialog;
using Window = CQB_VemoCutColorJobDialog4;
using Controls = CQB_VemoCutSettingsMaterialControls4;

namespace {

// The counter text with its two numbers put in place of the two "%d"; a text without them is
// shown as it is.
std::wstring counter_text(std::int32_t position, std::int32_t count) {
    CQB_WString format;
    format.LoadResource(Base::kCounterText);
    std::wstring text = format.c_str();
    for (const std::int32_t value : {position, count}) {
        const std::size_t at = text.find(L"%d");
        if (at == std::wstring::npos) {
            break;
        }
        text.replace(at, 2, std::to_wstring(value));
    }
    return text;
}

CQB_VemoCutter* cutter_of(const CQB_VemoDevice* device) {
    return device != nullptr ? device->cutter : nullptr;
}

}  // namespace

// ---- The base: job counter, preview, view buttons, answers -------------------------------------

Base::CQB_VemoCutColorJobDialog(CQB_VemoDocument* document, CQB_VemoDevice* device,
                                CQB_VemoCutJobList* jobs, std::int32_t index,
                                CQB_VemoCutterSettings* settings)
    : document_(document),
      device_(device),
      jobs_(jobs),
      index_(index),
      settings_(settings),
      preview_(document) {}

Base::~CQB_VemoCutColorJobDialog() {
    anchors_.Clear();
    DestroyOwnWindow();
}

CQB_VemoCutJob* Base::GetJob() const {
    if (jobs_ == nullptr || index_ < 0 || static_cast<std::size_t>(index_) >= jobs_->jobs.size()) {
        return nullptr;
    }
    return jobs_->jobs[static_cast<std::size_t>(index_)].get();
}

CQB_ControlButton& Base::GetViewButton(Item item) {
    switch (item) {
        case kZoomIn:
            return zoom_in_;
        case kZoomOut:
            return zoom_out_;
        case kZoomToJob:
            return zoom_to_job_;
        case kZoomToMat:
            return zoom_to_mat_;
        default:
            return cut_;
    }
}

bool Base::OnInitDialog() {
    BindJobControls();
    ShowJob();
    LoadValues();
    return true;
}

void Base::BindJobControls() {
    AttachControl(thumbnail_, kThumbnail);
    AttachControl(name_, kName);
    AttachControl(counter_, kCounter);
    const std::pair<CQB_ControlButton*, std::pair<int, unsigned>> buttons[] = {
        {&zoom_in_, {kZoomIn, kZoomInIcon}},
        {&zoom_out_, {kZoomOut, kZoomOutIcon}},
        {&zoom_to_job_, {kZoomToJob, kZoomToJobIcon}},
        {&zoom_to_mat_, {kZoomToMat, kZoomToMatIcon}},
    };
    for (const auto& [button, item] : buttons) {
        if (AttachControl(*button, item.first)) {
            button->SetIcon(item.second);
        }
    }
    AttachControl(cut_, kCut);
    AttachControl(vertical_bar_, kVerticalBar);
    AttachControl(horizontal_bar_, kHorizontalBar);
    tarnix::ui::attach_preview_to_bars(scroll_view_, preview_, horizontal_bar_, vertical_bar_);
    AttachControl(preview_, kPreview);
    for (CQB_ControlScrollBar* bar : {&vertical_bar_, &horizontal_bar_}) {
        bar->SetRange(0);
        bar->PositionEvent().Subscribe([this](long) { OnScrollBarMoved(); });
    }
}

void Base::ShowJob() {
    GetClientRect(GetHwnd(), &opened_client_);
    anchors_.Clear();
    anchors_.Add(&preview_, false, false, true, true);
    for (CQB_ControlButton* button : {&zoom_in_, &zoom_out_, &zoom_to_job_, &zoom_to_mat_}) {
        anchors_.Add(button, true, true, false, false);
    }
}

void Base::OnScrollBarMoved() {
    tarnix::ui::follow_preview_bars(scroll_view_, horizontal_bar_, vertical_bar_);
}

bool Base::OnSize(unsigned width, unsigned height) {
    return tarnix::ui::grow_with_preview(anchors_, opened_client_, width, height, preview_);
}

bool Base::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kCut:
            if (StoreValues()) {
                EndWith(kCut);
            }
            return true;
        case kStop:
        case kSkip:
            EndWith(command_id);
            return true;
        case IDCANCEL:
            EndWith(kStop);
            return true;
        case kZoomIn:
            ZoomIn();
            return true;
        case kZoomOut:
            ZoomOut();
            return true;
        case kZoomToJob:
            ZoomToJob();
            return true;
        case kZoomToMat:
            ZoomToMat();
            return true;
        default:
            return false;
    }
}

bool Base::OnClose() {
    EndWith(kStop);
    return true;
}

void Base::EndWith(int id) {
    end_code_ = id;
    if (IsRunningModally()) {
        EndDialog(id);
    }
}

void Base::ZoomIn() {
    preview_.ZoomIn();
}

void Base::ZoomOut() {
    preview_.ZoomOut();
}

void Base::ZoomToMat() {
    preview_.ZoomToMat();
}

void Base::ZoomToJob() {
    // The objects where the preview draws them: with cut position "origin", at the mat corner
    // the model cuts from.
    preview_.ZoomToObjects(true);
}

// ---- The window shown: the material controls over the job's copies -----------------------------

Window::CQB_VemoCutColorJobDialog4(CQB_VemoDocument* document, CQB_VemoDevice* device,
                                   CQB_VemoCutJobList* jobs, std::int32_t index,
                                   CQB_VemoCutterSettings* settings)
    : MaterialControlsHost(document, cutter_of(device), document, device, jobs, index, settings) {}

Window::~CQB_VemoCutColorJobDialog4() {
    anchors_.Clear();
    DestroyOwnWindow();
}

bool Window::OnInitDialog() {
    job_ = GetJob();
    job = job_;
    const std::uint32_t flags = job_ != nullptr ? job_->flags : 0;
    tool_list_locked = (flags & CQB_VemoCutJob::kBothHolders) == 0;
    read_only = (flags & kFixedValues) != 0;
    if (CQB_VemoCutter* cutter = GetCutter()) {
        cutter->GetSpeedRange(speed_minimum, speed_maximum);
        cutter->GetPressureRange(force_minimum, force_maximum);
    }
    BindControls();
    PrepareControls();
    LineTypeList().Enable(false);
    bind_feature_rows(feature_word1 & (kQualityRow | kPassesRow | kHolderRows), 0);
    if ((feature_word1 & kHolderRows) != 0) {
        HolderList().Enable(false);
        HolderOptionList().Enable(false);
        PenPrompt().Enable(false);
    }
    if ((feature_word1 & kSpeedRow) != 0) {
        speed_.label.Show(true);
        speed_.slider.Show(true);
        speed_.value.Show(true);
    }
    if ((feature_word1 & kForceRow) != 0) {
        force_.label.Show(true);
        force_.slider.Show(true);
        force_.value.Show(true);
    }
    return Base::OnInitDialog();
}

void Window::BindJobControls() {
    Base::BindJobControls();
    AttachControl(cut_color_label_, kCutColorLabel);
    AttachControl(pen_swatch_, kPenSwatch);
    AttachControl(pen_color_label_, kPenColorLabel);
    AttachControl(pen_text_, kPenText);
}

void Window::ShowJob() {
    Base::ShowJob();
}

void Window::LoadValues() {
    const std::int32_t count = jobs_ != nullptr ? static_cast<std::int32_t>(jobs_->jobs.size()) : 0;
    counter_.SetText(counter_text(index_ + 1, count).c_str());
    snapshot_.Take(settings_);
    restore_on_close_ = false;
    preview_data_.Clear();
    if (job_ != nullptr) {
        std::vector<CQB_VemoObject*> objects;
        job_->BuildCutObjects(objects, 0);
        preview_data_.AddObjects(objects);
        SetPrivateToolData(job_->tool_data.CloneToolData(), job_->second_tool_data.CloneToolData());
        tool_index = job_->holder_index;
        if ((job_->flags & CQB_VemoCutJob::kMaterialJob) != 0) {
            show_job_preset(*job_);
        }
        if (job_->name.IsEmpty()) {
            CQB_WString fallback;
            fallback.LoadResource(kDefaultNameText);
            name_.SetText(fallback.c_str());
        } else {
            name_.SetText(job_->name.c_str());
        }
        if (thumbnail_.GetHwnd()) {
            RECT client{};
            GetClientRect(thumbnail_.GetHwnd(), &client);
            CQB_Image picture;
            picture.width = std::max(1, static_cast<int>(client.right - client.left));
            picture.height = std::max(1, static_cast<int>(client.bottom - client.top));
            picture.bits_per_pixel = 24;
            picture.byte_size = static_cast<std::uint32_t>(picture.width * picture.height * 3);
            picture.pixels = std::make_unique<std::uint8_t[]>(picture.byte_size);
            std::memset(picture.pixels.get(), 0xFF, picture.byte_size);
            job_->RenderThumbnail(picture);
            thumbnail_.SetImage(picture, 0);
        }
    }
    const CQB_VemoPen* pen = job_ != nullptr ? job_->pen.get() : nullptr;
    CQB_WString caption;
    caption.LoadResource(pen != nullptr ? kDrawCaption : kCutCaption);
    cut_.SetText(caption.c_str());
    if (pen != nullptr) {
        pen_swatch_.Clear(pen->color);
        std::wstring text = pen->name.c_str();
        if (!pen->set_name.IsEmpty()) {
            text += L" / ";
            text += pen->set_name.c_str();
        }
        pen_text_.SetText(text.c_str());
    }
    const bool color_job = job_ != nullptr && (job_->flags & CQB_VemoCutJob::kColorJob) != 0;
    cut_color_label_.Show(color_job);
    thumbnail_.Show(color_job);
    pen_color_label_.Show(pen != nullptr);
    pen_swatch_.Show(pen != nullptr);
    pen_text_.Show(pen != nullptr);

    preview_data_.SetJobList(jobs_);
    preview_data_.SetDevice(device_);
    Controls::LoadValues();
    if (job_ == nullptr) {
        EnableControls(false);
    }
    preview_.SetData(&preview_data_, true);
    ZoomToMat();
}

void Window::show_job_preset(CQB_VemoCutJob& shown) {
    CQB_VemoCutJob::PresetCounts counts;
    shown.CountMaterialPresets(counts, GetCutter());
    objects_without_preset_ = counts[nullptr];
    const CQB_VemoCutMaterialPreset* first = nullptr;
    presets_found_ = 0;
    for (const auto& [preset, n] : counts) {
        if (preset != nullptr) {
            first = first == nullptr ? preset : first;
            ++presets_found_;
        }
    }
    CQB_VemoCutMaterialPresetManager* presets =
        settings_ != nullptr ? settings_->GetMaterialPresetManager() : nullptr;
    if (objects_without_preset_ != 0 || first == nullptr || presets == nullptr) {
        return;
    }
    const std::int32_t at = presets->IndexOf(first);
    if (at >= 0) {
        presets->SelectAt(at);
    }
    restore_on_close_ = true;
}

bool Window::StoreValues() {
    if (job_ == nullptr || (job_->flags & kFixedValues) != 0) {
        return true;
    }
    Controls::StoreValues();
    if (const CQB_VemoCutterSettingsToolData* first = GetPrivateToolData(1)) {
        job_->tool_data.CopyFrom(*first);
    }
    if (const CQB_VemoCutterSettingsToolData* second = GetPrivateToolData(2)) {
        job_->second_tool_data.CopyFrom(*second);
    }
    return true;
}

void Window::EndWith(int id) {
    if (restore_on_close_) {
        snapshot_.Restore();
        restore_on_close_ = false;
    }
    // Otherwise the window's snapshot is simply dropped.
    snapshot_.Clear();
    Base::EndWith(id);
}

bool Window::OnCommand(int command_id, MSG* msg) {
    return block_command(command_id, msg) || Base::OnCommand(command_id, msg);
}
