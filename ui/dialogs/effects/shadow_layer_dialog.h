// Shadow Layer: a new object that follows the selection's outline at a distance, outward or
// inset, in one or more stepped layers whose colours run from the shadow colour to an end
// colour. It is previewed on the canvas; OK puts it behind its source as one step, Cancel and
// the close box change nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"
#include "document/page/page_link.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "operations/offset.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::ui {

// What the shadow's layers are built from.
struct ShadowLayerValues {
    int type = 0;  // 0 mitred, 1 rounded, 2 straight
    double size = 0.1;  // inches
    double miter = 1.0;
    bool inset = false;
    bool outline_only = false;
    bool blackout = false;
    int layers = 1;
    double variance = 1.0;
    CQB_Color shadow_color;
    CQB_Color end_color;
};

// How far all layers reach together, inches: the size times 1 + v + ... + v^(layers-1).
double shadow_reach(double size, int layers, double variance);

// The shadow's colour and the end colour derived from a common fill colour (black without
// one): 0.75 and 0.1 of each 0..255 channel, black counting as grey 128.
void shadow_colors_of(const CQB_Color* common, CQB_Color* shadow, CQB_Color* end);

// Layer k's colour of `layers`: k / layers of the way from the shadow colour to the end colour.
CQB_Color shadow_layer_color(const CQB_Color& shadow, const CQB_Color& end, int k, int layers);

// The layers built by offsetting `first` (fed the sources already) and then each layer from the
// one before; one object or a group of them (widest at the bottom), null when nothing came out
// or the reach passes the limit. Clipper failures give null, never an exception.
std::unique_ptr<CQB_VemoObject> BuildShadowLayers(CQB_VemoObjectUtilsOffset& first,
                                                  const ShadowLayerValues& values,
                                                  bool final_outlines);

}  // namespace tarnix::ui

class CQB_VemoShadowLayerDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 818;
    static constexpr int kDialogNumber = 2154;
    static constexpr int kType = 1807;
    static constexpr int kSlider = 1405;
    static constexpr int kSize = 1406;
    static constexpr int kMiterLabel = 1985;
    static constexpr int kMiter = 1599;
    static constexpr int kColor = 2054;
    static constexpr int kInset = 1701;
    static constexpr int kOutlineOnly = 2223;
    static constexpr int kBlackout = 1169;
    static constexpr int kPrintCut = 1170;
    static constexpr int kFabric = 2313;
    static constexpr int kLayerCount = 2017;
    static constexpr int kVariance = 2053;
    static constexpr int kEndColor = 1205;
    // The page's preview lists of an outward and an inset shadow.
    static constexpr int kOutwardList = 1;
    static constexpr int kInsetList = 0;
    static constexpr int kMaxLayers = 10;
    static constexpr double kMinVariance = 0.1;
    static constexpr double kMaxVariance = 3.0;
    // All layers together, inches. Rounded corners take points in proportion to the square root
    // of the distance, so a far reach costs a preview seconds and passes Clipper's range well
    // before it is any use on a roll of vinyl.
    static constexpr double kMaxReach = 100.0;

    // Ends the canvas's edit and opens the "Shadow layer" step; the page's objects are
    // numbered so that OK finds the lowest selected one.
    CQB_VemoShadowLayerDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoShadowLayerDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel.
    bool OnClose() override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches and keeps the factor.
    virtual void SetUnits(int document_unit);
    // The shadow of the present values (null when none comes out); the dialog keeps it.
    CQB_VemoObject* BuildShadow(bool final_outlines);
    void UpdatePreview();
    // OK: false when the dialog stays open.
    bool CreateShadowLayer();
    void OnCancel();

    CQB_VemoPage* GetPage() const { return page_; }
    const tarnix::ui::ShadowLayerValues& Values() const { return values_; }
    double Factor() const { return factor_; }
    const CQB_VemoObject* Shadow() const { return shadow_.get(); }
    // How many shadows have been built: a new one may take the freed one's address.
    std::uint32_t ShadowCount() const { return shadow_count_; }

private:
    void show_size();
    void show_miter_row();
    void enable_layer_rows();
    void set_input();
    void rebuild();
    void clear_preview();
    // False (after the message) when the values would reach too far.
    bool reach_allowed(double size, int layers, double variance);
    bool on_size_edited();
    bool on_layer_count_edited();
    bool on_variance_edited();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    tarnix::document::PageLink page_link_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    std::unique_ptr<CQB_VemoObjectUtilsOffset> offset_;
    // The traced silhouette the fabric outline is offset from.
    std::unique_ptr<CQB_VemoObject> fabric_outline_;
    std::unique_ptr<CQB_VemoObject> shadow_;
    std::uint32_t shadow_count_ = 0;
    tarnix::ui::ShadowLayerValues values_;
    double factor_ = 1.0;
    bool fabric_in_use_ = false;
    bool writing_ = false;
    CQB_ControlDropList type_list_;
    CQB_ControlSlider slider_;
    CQB_ControlEditBoxMeasure size_box_;
    CQB_ControlStaticText miter_label_;
    CQB_ControlEditBox miter_box_;
    CQB_ControlColorButton color_button_;
    CQB_ControlCheckBox inset_;
    CQB_ControlCheckBox outline_only_;
    CQB_ControlCheckBox blackout_;
    CQB_ControlCheckBox print_cut_;
    CQB_ControlCheckBox fabric_;
    CQB_ControlEditBox layer_count_box_;
    CQB_ControlEditBox variance_box_;
    CQB_ControlColorButton end_color_button_;
};
