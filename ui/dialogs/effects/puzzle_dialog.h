// Puzzle Generator: a jigsaw of the size, corner radius and grid entered, previewed and placed
// on OK as one shape in one "Add shape" step.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "operations/puzzle_generator.h"
#include "ui/controls/object_preview.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;

class CQB_VemoPuzzleGeneratorDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 812;
    static constexpr int kDialogNumber = 2983;
    static constexpr int kWidth = 1599;
    static constexpr int kHeight = 1956;
    static constexpr int kCornerRadius = 1953;
    static constexpr int kColumns = 1954;
    static constexpr int kRows = 1955;
    static constexpr int kVariance = 1017;
    static constexpr int kPreview = 1957;
    static constexpr int kUpdatePreview = 1947;
    // The count arrows' ends; a typed count outside them is refused.
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 200;
    static constexpr double kMaxVariance = 100;
    // How far the grid lines wander per unit of variance, in tenths of a piece.
    static constexpr double kOffsetPerVariance = 0.05;

    // What the dialog reads and checks; sizes in inches.
    struct Values {
        double width = 1.0;
        double height = 1.0;
        double cornerRadius = 0.0;
        std::int32_t rows = 2;
        std::int32_t columns = 2;
        double variance = 10.0;
    };

    // The random source is seeded from the clock.
    explicit CQB_VemoPuzzleGeneratorDialog(CQB_VemoDialogHost* workspace);
    ~CQB_VemoPuzzleGeneratorDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    // The mat in the orientation shown, the counts from its width (within the arrows), the unit;
    // then the first preview.
    void LoadValues() override;
    // Width, height, corner radius, columns, rows, variance in turn: a box that is no number
    // keeps its value; the first value out of range stops the reading with false.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel.
    bool OnClose() override;

    void UpdatePreview();
    void RebuildPreview();
    // Places the previewed puzzle (generated once when there is none); false keeps the dialog
    // open.
    bool PlacePuzzle();

    // Tests give a fixed seed.
    void SetRandomSource(std::mt19937 engine) { engine_ = engine; }
    const Values& GetValues() const { return values_; }
    // The generator's settings of the values.
    CQB_VemoPuzzleSettings GeneratorSettings() const;
    double UnitFactor() const { return factor_; }
    const CQB_VemoObject* PreviewShape() const { return shape_.get(); }

private:
    void clear_preview();
    std::unique_ptr<CQB_VemoObject> generate();
    void show_size(CQB_ControlEditBoxMeasure& box, double inches, int decimals);

    CQB_VemoDialogHost* workspace_;
    Values values_;
    double factor_ = 1.0;
    std::mt19937 engine_;
    std::unique_ptr<CQB_VemoObject> shape_;
    tarnix::ui::PreviewObjects shown_;
    // Set while the dialog writes its own boxes.
    bool writing_ = false;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure height_;
    CQB_ControlEditBoxMeasure radius_;
    CQB_ControlEditBox columns_;
    CQB_ControlEditBox rows_;
    CQB_ControlEditBox variance_;
    CQB_VemoControlObjectPreview preview_;
};
