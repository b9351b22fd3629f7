// The Fill and stroke section's changes to the selection: each one undoable step named after
// what changed, the global appearance style kept in step so new objects take the last values,
// and the choosers the swatch buttons open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/controls/swatch_button.h"
#include "ui/panels/properties/appearance_workspace.h"

class CQB_UndoAction_Vemo;
class CQB_VemoGradient;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoPenSetList;
class CQB_VemoSelectionList;
struct CQB_VemoLineStyle;
struct CQB_VemoLineStyleSet;
struct CQB_VemoPatternFill;
struct CQB_VemoPen;

namespace tarnix::ui {

class FillStrokeDisplay;
class FillStrokeEditor;

// The choosers the section opens (line style, gradient, pen colour, pattern fill). Each ends by
// calling back into the section; a modal run may do so before it returns.
class FillStrokeDialogs {
public:
    virtual ~FillStrokeDialogs() = default;
    // `done` takes the result (1: OK) and the resulting style, which lives in the style set.
    virtual void RunLineStyleDialog(
        const CQB_VemoLineStyle* style,
        std::function<void(int result, const CQB_VemoLineStyle* edited)> done) = 0;
    // Ends with FillStrokeEditor::ApplyChosenGradient on OK.
    virtual void RunGradientDialog(const CQB_VemoGradient* gradient, FillStrokeEditor& section) = 0;
    // Ends with FillStrokeEditor::ApplyChosenPen on OK.
    virtual void RunPenColorDialog(CQB_VemoPenSetList& pens, const CQB_VemoPen* pen,
                                   FillStrokeEditor& section) = 0;
    // Ends with FillStrokeEditor::EndPatternChooser, handing the action back.
    virtual void RunPatternDialog(CQB_VemoSelectionList& selection, FillStrokeEditor& section,
                                  std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
};

// The dialogs the section uses; stand-ins until the real ones are installed. Null restores the
// stand-ins.
FillStrokeDialogs& GetFillStrokeDialogs();
void SetFillStrokeDialogs(FillStrokeDialogs* dialogs);

class FillStrokeEditor : public CQB_VemoSwatchOwner {
public:
    // Undo step names in the string table.
    static constexpr unsigned kStrokeColorStep = 570;
    static constexpr unsigned kFillColorStep = 571;
    static constexpr unsigned kFillStep = 572;
    static constexpr unsigned kStrokeStep = 573;
    static constexpr unsigned kLineStyleStep = 793;
    static constexpr unsigned kGradientStep = 782;
    static constexpr unsigned kStrokePenStep = 888;
    // Cap and join buttons.
    static constexpr int kButtCap = 1411;
    static constexpr int kSquareCap = 1413;
    static constexpr int kMiterJoin = 1916;
    static constexpr int kBevelJoin = 1918;

    FillStrokeEditor(CQB_VemoAppearanceWorkspace& workspace, FillStrokeDisplay& display,
                     CQB_VemoControlFillButton4& fill, CQB_VemoControlStrokeButton4& stroke);
    ~FillStrokeEditor() override;

    // The handlers read the value the display's controls show (set it first).
    void OnFillTypeChosen();
    void OnStrokeTypeChosen();
    void OnLineStyleChosen();
    void OnEditLineStyle();
    void OnFillColorPicked();
    void OnStrokeColorPicked();
    void OnCapChosen(int id);
    void OnJoinChosen(int id);
    void OnWidthChanged();
    void OnMiterChanged();
    // A slider's report; every report up to the release (`released`) joins one step.
    void OnFillOpacityChanged(bool released = true);
    void OnStrokeOpacityChanged(bool released = true);
    // Closes a slider step still open (a drag whose release never came).
    void EndDrag();

    bool ShowPatternChooser(std::unique_ptr<CQB_UndoAction_Vemo> action, bool restore);
    // The pattern dialog's end: OK applies the pattern and commits the action when the selection
    // holds objects; otherwise the action is rolled back.
    void EndPatternChooser(int result, CQB_VemoPatternFill* pattern,
                           std::unique_ptr<CQB_UndoAction_Vemo> action);
    void OnPatternChooserDone(int result);
    void RestoreFillType();
    bool OpenGradientEditor();
    bool OpenPenColorChooser();
    // What the gradient and pen dialogs hand back: one step each ("Gradient", "Stroke pen");
    // the gradient also becomes the last one used, the pen the one new objects take.
    void ApplyChosenGradient(const CQB_VemoGradient& gradient);
    void ApplyChosenPen(const CQB_VemoPen& pen);
    // Flags: 1 apply the object's fill (stroke) to the selection, 2 re-read the selection.
    bool ApplyFillFrom(CQB_VemoObject* object, std::uint32_t flags, CQB_UndoAction_Vemo* action);
    bool ApplyStrokeFrom(CQB_VemoObject* object, std::uint32_t flags,
                         CQB_UndoAction_Vemo* action);

    // The swatch buttons' requests.
    void ShowPatternChooser() override;
    void ShowGradientEditor() override;
    void ShowPenColorChooser() override;

    CQB_VemoPage* CurrentPage() const;

private:
    struct PatternReturn {
        bool mixed = false;
        int previous_type = 1;
        bool restore = false;
    };
    struct Drag {
        std::unique_ptr<CQB_UndoAction_Vemo> action;
        unsigned name = 0;
        bool changed = false;
    };

    // One undoable step on the page's selection; a held step stays open for the next report.
    bool edit(unsigned name, std::int32_t kind,
              const std::function<void(CQB_VemoSelectionList&)>& change, bool held = false);
    std::unique_ptr<CQB_UndoAction_Vemo> begin(unsigned name, std::int32_t kind,
                                               CQB_VemoSelectionList& selection);
    // Finishes and adds an action that changed something, then redraws.
    void commit(std::unique_ptr<CQB_UndoAction_Vemo> action);
    // Finishes the action and hands it to the workspace as one undo step.
    void add_step(std::unique_ptr<CQB_UndoAction_Vemo> action);
    // The canvas and the layers panel after a change.
    void redraw();
    void opacity_changed(bool fill, bool released);
    // What ApplyFillFrom and ApplyStrokeFrom share: the page, the read, the object's side shown
    // and, with the apply flag, given to the selection.
    bool apply_from(CQB_VemoObject* object, std::uint32_t flags, CQB_UndoAction_Vemo* action,
                    bool fill);
    // The object's fill (stroke) on the swatch and, with a selection to apply to, on its objects
    // and the global style.
    void take_fill(CQB_VemoObject& object, CQB_VemoSelectionList* apply_to,
                   CQB_UndoAction_Vemo* action);
    void take_stroke(CQB_VemoObject& object, CQB_VemoSelectionList* apply_to,
                     CQB_UndoAction_Vemo* action);
    // Shows the type's swatch for the selection; false when the pattern chooser took over.
    bool show_fill_type(std::uint32_t type, CQB_VemoSelectionList& selection, int status,
                        std::unique_ptr<CQB_UndoAction_Vemo>& action);

    CQB_VemoAppearanceWorkspace& workspace_;
    FillStrokeDisplay& display_;
    CQB_VemoControlFillButton4& fill_;
    CQB_VemoControlStrokeButton4& stroke_;
    PatternReturn pattern_return_;
    Drag drag_;
};

}  // namespace tarnix::ui
