// The Line Style dialog.
#include "ui/dialogs/fills/line_style_dialog.h"

#include <algorithm>
#include <memory>

#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"

using namespace ::win;

namespace {

void copy_pattern(const CQB_VemoLineStyle& from, CQB_VemoLineStyle& to) {
    to.custom = from.custom;
    to.count = from.count;
    std::copy(from.lengths, from.lengths + CQB_VemoLineStyle::kMaxLengths, to.lengths);
}

}  // namespace

CQB_VemoEditLineStyleDialog::CQB_VemoEditLineStyleDialog(CQB_VemoLineStyleSet* styles,
                                                         CQB_VemoLineStyle* style)
    : styles_(styles), style_(style), preview_(this) {
    NormalizeDashPattern(working_);
}

CQB_VemoEditLineStyleDialog::~CQB_VemoEditLineStyleDialog() { preview_.SetLineStyle(nullptr); }

INT_PTR CQB_VemoEditLineStyleDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

bool CQB_VemoEditLineStyleDialog::OnInitDialog() {
    BindControls();
    LoadValues();
    return true;
}

bool CQB_VemoEditLineStyleDialog::BindControls() {
    bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                          {{preview_, kPreview}, {replace_, kReplace}});
    for (int i = 0; i < kBoxes; ++i) {
        CQB_ControlEditBox& box = Box(i);
        bound = box.AttachToDialogItem(kFirstBox + i, GetHwnd(), kDialogNumber) && bound;
        box.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
        box.SetLimit(kMaxBoxCharacters);
    }
    return bound;
}

void CQB_VemoEditLineStyleDialog::LoadValues() {
    if (style_) {
        copy_pattern(*style_, working_);
    }
    for (int i = 0; i < kBoxes; ++i) {
        Box(i).SetInt(static_cast<int>(std::clamp<double>(working_.lengths[i], 0, kMaxLength)));
    }
    replace_.Enable(style_ && style_->custom != 0);
    preview_.SetLineStyle(&working_);
    preview_.Repaint();
}

int CQB_VemoEditLineStyleDialog::box_value(int index) const {
    int value = 0;
    if (!boxes_[static_cast<std::size_t>(index)].GetInt(&value)) {
        // Cleared, or more digits than a number holds.
        value = boxes_[static_cast<std::size_t>(index)].GetText().empty() ? 0 : kMaxLength;
    }
    return std::clamp(value, 0, kMaxLength);
}

void CQB_VemoEditLineStyleDialog::OnBoxChanged(int index) {
    if (index < 0 || index >= kBoxes) {
        return;
    }
    // Every box read again: a length the last count repeated into a box's place must not outlive
    // the box showing something else, so the preview always matches the boxes.
    StoreValues();
    preview_.Repaint();
}

bool CQB_VemoEditLineStyleDialog::StoreValues() {
    for (int i = 0; i < kBoxes; ++i) {
        working_.lengths[i] = box_value(i);
    }
    // Counted again from the boxes: a lone dash is repeated as its gap, as the preview shows it.
    NormalizeDashPattern(working_);
    return true;
}

void CQB_VemoEditLineStyleDialog::save_styles() {
    if (styles_) {
        SaveCustomStrokes(*styles_);
    }
}

void CQB_VemoEditLineStyleDialog::Replace() {
    if (!style_ || style_->custom == 0) {
        return;
    }
    StoreValues();
    copy_pattern(working_, *style_);
    // Kept at once: a replaced pattern must outlive the session without a later "Add".
    save_styles();
    EndDialog(IDOK);
}

void CQB_VemoEditLineStyleDialog::Add() {
    StoreValues();
    auto added = std::make_unique<CQB_VemoLineStyle>();
    NormalizeDashPattern(*added);
    copy_pattern(working_, *added);
    added->custom = 1;
    if (styles_) {
        style_ = added.get();
        styles_->styles.push_back(std::move(added));
    }
    save_styles();
    EndDialog(IDOK);
}

bool CQB_VemoEditLineStyleDialog::OnCommand(int command_id, MSG* msg) {
    if (command_id >= kFirstBox && command_id < kFirstBox + kBoxes) {
        // Leaving a box counts as a change too: text put in without typing reports none.
        const int code = tarnix::framework::command_notification(msg);
        if (code == EN_CHANGE || code == EN_KILLFOCUS) {
            OnBoxChanged(command_id - kFirstBox);
        }
        return true;
    }
    switch (command_id) {
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kReplace:
            Replace();
            return true;
        case kAdd:
            Add();
            return true;
        default:
            return false;
    }
}
