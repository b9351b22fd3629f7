// The fonts source view, its font pane and the pane's owner-drawn font list.
#include "ui/library/font_view.h"

#include <algorithm>

#include "core/text/wstring.h"
#include "document/text/font.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace tarnix::ui::library {

bool font_name_starts_with(const wchar_t* name, wchar_t letter) {
    if (name == nullptr || name[0] == L'\0') {
        return false;
    }
    const auto upper = [](wchar_t c) -> wchar_t {
        const bool ascii_small = c >= L'a' && c <= L'z';
        // Latin-1's small letters lie 0x20 above their capitals, except the division sign.
        const bool latin_small = c >= 0xE0 && c <= 0xFE && c != 0xF7;
        return ascii_small || latin_small ? static_cast<wchar_t>(c - 0x20) : c;
    };
    return upper(name[0]) == upper(letter);
}

}  // namespace tarnix::ui::library

// ---- Font list --------------------------------------------------------------------------------

CQB_VemoControlMyLibraryListView_Fonts::~CQB_VemoControlMyLibraryListView_Fonts() {
    DeleteFontEntries();
    painter_.Clear();
}

bool CQB_VemoControlMyLibraryListView_Fonts::OnAttached() {
    if (!CQB_ControlListView::OnAttached()) {
        return false;
    }
    int index = 0;
    for (const ColumnSpec& column : kColumns) {
        InsertColumn(index++, CQB_WString(column.string_id).c_str(), column.width);
    }
    return true;
}

bool CQB_VemoControlMyLibraryListView_Fonts::FillFonts(const CQB_VemoFontCache::FontList& fonts,
                                                       HWND window) {
    std::vector<const CQB_VemoFont*> records;
    records.reserve(fonts.size());
    for (const std::unique_ptr<CQB_VemoFont>& font : fonts) {
        records.push_back(font.get());
    }
    painter_.Build(records, window);
    entries_.reserve(fonts.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        auto entry = std::make_unique<CQB_VemoFileEntryFolderFont>();
        entry->SetFont(fonts[i].get());
        entries_.push_back(std::move(entry));
        std::wstring name = fonts[i] ? fonts[i]->faceName.c_str() : L"";
        if (name.size() > kMaxNameLength) {
            name.resize(kMaxNameLength);
        }
        Item row;
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.item = static_cast<int>(i);
        row.text = name.data();
        row.data = reinterpret_cast<std::intptr_t>(painter_.GetAt(static_cast<int>(i)));
        InsertItem(row);
    }
    return true;
}

bool CQB_VemoControlMyLibraryListView_Fonts::DeleteAllItems() {
    const bool removed = CQB_ControlListView::DeleteAllItems();
    DeleteFontEntries();
    // The painter's items point at records the next fill may no longer have.
    painter_.Clear();
    return removed;
}

void CQB_VemoControlMyLibraryListView_Fonts::DeleteFontEntries() {
    entries_.clear();
}

CQB_VemoFileEntryFolderFont* CQB_VemoControlMyLibraryListView_Fonts::EntryAt(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < entries_.size()
               ? entries_[static_cast<std::size_t>(row)].get()
               : nullptr;
}

std::wstring CQB_VemoControlMyLibraryListView_Fonts::RowText(int row) const {
    wchar_t text[kMaxNameLength + 2] = {};
    LVITEMW item;
    item.mask = LVIF_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!GetHwnd() || row < 0 || row >= GetItemCount()) {
        return {};
    }
    SendMessageW(GetHwnd(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return text;
}

void CQB_VemoControlMyLibraryListView_Fonts::SelectRow(int row) {
    if (!GetHwnd()) {
        return;
    }
    LVITEMW state;
    state.stateMask = LVIS_SELECTED;
    state.state = 0;
    SendMessageW(GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (row >= 0) {
        state.state = LVIS_SELECTED;
        SendMessageW(GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
    }
}

bool CQB_VemoControlMyLibraryTree_Fonts::OnAttached() {
    if (!CQB_VemoControlMyLibraryTree::OnAttached()) {
        return false;
    }
    if (::win::HICON icon = ::win::LoadIconW(tarnix::platform::program_module(),
                                             ::win::MAKEINTRESOURCEW(kFontFileIcon))) {
        ::win::ImageList_AddIcon(Images(), icon);
        ::win::DestroyIcon(icon);
    }
    return true;
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree_Fonts::InsertFontItem(CQB_VemoFileEntry* entry,
                                                                        Item parent) {
    return entry != nullptr && GetHwnd() ? InsertFolderItem(entry, parent) : Item();
}

// ---- Font pane --------------------------------------------------------------------------------

CQB_VemoMyLibraryTreeView_Fonts::CQB_VemoMyLibraryTreeView_Fonts(CQB_VemoMyLibraryView_Fonts& view)
    : CQB_VemoMyLibraryTreeView(view), font_view_(view), font_tree_(view, *this) {}

CQB_VemoMyLibraryTreeView_Fonts::~CQB_VemoMyLibraryTreeView_Fonts() {
    font_anchors_.Clear();
}

bool CQB_VemoMyLibraryTreeView_Fonts::OnInitDialog() {
    ::win::GetClientRect(GetHwnd(), &font_client_);
    AttachControl(filter_, kFilterItem);
    AttachControl(favorites_, kFavoritesItem);
    set_favorites_icon(kAddFavoriteIcon);
    for (unsigned string_id : {kAllString, kFavoritesString, kThisProjectString}) {
        filter_.AddStringFromResource(string_id);
    }
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const wchar_t text[2] = {letter, L'\0'};
        filter_.AddString(text);
    }
    filter_.SetSelection(0);
    AttachControl(list_, kFontListItem);
    font_anchors_.Add(&filter_, false, false, false, false);
    font_anchors_.Add(&favorites_, false, false, false, false);
    font_anchors_.Add(&list_, false, false, true, true);
    return true;
}

bool CQB_VemoMyLibraryTreeView_Fonts::OnSize(unsigned width, unsigned height) {
    font_anchors_.LayoutGrown(font_client_, width, height);
    return false;
}

bool CQB_VemoMyLibraryTreeView_Fonts::OnCommand(int command_id, MSG* msg) {
    if (command_id == kFilterItem) {
        if (msg != nullptr && HIWORD(msg->wParam) == CBN_SELCHANGE) {
            OnFilterChosen();
        }
        return true;
    }
    if (command_id == kFavoritesItem) {
        OnFavoritesButton();
        return true;
    }
    if (command_id == kFontListItem) {
        OnFontChosen();
        return true;
    }
    return false;
}

bool CQB_VemoMyLibraryTreeView_Fonts::OnNotify(int control_id, void* header) {
    if (control_id != kFontListItem || header == nullptr) {
        return false;
    }
    if (static_cast<const NMHDR*>(header)->code == NM_CLICK) {
        OnFontChosen();
        return true;
    }
    return false;
}

bool CQB_VemoMyLibraryTreeView_Fonts::OnDrawItem(int control_id, DRAWITEMSTRUCT* item) {
    if (control_id != kFontListItem || item == nullptr) {
        return false;
    }
    // Rows without a painter item stay undrawn.
    if (auto* entry = reinterpret_cast<CQB_VemoFontListItem*>(item->itemData)) {
        entry->Draw(item, CQB_VemoFontListItem::kListViewRow, nullptr);
    }
    return true;
}

void CQB_VemoMyLibraryTreeView_Fonts::set_favorites_icon(unsigned icon) {
    favorites_icon_ = icon;
    favorites_.SetIcon(icon);
}

void CQB_VemoMyLibraryTreeView_Fonts::OnFilterChosen() {
    const int chosen = filter_.GetSelection();
    if (chosen < 0) {
        return;
    }
    if (chosen < kFirstLetterItem) {
        SetFontListKind(chosen);
        return;
    }
    if (kind_ != kAllFonts) {
        set_favorites_icon(kAddFavoriteIcon);
        kind_ = kAllFonts;
        font_view_.Reload();
    }
    const auto letter = static_cast<wchar_t>(L'A' + (chosen - kFirstLetterItem));
    const CQB_VemoFontCache::FontList* fonts = font_view_.FontsOfKind(kAllFonts);
    if (fonts == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < fonts->size(); ++i) {
        const CQB_VemoFont* font = (*fonts)[i].get();
        if (font != nullptr &&
            tarnix::ui::library::font_name_starts_with(font->faceName.c_str(), letter)) {
            list_.ScrollRowToTop(static_cast<int>(i));
            return;
        }
    }
}

void CQB_VemoMyLibraryTreeView_Fonts::SetFontListKind(int kind) {
    set_favorites_icon(kind == kFavoriteFonts ? kRemoveFavoriteIcon : kAddFavoriteIcon);
    kind_ = kind;
    font_view_.Reload();
}

void CQB_VemoMyLibraryTreeView_Fonts::OnFavoritesButton() {
    if (filter_.GetSelection() == kFavoriteFonts) {
        font_view_.RemoveSelectedUserFont();
    } else {
        font_view_.AddSelectedFontToUserFonts();
    }
}

void CQB_VemoMyLibraryTreeView_Fonts::OnFontChosen() {
    const int row = list_.GetSelectedIndex();
    const CQB_VemoFontCache::FontList* fonts = font_view_.FontsOfKind(kind_);
    if (row < 0 || fonts == nullptr || static_cast<std::size_t>(row) >= fonts->size()) {
        return;
    }
    CQB_VemoFont* font = (*fonts)[static_cast<std::size_t>(row)].get();
    if (!applying_stopped_ && font != nullptr && font_view_.Host() != nullptr) {
        font_view_.Host()->SetFont(font, row, kApplyFlags);
    }
    font_view_.ShowFolder(list_.EntryAt(row));
}

void CQB_VemoMyLibraryTreeView_Fonts::ClearFonts() {
    list_.DeleteAllItems();
}

// ---- Font view --------------------------------------------------------------------------------

namespace {

std::unique_ptr<CQB_VemoMyLibraryThumbView> make_font_glyph_pane(CQB_VemoMyLibraryViewUI& view) {
    return std::make_unique<CQB_VemoMyLibraryThumbView_Fonts>(view);
}

std::unique_ptr<CQB_VemoMyLibraryTreeView> make_font_list_pane(CQB_VemoMyLibraryViewUI& view) {
    return std::make_unique<CQB_VemoMyLibraryTreeView_Fonts>(
        static_cast<CQB_VemoMyLibraryView_Fonts&>(view));
}

}  // namespace

CQB_VemoMyLibraryView_Fonts::CQB_VemoMyLibraryView_Fonts(CQB_VemoMyLibraryHost* host)
    : CQB_VemoMyLibraryViewUI(host, CQB_VemoMyLibraryManager::kFonts, kNameString,
                              {CQB_VemoMyLibraryTreeView_Fonts::kResource,
                               CQB_VemoMyLibraryTreeView_Fonts::kDialogNumber,
                               CQB_VemoMyLibraryThumbView_Fonts::kResource,
                               CQB_VemoMyLibraryThumbView_Fonts::kDialogNumber, kMenu},
                              &make_font_list_pane, &make_font_glyph_pane) {}

CQB_VemoMyLibraryTreeView_Fonts& CQB_VemoMyLibraryView_Fonts::font_pane() {
    return static_cast<CQB_VemoMyLibraryTreeView_Fonts&>(TreePane());
}

CQB_VemoMyLibraryThumbView_Fonts& CQB_VemoMyLibraryView_Fonts::GlyphPane() {
    return static_cast<CQB_VemoMyLibraryThumbView_Fonts&>(ThumbPane());
}

int CQB_VemoMyLibraryView_Fonts::GetFontListKind() {
    return font_pane().FontListKind();
}

const CQB_VemoFontCache::FontList* CQB_VemoMyLibraryView_Fonts::FontsOfKind(int kind) const {
    const CQB_VemoFontCache* lists = Host() != nullptr ? Host()->GetFontLists() : nullptr;
    if (lists == nullptr) {
        return nullptr;
    }
    const bool other = kind >= CQB_VemoFontCache::kFavourites && kind <= CQB_VemoFontCache::kRecent;
    return lists->ListOf(other ? kind : CQB_VemoFontCache::kAvailable);
}

CQB_VemoFont* CQB_VemoMyLibraryView_Fonts::SelectedFont() {
    const int row = font_pane().FontList().GetSelectedIndex();
    const CQB_VemoFontCache::FontList* fonts = FontsOfKind(GetFontListKind());
    return row >= 0 && fonts != nullptr && static_cast<std::size_t>(row) < fonts->size()
               ? (*fonts)[static_cast<std::size_t>(row)].get()
               : nullptr;
}

void CQB_VemoMyLibraryView_Fonts::FillFontList(int kind) {
    CQB_VemoControlMyLibraryListView_Fonts& list = font_pane().FontList();
    list.DeleteAllItems();
    if (const CQB_VemoFontCache::FontList* fonts = FontsOfKind(kind)) {
        list.FillFonts(*fonts, GetHwnd());
    }
}

// The glyph table lets go of the shown entry before the rows' entries are deleted.
void CQB_VemoMyLibraryView_Fonts::Clear() {
    ShowFolder(nullptr);
    ThumbPane().ClearFolder();
    font_pane().ClearFonts();
}

bool CQB_VemoMyLibraryView_Fonts::Reload() {
    Clear();
    FillFontList(GetFontListKind());
    return true;
}

void CQB_VemoMyLibraryView_Fonts::RefreshFontList() {
    const auto* shown = dynamic_cast<const CQB_VemoFileEntryFolderFont*>(GlyphPane().Folder());
    const CQB_VemoFontCache::FontList* fonts = FontsOfKind(GetFontListKind());
    const bool listed =
        shown != nullptr && fonts != nullptr &&
        std::any_of(fonts->begin(), fonts->end(), [&](const std::unique_ptr<CQB_VemoFont>& font) {
            return font.get() == shown->GetFont();
        });
    if (shown != nullptr && !listed) {
        shown_folder_ = nullptr;
        GlyphPane().ForgetFolder();
    }
    Reload();
}

bool CQB_VemoMyLibraryView_Fonts::ShowFolder(CQB_VemoFileEntry* folder) {
    shown_folder_ = folder;
    GlyphPane().ShowFolder(folder);
    return true;
}

bool CQB_VemoMyLibraryView_Fonts::OnMenuCommand(unsigned command) {
    if (command != kLoadFontCommand || Host() == nullptr) {
        return false;
    }
    Host()->LoadFontFiles();
    return true;
}

bool CQB_VemoMyLibraryView_Fonts::SelectFont(CQB_VemoFont* font, int) {
    if (font == nullptr) {
        return false;
    }
    CQB_VemoControlMyLibraryListView_Fonts& list = font_pane().FontList();
    int found = -1;
    if (const CQB_VemoFontCache::FontList* fonts = FontsOfKind(GetFontListKind())) {
        const std::wstring face = font->faceName.c_str();
        for (std::size_t i = 0; i < fonts->size(); ++i) {
            if ((*fonts)[i] != nullptr && face == (*fonts)[i]->faceName.c_str()) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    list.SelectRow(found);
    ShowFolder(list.EntryAt(found));
    return true;
}

void CQB_VemoMyLibraryView_Fonts::AddSelectedFontToUserFonts() {
    if (CQB_VemoFont* font = SelectedFont(); font != nullptr && Host() != nullptr) {
        Host()->AddUserFont(font);
    }
}

void CQB_VemoMyLibraryView_Fonts::RemoveSelectedUserFont() {
    if (CQB_VemoFont* font = SelectedFont(); font != nullptr && Host() != nullptr) {
        Host()->RemoveUserFont(font);
    }
}

bool CQB_VemoMyLibraryView_Fonts::RebuildSystemFonts() {
    if (auto* fonts = dynamic_cast<CQB_VemoMyLibraryManager_Fonts*>(Manager())) {
        fonts->RefillSystemFonts();
    }
    Clear();
    FillFontList(CQB_VemoMyLibraryTreeView_Fonts::kAllFonts);
    return true;
}

bool CQB_VemoMyLibraryView_Fonts::CollectFontIds(std::vector<std::int32_t>& ids) {
    CQB_VemoMyLibraryManager* manager = Manager();
    return manager != nullptr && manager->Index() != nullptr &&
           manager->Index()->SelectIdsByTypes(ids, kFontTypes);
}

void CQB_VemoMyLibraryView_Fonts::OnUserFontsChanged(int, bool) {
    if (GetFontListKind() == CQB_VemoMyLibraryTreeView_Fonts::kFavoriteFonts) {
        RefreshFontList();
    }
}

void CQB_VemoMyLibraryView_Fonts::OnDocumentFontsChanged(int, bool) {
    if (GetFontListKind() == CQB_VemoMyLibraryTreeView_Fonts::kProjectFonts) {
        RefreshFontList();
    }
}

void CQB_VemoMyLibraryView_Fonts::OnFurtherFontsChanged(int, bool) {
    if (GetFontListKind() == CQB_VemoMyLibraryTreeView_Fonts::kFurtherFonts) {
        RefreshFontList();
    }
}
