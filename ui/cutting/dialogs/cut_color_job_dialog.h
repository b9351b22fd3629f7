// The per-job window ("Job") of a cut sent job by job: which job comes next, its name, colour or
// pen, the material values it will be cut with and its objects on the mat. It ends with Cut (or
// Draw), Skip Job or Stop, and the cut job driver acts on the answer.
#pragma once

#include <cstdint>

#include "framework/controls/controls.h"
#include "framework/controls/image_control.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/preview/cut_preview.h"
#include "ui/cutting/preview/cut_preview_data.h"
#include "ui/cutting/settings/material_controls_host.h"

class CQB_VemoCutJobList;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoDocument;

// Everything but the material controls; never shown on its own.
class CQB_VemoCutColorJobDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 975;
    enum Item : int {
        kCut = 1490,
        kStop = 1491,
        kSkip = 1493,
        kZoomIn = 1494,
        kZoomOut = 1495,
        kZoomToJob = 1496,
        kZoomToMat = 1497,
        kCounter = 1498,
        kThumbnail = 1499,
        kPreview = 1489,
        kVerticalBar = 1502,
        kHorizontalBar = 1503,
        kName = 2417,
    };
    static constexpr unsigned kZoomInIcon = 487;
    static constexpr unsigned kZoomOutIcon = 488;
    static constexpr unsigned kZoomToJobIcon = 489;
    static constexpr unsigned kZoomToMatIcon = 486;
    static constexpr unsigned kCounterText = 355;
    static constexpr unsigned kDefaultNameText = 1120;

    // Nothing is owned but the window's own controls.
    CQB_VemoCutColorJobDialog(CQB_VemoDocument* document, CQB_VemoDevice* device,
                              CQB_VemoCutJobList* jobs, std::int32_t index,
                              CQB_VemoCutterSettings* settings);
    ~CQB_VemoCutColorJobDialog() override;

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    // The close box, like Escape, stops the cut: a dismissed window passes no job over unseen.
    bool OnClose() override;

    virtual void EndWith(int id);
    virtual void BindJobControls();
    virtual void ShowJob();
    void Accept() { EndWith(::win::IDOK); }
    void Reject() { EndWith(::win::IDCANCEL); }

    void ZoomIn();
    void ZoomOut();
    void ZoomToJob();
    void ZoomToMat();

    // The job shown, none when the index is outside the list.
    CQB_VemoCutJob* GetJob() const;
    std::int32_t GetIndex() const { return index_; }
    CQB_VemoDevice* GetDevice() const { return device_; }
    CQB_VemoCutterSettings* GetModelSettings() const { return settings_; }
    CQB_VemoControlCutPreview& GetPreview() { return preview_; }
    CQB_VemoControlCutPreviewData& GetPreviewData() { return preview_data_; }
    CQB_ControlScrollView& GetScrollView() { return scroll_view_; }
    CQB_ControlImage& GetThumbnail() { return thumbnail_; }
    CQB_ControlStaticText& GetName() { return name_; }
    CQB_ControlStaticText& GetCounter() { return counter_; }
    CQB_ControlButton& GetCutButton() { return cut_; }
    CQB_ControlButton& GetViewButton(Item item);
    // The id the window ended with (0 while open).
    int EndCode() const { return end_code_; }

protected:
    void OnScrollBarMoved();

    CQB_VemoDocument* document_;
    CQB_VemoDevice* device_;
    CQB_VemoCutJobList* jobs_;
    std::int32_t index_;
    CQB_VemoCutterSettings* settings_;
    CQB_ControlImage thumbnail_;
    CQB_VemoControlCutPreview preview_;
    CQB_ControlScrollView scroll_view_;
    CQB_VemoControlCutPreviewData preview_data_;
    CQB_ControlScrollBar vertical_bar_;
    CQB_ControlScrollBar horizontal_bar_;
    CQB_ControlStaticText name_;
    CQB_ControlStaticText counter_;
    CQB_ControlButton cut_;
    CQB_ControlButton zoom_in_;
    CQB_ControlButton zoom_out_;
    CQB_ControlButton zoom_to_job_;
    CQB_ControlButton zoom_to_mat_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT opened_client_{};
    int end_code_ = 0;
};

// The window shown: the base with the material controls over copies of the job's two tool
// data records.
class CQB_VemoCutColorJobDialog4
    : public tarnix::ui::MaterialControlsHost<CQB_VemoCutColorJobDialog> {
public:
    enum Item4 : int {
        kCutColorLabel = 2422,
        kPenSwatch = 1500,
        kPenColorLabel = 2423,
        kPenText = 2424,
    };
    static constexpr unsigned kCutCaption = 419;
    static constexpr unsigned kDrawCaption = 420;
    // Jobs whose values are fixed: material presets and jobs sent together.
    static constexpr std::uint32_t kFixedValues = 0x2 | 0x4 | 0x8;

    CQB_VemoCutColorJobDialog4(CQB_VemoDocument* document, CQB_VemoDevice* device,
                               CQB_VemoCutJobList* jobs, std::int32_t index,
                               CQB_VemoCutterSettings* settings);
    // The window goes before the controls of both bases do.
    ~CQB_VemoCutColorJobDialog4() override;

    using Controls::OnCommand;

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The whole fill: counter, job, preset census, name, thumbnail, pen, then the controls' own.
    void LoadValues() override;
    // The controls' copies back into the job unless its values are fixed; always succeeds.
    bool StoreValues() override;
    void EndWith(int id) override;
    void BindJobControls() override;
    void ShowJob() override;

    // Whether closing puts the model settings back (a material-preset job set the model's
    // preset to show it).
    bool RestoresOnClose() const { return restore_on_close_; }
    std::int32_t ObjectsWithoutPreset() const { return objects_without_preset_; }
    std::int32_t PresetsFound() const { return presets_found_; }
    CQB_ControlStaticText& GetCutColorLabel() { return cut_color_label_; }
    CQB_ControlStaticText& GetPenColorLabel() { return pen_color_label_; }
    CQB_ControlStaticText& GetPenText() { return pen_text_; }
    CQB_ControlImage& GetPenSwatch() { return pen_swatch_; }

private:
    // The material-preset job's first preset made the model's current one.
    void show_job_preset(CQB_VemoCutJob& job);

    CQB_ControlStaticText cut_color_label_;
    CQB_ControlImage pen_swatch_;
    CQB_ControlStaticText pen_color_label_;
    CQB_ControlStaticText pen_text_;
    CQB_VemoCutJob* job_ = nullptr;
    std::int32_t objects_without_preset_ = 0;
    std::int32_t presets_found_ = 0;
    // The window's own: the session keeps its snapshot apart.
    CQB_VemoCutSettingsSnapshot snapshot_;
    bool restore_on_close_ = false;
};
