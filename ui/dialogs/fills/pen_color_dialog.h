// The Choose Pen Color dialog: gives the selection a pen of a pen set as one undoable step, and
// keeps the pen sets themselves (add, rename and remove sets and their colours), each set in its
// own file, written at once.
#pragma once

#include <functional>
#include <optional>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/fills/pen.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/pen_colors.h"

class CQB_VemoPenSet;
class CQB_VemoPenSetList;

namespace tarnix::ui {

class FillStrokeEditor;

// The pens list's scroll range: whole 24-pixel rows that fit the list (a partly shown row not
// counted) taken from the number of pens; never negative.
int pen_list_scroll_range(int list_height, std::size_t pens);

}  // namespace tarnix::ui

class CQB_VemoPenColorDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 419;
    static constexpr int kDialogNumber = 2159;
    static constexpr int kSetList = 1430;
    static constexpr int kPens = 1432;
    static constexpr int kScroll = 1433;
    static constexpr int kMenuButton = 1434;
    static constexpr int kMenu = 420;
    static constexpr unsigned kMenuIcon = 421;
    static constexpr unsigned kColorNameEmpty = 421;
    static constexpr unsigned kColorNameTaken = 422;
    static constexpr unsigned kSetNameEmpty = 423;
    static constexpr unsigned kColorCaption = 425;
    static constexpr unsigned kColorPrompt = 426;
    static constexpr unsigned kSetCaption = 427;
    static constexpr unsigned kSetPrompt = 428;
    static constexpr unsigned kRemoveColorQuestion = 889;
    static constexpr unsigned kRemoveColorCaption = 890;
    static constexpr unsigned kRemoveSetQuestion = 891;
    static constexpr unsigned kRemoveSetCaption = 892;
    // Kinds the naming check is asked with.
    static constexpr int kNewColor = 1;
    static constexpr int kRenameColor = 2;
    static constexpr int kNewSet = 3;
    static constexpr int kRenameSet = 4;

    // Picks a colour starting from the one given; false when cancelled.
    using ColorChooser = std::function<bool(CQB_Color& color)>;

    // `pen` is the selection's common pen (may be null; copied); `section` takes the chosen pen on
    // OK (may be null).
    CQB_VemoPenColorDialog(CQB_VemoPenSetList* list, const CQB_VemoPen* pen,
                           tarnix::ui::FillStrokeEditor* section);
    ~CQB_VemoPenColorDialog() override;

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    void ShowSelectedPenSet();
    void UpdateScrollRange();
    void OnScrollBarMoved(long position);
    void OnMenuCommand(unsigned long command);
    void UpdateMenuStates();
    bool IsMenuCommandEnabled(unsigned long command) const;
    // Gives the chosen pen to the selection; false (nothing done) without one.
    bool ApplyPen();
    // 0 to accept, else the string id of the refusal.
    unsigned ValidateName(const CQB_WString& name, int kind) const;

    // The menu's commands: each asks (a name, or whether to remove) and then does its part.
    void AddPenSet();
    void RenamePenSet();
    void RemovePenSet();
    void AddColor();
    void RenameColor();
    void RemoveColor();
    // The parts after the asking; false when nothing was done.
    bool AddPenSetNamed(const CQB_WString& name);
    bool RenamePenSetTo(const CQB_WString& name);
    bool RemoveShownPenSet();
    bool AddColorNamed(const CQB_Color& color, const CQB_WString& name);
    bool RenameColorTo(const CQB_WString& name);
    bool RemoveChosenColor();

    CQB_VemoPenSetList* GetPenSetList() const { return list_; }
    // The pen offered first while it is still the one shown; null for none.
    const CQB_VemoPen* GetPen() const { return initial_ ? &*initial_ : nullptr; }
    tarnix::ui::FillStrokeEditor* GetSection() const { return section_; }
    // The set picked in the drop list; null for none.
    CQB_VemoPenSet* SelectedSet() const;
    CQB_VemoPen* ChosenPen() const { return pens_.GetSelectedPen(); }
    const std::optional<CQB_VemoPen>& InitialPen() const { return initial_; }
    int ScrollRange() const { return scroll_range_; }
    CQB_VemoControlPenColors& Pens() { return pens_; }
    CQB_ControlDropList& SetList() { return sets_; }
    CQB_ControlScrollBar& ScrollBar() { return scroll_; }
    ::win::HMENU Menu() const { return menu_; }
    // Replaces the colour picker (tests).
    void SetColorChooser(ColorChooser chooser) { choose_color_ = std::move(chooser); }

private:
    // Asks with the naming dialog; false when cancelled.
    bool ask_name(unsigned caption, unsigned prompt, int kind, CQB_WString& name);
    bool ask_remove(unsigned caption, unsigned question, const CQB_WString& name);
    bool pick_color(CQB_Color& color);
    void write_set(CQB_VemoPenSet& set);

    CQB_VemoPenSetList* list_;
    tarnix::ui::FillStrokeEditor* section_;
    std::optional<CQB_VemoPen> initial_;
    CQB_ControlDropList sets_;
    CQB_ControlButtonMenu menu_button_;
    CQB_ControlScrollBar scroll_;
    CQB_ControlScrollView view_;
    CQB_VemoControlPenColors pens_;
    ::win::HMENU menu_{};
    ColorChooser choose_color_;
    int scroll_range_ = 0;
};
