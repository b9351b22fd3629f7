// The Line Style dialog: a dash pattern typed as up to four dash-and-gap pairs of whole numbers
// over a live preview. "Add" keeps it as a new user style, "Replace" writes it into the user style
// that was opened; either way the user styles are saved to their file at once.
#pragma once

#include <array>

#include "document/fills/line_style.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/lattice_preview.h"

class CQB_VemoEditLineStyleDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 341;
    static constexpr int kDialogNumber = 2121;
    static constexpr int kFirstBox = 1191;
    static constexpr int kBoxes = 8;
    static constexpr int kReplace = 1199;
    static constexpr int kAdd = 1200;
    static constexpr int kPreview = 1201;
    static constexpr int kMaxBoxCharacters = 255;
    // The longest dash or gap a box takes; longer numbers are cut to it.
    static constexpr int kMaxLength = 100000;

    // `styles` takes the styles "Add" makes and is saved after "Add" and "Replace" (may be null:
    // nothing is kept); `style` is the one opened (may be null: an empty pattern, "Replace"
    // greyed).
    CQB_VemoEditLineStyleDialog(CQB_VemoLineStyleSet* styles, CQB_VemoLineStyle* style);
    ~CQB_VemoEditLineStyleDialog() override;

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    // A box's number became the working style's length at its place.
    void OnBoxChanged(int index);
    void Replace();
    void Add();

    // The style the dialog ends on: the opened one, or the one "Add" made.
    CQB_VemoLineStyle* Style() const { return style_; }
    const CQB_VemoLineStyle& Working() const { return working_; }
    CQB_VemoControlLineStylePreview& Preview() { return preview_; }
    CQB_ControlButton& ReplaceButton() { return replace_; }
    CQB_ControlEditBox& Box(int index) { return boxes_[static_cast<std::size_t>(index)]; }

private:
    int box_value(int index) const;
    void save_styles();

    CQB_VemoLineStyleSet* styles_;
    CQB_VemoLineStyle* style_;
    CQB_VemoLineStyle working_;
    std::array<CQB_ControlEditBox, kBoxes> boxes_;
    CQB_VemoControlLineStylePreview preview_;
    CQB_ControlButton replace_;
};
