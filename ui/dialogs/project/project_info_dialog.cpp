// Project Info and its four panes.
#include "ui/dialogs/project/project_info_dialog.h"

#include <utility>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "platform/gdi/gdi.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"
#include "ui/panels/properties/prop_side_bar.h"

using namespace ::win;

namespace {

constexpr unsigned kNotesCaption = 238;
constexpr unsigned kColorsCaption = 347;
constexpr unsigned kFontsCaption = 811;
constexpr unsigned kRhinestonesCaption = 366;
constexpr unsigned kAllPagesText = 383;
constexpr unsigned kColorColumn = 727;
constexpr unsigned kNameColumn = 659;
constexpr int kSwatchSide = 16;
constexpr int kSwatchGrowth = 64;

void set_box(CQB_ControlEditBox& box, const CQB_WString& text) {
    box.SetText(text.c_str());
}

CQB_WString capped(std::wstring text, std::size_t most) {
    if (text.size() > most) {
        text.resize(most);
    }
    return CQB_WString(text.c_str());
}

// A 16 x 16 bitmap filled with the packed 0x00BBGGRR colour.
HBITMAP make_swatch(std::uint32_t packed) {
    const std::uint32_t red = packed & 0xFF, green = (packed >> 8) & 0xFF,
                        blue = (packed >> 16) & 0xFF;
    std::vector<std::uint32_t> pixels(kSwatchSide * kSwatchSide,
                                      0xFF000000u | (red << 16) | (green << 8) | blue);
    return CreateBitmap(kSwatchSide, kSwatchSide, 1, 32, pixels.data());
}

template <class Result>
void merge_into(Result* into, const Result& from) {
    into->Merge(&from);
}

void merge_stones(CQB_VemoStoneCount* into, const CQB_VemoStoneCount& from) {
    MergeCounts(*into, from);
}

tarnix::ui::StatsTable show_colors(const CQB_VemoColorCountMap& counts) {
    return tarnix::ui::color_table(counts);
}
tarnix::ui::StatsTable show_fonts(const CQB_VemoFontUsageList& fonts) {
    return tarnix::ui::font_table(fonts);
}
tarnix::ui::StatsTable show_stones(const CQB_VemoStoneCount& stones) {
    return tarnix::ui::stone_table(stones);
}

}  // namespace

// ---- Notes --------------------------------------------------------------------------------------

bool CQB_VemoProjectInfoPane_Notes::OnInitDialog() {
    return BindControls();
}

bool CQB_VemoProjectInfoPane_Notes::BindControls() {
    const HWND pane = GetHwnd();
    bool bound = title_.AttachToDialogItem(kTitle, pane, kItem);
    bound = author_.AttachToDialogItem(kAuthor, pane, kItem) && bound;
    bound = email_.AttachToDialogItem(kEmail, pane, kItem) && bound;
    bound = website_.AttachToDialogItem(kWebsite, pane, kItem) && bound;
    return notes_.AttachToDialogItem(kNotes, pane, kItem) && bound;
}

void CQB_VemoProjectInfoPane_Notes::LoadValues() {
    CQB_VemoDocument* document = dialog_->Document();
    if (!document) {
        return;
    }
    const CQB_VemoProjectInfo& info = document->project_info;
    set_box(title_, info.title);
    set_box(author_, info.author);
    set_box(email_, info.email);
    set_box(website_, info.website);
    SetWindowTextW(notes_.GetHwnd(), info.notes.c_str());
}

bool CQB_VemoProjectInfoPane_Notes::StoreValues() {
    CQB_VemoDocument* document = dialog_->Document();
    if (!document) {
        return true;
    }
    CQB_VemoProjectInfo& info = document->project_info;
    info.title = capped(title_.GetText(), kMaxFieldChars);
    info.author = capped(author_.GetText(), kMaxFieldChars);
    info.email = capped(email_.GetText(), kMaxFieldChars);
    info.website = capped(website_.GetText(), kMaxFieldChars);
    std::wstring notes;
    notes_.GetText(&notes);
    info.notes = capped(std::move(notes), kMaxNotesChars);
    return true;
}

// ---- Statistics panes ---------------------------------------------------------------------------

CQB_VemoProjectInfoStatsPane::CQB_VemoProjectInfoStatsPane(CQB_VemoProjectInfoDialog* dialog,
                                                           Layout layout)
    : dialog_(dialog), layout_(std::move(layout)) {}

CQB_VemoProjectInfoStatsPane::~CQB_VemoProjectInfoStatsPane() = default;

std::vector<CQB_VemoPage*> CQB_VemoProjectInfoStatsPane::pages() const {
    std::vector<CQB_VemoPage*> list;
    if (CQB_VemoDocument* document = dialog_->Document()) {
        for (const auto& page : document->pages) {
            list.push_back(page.get());
        }
    }
    return list;
}

bool CQB_VemoProjectInfoStatsPane::OnInitDialog() {
    BindControls();
    FillLists();
    return true;
}

bool CQB_VemoProjectInfoStatsPane::BindControls() {
    const HWND pane = GetHwnd();
    bool bound = scope_.AttachToDialogItem(layout_.scope, pane, layout_.item);
    bound = total_.AttachToDialogItem(layout_.total, pane, layout_.item) && bound;
    return table_.AttachToDialogItem(layout_.table, pane, layout_.item) && bound;
}

void CQB_VemoProjectInfoStatsPane::FillLists() {
    if (layout_.swatches) {
        table_.SetImageList(
            ImageList_Create(kSwatchSide, kSwatchSide, ILC_COLOR32, 0, kSwatchGrowth));
    }
    int index = 0;
    for (const Column& column : layout_.columns) {
        CQB_WString title(column.text ? column.text : L"");
        if (column.string_id != 0) {
            title.LoadResource(column.string_id);
        }
        table_.InsertColumn(index++, title.c_str(), column.width);
    }
    scope_.ResetContent();
    scope_.AddStringFromResource(kAllPagesText);
    const std::vector<CQB_VemoPage*> list = pages();
    for (CQB_VemoPage* page : list) {
        scope_.AddString(page->name.c_str());
    }
    ResetResults(list);
}

void CQB_VemoProjectInfoStatsPane::LoadValues() {
    CQB_VemoDocument* document = dialog_->Document();
    const std::vector<CQB_VemoPage*> list = pages();
    CQB_VemoPage* current = CurrentPageOf(document);
    int index = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == current) {
            index = static_cast<int>(i);
        }
    }
    scope_.SetSelection(index + 1);
    FillTable(PageTable(current));
}

void CQB_VemoProjectInfoStatsPane::ShowSelectedScope() {
    const int entry = scope_.GetSelection();
    const std::vector<CQB_VemoPage*> list = pages();
    if (entry == 0) {
        FillTable(AllPagesTable());
    } else if (entry > 0 && static_cast<std::size_t>(entry) <= list.size()) {
        FillTable(PageTable(list[static_cast<std::size_t>(entry) - 1]));
    }
}

void CQB_VemoProjectInfoStatsPane::FillTable(const tarnix::ui::StatsTable& table) {
    table_.DeleteAllItems();
    if (HIMAGELIST images = table_.GetImageList()) {
        ImageList_Remove(images, -1);
        for (std::uint32_t packed : table.swatches) {
            HBITMAP swatch = make_swatch(packed);
            ImageList_Add(images, swatch, HBITMAP());
            DeleteObject(swatch);
        }
    }
    int row_index = 0;
    for (const tarnix::ui::StatsTable::Row& row : table.rows) {
        std::vector<std::wstring> cells = row.cells;
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | (row.image >= 0 ? LVIF_IMAGE : 0u);
        item.item = row_index;
        item.text = cells.empty() ? nullptr : cells[0].data();
        item.image = row.image;
        const int at = table_.InsertItem(item);
        for (std::size_t column = 1; at >= 0 && column < cells.size(); ++column) {
            CQB_ControlListView::Item cell;
            cell.mask = LVIF_TEXT;
            cell.item = at;
            cell.sub_item = static_cast<int>(column);
            cell.text = cells[column].data();
            table_.SetItem(cell);
        }
        ++row_index;
    }
    total_.SetText(std::to_wstring(table.total).c_str());
    UpdateWindow(total_.GetHwnd());
}

bool CQB_VemoProjectInfoStatsPane::OnCommand(int command_id, MSG* msg) {
    if (command_id == layout_.scope && msg && HIWORD(msg->wParam) == CBN_SELCHANGE) {
        ShowSelectedScope();
        return true;
    }
    return false;
}

CQB_VemoProjectInfoPane_Colors::CQB_VemoProjectInfoPane_Colors(CQB_VemoProjectInfoDialog* dialog)
    : CQB_VemoProjectInfoCountPane(
          dialog,
          {kResource, kItem, kScope, kTotal, kTable, true,
           {{kColorColumn, L"Color", 100}, {0, L"Shapes", 100}}},
          tarnix::ui::count_page_colors, merge_into<CQB_VemoColorCountMap>, show_colors) {}

CQB_VemoProjectInfoPane_Fonts::CQB_VemoProjectInfoPane_Fonts(CQB_VemoProjectInfoDialog* dialog)
    : CQB_VemoProjectInfoCountPane(
          dialog,
          {kResource, kItem, kScope, kTotal, kTable, false,
           {{kNameColumn, L"Name", 150}, {0, L"Characters", 150}}},
          tarnix::ui::count_page_fonts, merge_into<CQB_VemoFontUsageList>, show_fonts) {}

CQB_VemoProjectInfoPane_Rhinestones::CQB_VemoProjectInfoPane_Rhinestones(
    CQB_VemoProjectInfoDialog* dialog)
    : CQB_VemoProjectInfoCountPane(
          dialog,
          {kResource, kItem, kScope, kTotal, kTable, true,
           {{kColorColumn, L"Color", 100}, {0, L"Size", 100}, {0, L"Stones", 100}}},
          tarnix::ui::count_page_stones, merge_stones, show_stones) {}

// ---- The dialog ---------------------------------------------------------------------------------

CQB_VemoProjectInfoDialog::CQB_VemoProjectInfoDialog(CQB_VemoDialogHost* main_window,
                                                     CQB_VemoDocument* document)
    : main_window_(main_window),
      document_(document),
      notes_(this),
      colors_(this),
      fonts_(this),
      rhinestones_(this) {}

CQB_VemoProjectInfoDialog::~CQB_VemoProjectInfoDialog() = default;

bool CQB_VemoProjectInfoDialog::OnInitDialog() {
    tooltip_.Create(GetHwnd());
    BindControls();
    FillLists();
    LoadValues();
    return true;
}

bool CQB_VemoProjectInfoDialog::BindControls() {
    return tab_.AttachToDialogItem(kTab, GetHwnd(), kDialogNumber);
}

void CQB_VemoProjectInfoDialog::FillLists() {
    CreatePanes();
}

void CQB_VemoProjectInfoDialog::CreatePanes() {
    struct Pane {
        CQB_Dialog* pane;
        int resource;
        int item;
        unsigned caption;
    };
    const Pane panes[] = {
        {&notes_, CQB_VemoProjectInfoPane_Notes::kResource, CQB_VemoProjectInfoPane_Notes::kItem,
         kNotesCaption},
        {&colors_, CQB_VemoProjectInfoPane_Colors::kResource,
         CQB_VemoProjectInfoPane_Colors::kItem, kColorsCaption},
        {&fonts_, CQB_VemoProjectInfoPane_Fonts::kResource, CQB_VemoProjectInfoPane_Fonts::kItem,
         kFontsCaption},
        {&rhinestones_, CQB_VemoProjectInfoPane_Rhinestones::kResource,
         CQB_VemoProjectInfoPane_Rhinestones::kItem, kRhinestonesCaption},
    };
    for (const Pane& pane : panes) {
        if (pane.pane->CreateModelessChild(nullptr, MAKEINTRESOURCEW(pane.resource), HWND(),
                                           nullptr, this, pane.item, true)) {
            SetWindowLongPtrW(pane.pane->GetHwnd(), GWLP_ID, pane.item);
            tab_.AddPage(pane.pane, pane.caption);
        }
    }
    tab_.SelectTab(kNotesTab);
}

void CQB_VemoProjectInfoDialog::LoadValues() {
    notes_.LoadValues();
    colors_.LoadValues();
    fonts_.LoadValues();
    rhinestones_.LoadValues();
}

bool CQB_VemoProjectInfoDialog::StoreValues() {
    return notes_.StoreValues() && colors_.StoreValues() && fonts_.StoreValues() &&
           rhinestones_.StoreValues();
}

bool CQB_VemoProjectInfoDialog::OnCommand(int command_id, MSG*) {
    if (command_id != IDOK) {
        return false;
    }
    if (StoreValues()) {
        CloseAndRefreshSideBar(IDOK);
    }
    return true;
}

void CQB_VemoProjectInfoDialog::CloseAndRefreshSideBar(int result) {
    if (main_window_) {
        if (CQB_VemoPropSideBarUI* side_bar = main_window_->GetPropSideBar()) {
            side_bar->RefreshInfoMark();
        }
    }
    EndDialog(result);
}

bool CQB_VemoProjectInfoDialog::OnNotify(int, void* header) {
    const auto* h = static_cast<const NMHDR*>(header);
    if (h && h->code == TCN_SELCHANGE && h->hwndFrom == tab_.GetHwnd()) {
        tab_.SelectTab(tab_.GetSelection());
        return true;
    }
    return false;
}

bool CQB_VemoProjectInfoDialog::OnSize(unsigned, unsigned) {
    anchors_.Layout(0, 0);
    return false;
}
