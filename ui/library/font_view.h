// The fonts source of the library window: the font list with its filter and favourites button on
// the left, the chosen font's glyph table on the right; a chosen font goes to the selected text,
// a pressed glyph onto the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/text/font_cache.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "library/entries/font_entry.h"
#include "resources/command_ids.h"
#include "ui/dialogs/fonts/font_list_painter.h"
#include "ui/library/library_tree.h"
#include "ui/library/library_window.h"
#include "ui/library/thumb_grid.h"

class CQB_VemoGlyphSet;
class CQB_VemoObjectGlyph;
class CQB_VemoMyLibraryView_Fonts;

namespace tarnix::ui::library {

// True when the name's first character is `letter` ignoring case (ASCII and Latin-1 letters).
bool font_name_starts_with(const wchar_t* name, wchar_t letter);

}  // namespace tarnix::ui::library

// The font pane's list: a row per font of the shown list, owner-drawn by the font list painter,
// each row with a font folder entry of its own for the glyph table.
class CQB_VemoControlMyLibraryListView_Fonts : public CQB_ControlListView {
public:
    static constexpr std::size_t kMaxNameLength = 255;
    struct ColumnSpec {
        unsigned string_id;
        int width;
    };
    static constexpr ColumnSpec kColumns[] = {{659, 120}, {658, 150}};

    CQB_VemoControlMyLibraryListView_Fonts() = default;
    ~CQB_VemoControlMyLibraryListView_Fonts() override;

    bool OnAttached() override;
    // One row and one entry per font, in list order; the painter measures on `window`.
    bool FillFonts(const CQB_VemoFontCache::FontList& fonts, ::win::HWND window);
    // The rows go, then their entries.
    bool DeleteAllItems() override;
    void DeleteFontEntries();

    // Null outside the rows.
    CQB_VemoFileEntryFolderFont* EntryAt(int row) const;
    std::size_t EntryCount() const { return entries_.size(); }
    CQB_VemoFontListPainter& Painter() { return painter_; }
    // The row's text as shown.
    std::wstring RowText(int row) const;
    // Only the row is selected (none for -1).
    void SelectRow(int row);

private:
    std::vector<std::unique_ptr<CQB_VemoFileEntryFolderFont>> entries_;
    CQB_VemoFontListPainter painter_;
};

// The fonts' folder tree is never shown; font entries would get items of their own.
class CQB_VemoControlMyLibraryTree_Fonts : public CQB_VemoControlMyLibraryTree {
public:
    // The font file's image, after the two folders' (image 2).
    static constexpr unsigned kFontFileIcon = 463;

    using CQB_VemoControlMyLibraryTree::CQB_VemoControlMyLibraryTree;
    bool OnAttached() override;
    Item InsertFontItem(CQB_VemoFileEntry* entry, Item parent);
};

// The fonts' tree pane (resource 466): the filter box, the heart button and the font list.
class CQB_VemoMyLibraryTreeView_Fonts : public CQB_VemoMyLibraryTreeView {
public:
    static constexpr int kResource = 466;
    static constexpr int kDialogNumber = 2182;
    static constexpr int kFilterItem = 2392;
    static constexpr int kFavoritesItem = 2393;
    static constexpr int kFontListItem = 1209;
    static constexpr unsigned kAddFavoriteIcon = 285;
    static constexpr unsigned kRemoveFavoriteIcon = 309;
    static constexpr unsigned kAllString = 731;
    static constexpr unsigned kFavoritesString = 730;
    static constexpr unsigned kThisProjectString = 729;
    // Filter items before the letters "A" to "Z".
    static constexpr int kFirstLetterItem = 3;
    // Flags of the main window's SetFont for a font chosen here.
    static constexpr unsigned kApplyFlags = 12;
    enum ListKind { kAllFonts = 0, kFavoriteFonts = 1, kProjectFonts = 2, kFurtherFonts = 3 };

    explicit CQB_VemoMyLibraryTreeView_Fonts(CQB_VemoMyLibraryView_Fonts& view);
    ~CQB_VemoMyLibraryTreeView_Fonts() override;

    bool OnInitDialog() override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) override;

    // The filter box's choice: a list kind, or a letter scrolled to among all fonts.
    void OnFilterChosen();
    void SetFontListKind(int kind);
    // The chosen row's font to the selected text; its glyphs to the glyph table.
    void OnFontChosen();
    // Removes the selected favourite while "Favorites" shows, else adds the selected font.
    void OnFavoritesButton();
    // Rows and their entries go; the library's own entries stay.
    void ClearFonts();
    int FontListKind() const { return kind_; }
    unsigned FavoritesIcon() const { return favorites_icon_; }
    // Set while the font view selects a row itself: the font is not applied.
    void SetApplyingStopped(bool stopped) { applying_stopped_ = stopped; }

    CQB_VemoControlMyLibraryListView_Fonts& FontList() { return list_; }
    CQB_ControlDropList& Filter() { return filter_; }
    CQB_VemoControlMyLibraryTree_Fonts& FontTree() { return font_tree_; }

    // Fonts have no folders: the folder buttons and commands never apply here.
    ButtonStates ButtonsFor(const CQB_VemoFileEntry*) const override { return std::nullopt; }
    bool ImportsLibraryFiles() const override { return false; }
    void Clear() override { ClearFonts(); }
    CQB_VemoControlMyLibraryTree& GetTree() override { return font_tree_; }

protected:
    void LoadFolderTree(CQB_VemoFileEntry*) override {}
    void AddFileTypes(CQB_FileDialogOptions&) const override {}
    void OnRefreshedWithout() override {}

private:
    void set_favorites_icon(unsigned icon);

    CQB_VemoMyLibraryView_Fonts& font_view_;
    CQB_ControlDropList filter_;
    CQB_ControlButton favorites_;
    CQB_VemoControlMyLibraryListView_Fonts list_;
    CQB_VemoControlMyLibraryTree_Fonts font_tree_;
    CQB_DialogAnchorList font_anchors_;
    ::win::RECT font_client_{};
    int kind_ = kAllFonts;
    unsigned favorites_icon_ = kAddFavoriteIcon;
    bool applying_stopped_ = false;
};

// The glyph table: one cell per glyph of the shown font, built only as cells are drawn; a
// hovered glyph pops out and a pressed one is placed. Nothing is selected or dragged.
class CQB_VemoControlMyLibraryThumbnails_Fonts : public CQB_VemoControlMyLibraryThumbnails {
public:
    static constexpr double kGlyphGrey = 0.392;
    // Glyph boxes are stretched into this square, inset in their 100-pixel strip cell.
    static constexpr int kGlyphBox = 76;
    static constexpr int kGlyphInset = 12;

    using CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails;

    int CellCount() const override;
    void RenderEntryStrip(bool force) override { RenderGlyphStrip(force); }
    void RenderGlyphStrip(bool force);
    bool OnButtonDown(int x, int y, unsigned keys) override;
    bool OnDoubleClick(int, int, unsigned) override { return false; }
    bool OnMouseMove(int x, int y, unsigned keys) override;
    bool SetFolder(CQB_VemoFileEntry* folder) override;
    // The shown font's glyph set, built lazily on first use; null without one.
    CQB_VemoGlyphSet* GlyphSet() const;
    CQB_VemoObjectGlyph* GlyphAtIndex(int index) const;
    CQB_VemoObjectGlyph* HoveredGlyph() const { return hovered_glyph_; }

protected:
    void DrawOverlays() override;

private:
    void draw_glyph_cell(CQB_VemoObjectGlyph& glyph, int x, int y);

    CQB_VemoObjectGlyph* hovered_glyph_ = nullptr;
};

// The fonts' thumbnail pane (resource 467): the font's name over its glyph table.
class CQB_VemoMyLibraryThumbView_Fonts : public CQB_VemoMyLibraryThumbView {
public:
    static constexpr int kResource = 467;
    static constexpr int kDialogNumber = 2183;
    explicit CQB_VemoMyLibraryThumbView_Fonts(CQB_VemoMyLibraryViewUI& view);
    // The previous font's glyph set goes before the next font shows.
    void ShowFolder(CQB_VemoFileEntry* folder) override;
    // Shows nothing without touching the shown font's record, which its list may have deleted
    // (its glyph set went with it).
    void ForgetFolder();
    bool ActivateEntry(CQB_VemoFileEntry*) override { return false; }
    bool PlacePart(CQB_VemoObject* object) override;
    CQB_VemoControlMyLibraryThumbnails_Fonts& GlyphGrid();
};

// The fonts source view (resource 464): the font pane beside the glyph pane; its menu loads
// font files.
class CQB_VemoMyLibraryView_Fonts : public CQB_VemoMyLibraryViewUI {
public:
    static constexpr int kResource = 464;
    static constexpr int kDialogNumber = 2184;
    static constexpr unsigned kNameString = 811;
    static constexpr int kMenu = 464;
    static constexpr unsigned kLoadFontCommand = tarnix::cmd::kLibraryLoadFont;
    // The index's store fonts.
    static constexpr unsigned kFontTypes = 2;

    explicit CQB_VemoMyLibraryView_Fonts(CQB_VemoMyLibraryHost* host);

    void FillTree() override { FillFontList(GetFontListKind()); }
    bool Reload() override;
    void Clear() override;
    bool ShowFolder(CQB_VemoFileEntry* folder) override;
    bool OnMenuCommand(unsigned command) override;

    // The font cache's list of the kind, shown after the list is emptied.
    void FillFontList(int kind);
    // After a change of the shown list: a font shown whose record the list no longer holds is
    // forgotten, not released.
    void RefreshFontList();
    // Selects the row of the font's face name in the shown list (none when absent) and shows
    // its glyphs; false without a font.
    bool SelectFont(CQB_VemoFont* font, int index = -1);
    void AddSelectedFontToUserFonts();
    void RemoveSelectedUserFont();
    bool RebuildSystemFonts();
    bool CollectFontIds(std::vector<std::int32_t>& ids);
    // The font lists changed: the list follows when it shows the changed one.
    void OnUserFontsChanged(int index, bool added);
    void OnDocumentFontsChanged(int index, bool added);
    void OnFurtherFontsChanged(int index, bool added);
    int GetFontListKind();
    void SetFontPaneValue(int value) { font_pane().SetApplyingStopped(value != 0); }
    // The font cache's list of the kind; null without font lists.
    const CQB_VemoFontCache::FontList* FontsOfKind(int kind) const;
    // The font at the selected row of the shown list, null when none.
    CQB_VemoFont* SelectedFont();

    CQB_VemoMyLibraryTreeView_Fonts& FontPane() { return font_pane(); }
    CQB_VemoMyLibraryThumbView_Fonts& GlyphPane();

private:
    CQB_VemoMyLibraryTreeView_Fonts& font_pane();
};
