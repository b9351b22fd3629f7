// CQB_VemoControlPenColors: the pens of one pen set as 24-pixel rows (swatch and name) inside a
// scroll view; a click picks a pen.
#pragma once

#include <optional>

#include "core/draw/font.h"
#include "ui/controls/buffered_control.h"

class CQB_Dialog;
struct CQB_VemoPen;
class CQB_VemoPenSet;

class CQB_VemoControlPenColors : public tarnix::ui::BufferedRowList {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPENS";
    static constexpr int kRow = 24;
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnRightUp;

    // owner: the dialog that shows the list; not owned.
    explicit CQB_VemoControlPenColors(CQB_Dialog* owner);

    bool OnAttached() override;
    // Width of the last render; height in rows, one a pen.
    void GetContentSize(int* width, int* height) const override;

    void Render() override;
    virtual void Present();
    // Picks the pen of the row at y (client coordinates); a click below the last row or
    // without a pen set changes nothing. Answers false, so the press goes on to the default
    // procedure.
    virtual bool OnClick(int y);

    // The set to show (not owned). Handing in another set, or null before the owner destroys
    // the one shown, drops the selection, so the list never reads a set that is gone.
    void SetPenSet(CQB_VemoPenSet* set);
    CQB_VemoPenSet* GetPenSet() const { return pens_; }
    // Picks a pen of the shown set; any other pen (or null) picks none.
    void SelectPen(const CQB_VemoPen* pen);
    // The pen picked last, while it is still one of the set's pens; else null.
    CQB_VemoPen* GetSelectedPen() const;

    CQB_Dialog* Owner() const { return owner_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    CQB_Dialog* owner_;
    CQB_VemoPenSet* pens_ = nullptr;
    CQB_VemoPen* selected_ = nullptr;
    CQB_Font font_;
};
