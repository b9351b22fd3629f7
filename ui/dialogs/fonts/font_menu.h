// CQB_VemoFontMenu: the main window's "Font" sub-menu, one command per installed font, each row
// drawn by the font list painter with its sample.
#pragma once

#include <vector>

#include "framework/controls/menu.h"
#include "ui/dialogs/fonts/font_list_painter.h"

class CQB_VemoFontMenu : public CQB_Menu {
public:
    static constexpr unsigned kFirstCommandId = 7000;

    explicit CQB_VemoFontMenu(::win::HMENU menu = ::win::HMENU()) : CQB_Menu(menu) {}
    // The painter's entries are the items' data: they go before the menu.
    ~CQB_VemoFontMenu() override;

    // Appends command 7000 + i for fonts[i]; existing items stay.
    void Build(const std::vector<const CQB_VemoFont*>& fonts, ::win::HWND window);
    // Every item becomes owner-drawn with painter entry i as its data.
    void MakeOwnerDrawn() override;

    unsigned GetFirstCommandId() const { return first_command_id_; }
    // Whether a command id falls in the range of the built fonts.
    bool IsFontCommand(unsigned command_id) const;
    CQB_VemoFontListPainter& GetPainter() { return painter_; }
    const CQB_VemoFontListPainter& GetPainter() const { return painter_; }

private:
    unsigned first_command_id_ = kFirstCommandId;
    CQB_VemoFontListPainter painter_;
};

// The installed-font list of a font cache as the painter takes it.
std::vector<const CQB_VemoFont*> font_pointers(
    const std::vector<std::unique_ptr<CQB_VemoFont>>& fonts);
