// The image effect dialogs' base: the preview with its zoom buttons and scroll bars, the
// preview filtered at the preview's size, and OK filtering the full pictures into the open step.
#include "ui/dialogs/effects/image_fx_dialog.h"

#include <utility>

#include "document/page/selection_list.h"
#include "operations/effects/image_effects.h"
#include "platform/win/window.h"
#include "ui/dialogs/effects/effect_dialog_parts.h"

using namespace ::win;

CQB_VemoImageFxDialog::CQB_VemoImageFxDialog(CQB_VemoDialogHost* workspace,
                                             CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection), preview_(this) {}

// The preview points at the effect: it lets go first.
CQB_VemoImageFxDialog::~CQB_VemoImageFxDialog() {
    preview_.SetEffect(nullptr);
    anchors_.Clear();
}

void CQB_VemoImageFxDialog::StartImageEffect(std::unique_ptr<CQB_VemoImageFx> effect) {
    image_effect_ = std::move(effect);
    preview_.SetEffect(image_effect_.get());
    if (image_effect_ && GetSelection()) {
        image_effect_->SetSource(GetSelection(), kImageSourceFlags);
        GetSelection()->PromoteToRootChildren(2);
    }
}

bool CQB_VemoImageFxDialog::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&preview_, kPreview},
               {&vertical_bar_, kVerticalBar},
               {&horizontal_bar_, kHorizontalBar}});
    preview_.SetScrollBars(&horizontal_bar_, &vertical_bar_);
    // A position that cannot be read is 0: GetPos answers 0 without a window.
    vertical_bar_.PositionEvent().Subscribe(
        [this](long v) { preview_.SetOffset(horizontal_bar_.GetPos(), static_cast<int>(v)); });
    horizontal_bar_.PositionEvent().Subscribe(
        [this](long h) { preview_.SetOffset(static_cast<int>(h), vertical_bar_.GetPos()); });
    BindItems({{&zoom_in_, kZoomIn},
               {&zoom_out_, kZoomOut},
               {&zoom_fit_, kZoomFit},
               {&update_, kUpdatePreview}});
    return true;
}

bool CQB_VemoImageFxDialog::InitControls() {
    ShowAutoPreview();
    if (zoom_in_.GetHwnd()) {
        zoom_in_.SetIcon(kZoomInIcon);
        zoom_out_.SetIcon(kZoomOutIcon);
        zoom_fit_.SetIcon(kZoomFitIcon);
    }
    return true;
}

void CQB_VemoImageFxDialog::LoadValues() {
    preview_.ZoomToFit();
}

void CQB_VemoImageFxDialog::anchor_controls() {
    anchors_.Add(&horizontal_bar_, false, true, true, false);
    anchors_.Add(&vertical_bar_, true, false, false, true);
    anchors_.Add(&preview_, false, false, true, true);
}

bool CQB_VemoImageFxDialog::OnInitDialog() {
    BindControls();
    InitControls();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    client_width_ = client.right - client.left;
    client_height_ = client.bottom - client.top;
    anchor_controls();
    LoadValues();
    return true;
}

bool CQB_VemoImageFxDialog::OnSize(unsigned width, unsigned height) {
    if (!tarnix::ui::follow_growth(anchors_, width, height, client_width_, client_height_)) {
        return false;
    }
    preview_.Layout();
    preview_.RenderImage();
    preview_.PresentToWindow();
    return false;
}

void CQB_VemoImageFxDialog::zoom(int kind) {
    preview_.Zoom(kind, CQB_VemoControlImageFxPreview::kZoomStep);
    // Results filtered for a smaller view would show coarser than the pictures are.
    if (filtered_scale_ > 0 && preview_.Scale() > filtered_scale_) {
        RefreshPreview();
    }
}

bool CQB_VemoImageFxDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kZoomIn:
            zoom(CQB_VemoControlImageFxPreview::kZoomIn);
            return true;
        case kZoomOut:
            zoom(CQB_VemoControlImageFxPreview::kZoomOut);
            return true;
        case kZoomFit:
            zoom(CQB_VemoControlImageFxPreview::kZoomFit);
            return true;
        case kUpdatePreview:
            OnUpdatePreview();
            return true;
        default:
            return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
}

void CQB_VemoImageFxDialog::RefreshPreview() {
    if (!image_effect_) {
        return;
    }
    image_effect_->previewScale = preview_.Scale();
    image_effect_->Compute();
    filtered_scale_ = preview_.Scale();
    preview_.RenderImage();
    preview_.PresentToWindow();
}

// The preview's reduced copies are never stored: OK filters the full pictures once more, so it
// applies the current settings whether or not a preview showed them.
bool CQB_VemoImageFxDialog::OnOK() {
    if (!StoreValues()) {
        return false;
    }
    if (GetSelection()) {
        GetSelection()->Clear();
    }
    if (image_effect_) {
        image_effect_->previewScale = 0;
        image_effect_->Compute();
        image_effect_->Apply(nullptr);
    }
    return CQB_VemoFxDialog::OnOK();
}
