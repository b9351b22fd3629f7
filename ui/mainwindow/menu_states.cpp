// The main menu's tailoring at start-up and its run-time states: the edition's items, the My
// Cutter list, the "Cut with" text, the mat and material check marks, and which items are enabled
// for the current document and selection (with the quick bar's buttons).
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/mat_menus.h"
#include "ui/mainwindow/menu_rules.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;
using tarnix::framework::check_menu_command;
using tarnix::framework::enable_menu_command;

namespace {

namespace rules = tarnix::ui;

constexpr unsigned kEffectsRemoved[] = {
    tarnix::cmd::kEffectsBorderWizard, tarnix::cmd::kEffectsCastShadow,
    tarnix::cmd::kEffectsBridge,       tarnix::cmd::kEffectsArch,
    tarnix::cmd::kEffectsPerspective,  tarnix::cmd::kEffectsRemoved1,
    tarnix::cmd::kEffectsSphericalMap, tarnix::cmd::kEffectsRandomEdge};
constexpr unsigned kCutterRemoved[] = {tarnix::cmd::kCutterPrint2Cut,
                                       tarnix::cmd::kCutterLaserCutPreview,
                                       tarnix::cmd::kCutterLaserCalibrationSetup,
                                       tarnix::cmd::kCutterRemoved1,
                                       tarnix::cmd::kIgnored3,
                                       tarnix::cmd::kCutterOriginCalibrationSetup,
                                       tarnix::cmd::kCutterLoadMat,
                                       tarnix::cmd::kCutterUnloadMat,
                                       tarnix::cmd::kCutterPreviewAll};
constexpr unsigned kFcmBatchItem = tarnix::cmd::kFileFcmBatchConvert;
constexpr unsigned kShareProjectItem = tarnix::cmd::kFileShareAndGetShapesGetShapes;
constexpr unsigned kSendLayerToPageItem = tarnix::cmd::kLayerSendLayerToPage;
constexpr unsigned kLibraryWindowItem = tarnix::cmd::kWindowLibrary;
constexpr unsigned kHelpRemoved[] = {tarnix::cmd::kHelpOnlineVideoTutorials,
                                     tarnix::cmd::kHelpOnlineForums};
// Items a menu enables by another rule than their row's: Object to Path follows the selection's
// texts in the Text menu and any selection in the Path menu.
struct MenuOverride {
    int menu;
    unsigned command;
    rules::EnableRule rule;
};
constexpr MenuOverride kMenuOverrides[] = {
    {kTextMenuObject, tarnix::cmd::kPathObjectToPath,
     rules::SelectionRule(kTextMenuObject, rules::ItemNeed::kAllTexts)},
};

// The File menu's position of the "Send to" cascade in this edition.
constexpr int kSendToPosition = 16;

struct LanguageItem {
    unsigned string_id;
    unsigned command;
};
constexpr LanguageItem kLanguageItems[] = {
    {1120, tarnix::cmd::kHelpLanguageDefault},
    {1121, tarnix::cmd::kHelpLanguageEnglishEn},
    {1122, tarnix::cmd::kHelpLanguageChineseSimplifiedZhHans},
    {1198, tarnix::cmd::kHelpLanguageChineseTraditionalZhHant},
    {1123, tarnix::cmd::kHelpLanguageDutchNl},
    {1124, tarnix::cmd::kHelpLanguageFrenchFr},
    {1125, tarnix::cmd::kHelpLanguageGermanDe},
    {1126, tarnix::cmd::kHelpLanguageItalianIt},
    {1199, tarnix::cmd::kHelpLanguageJapaneseJa},
    {1127, tarnix::cmd::kHelpLanguagePortuguesePt},
    {1276, tarnix::cmd::kHelpLanguageRussianRu},
    {1128, tarnix::cmd::kHelpLanguageSpanishEs},
};

constexpr unsigned kAboutString = 1053;
constexpr unsigned kCutWithPlainString = 394;
constexpr unsigned kCutWithNameString = 813;
constexpr unsigned kCutWithItem = tarnix::cmd::kCutterCutWith;
constexpr unsigned kFirstCutterItem = 6600;
constexpr unsigned kLastCutterItem = 6899;
constexpr unsigned kShowGridItem = tarnix::cmd::kViewShowGrid;
constexpr unsigned kShowRulersItem = tarnix::cmd::kViewShowRulers;
constexpr unsigned kShowMatCirclesItem = tarnix::cmd::kViewShowMatCakeCircles;
constexpr unsigned kShowOutlinesItem = tarnix::cmd::kViewShowOutlinesOnly;

// Edition kind 5's cutter and its two mat sizes.
constexpr std::int32_t kSmallMatMaker = 71;
constexpr unsigned kEightByTenItem = tarnix::cmd::kCutterMatSize10x8;
constexpr unsigned kSevenByTenItem = tarnix::cmd::kCutterMatSize10_5x7_5;
constexpr unsigned kStandardMatItems[] = {
    tarnix::cmd::kCutterMatSize12x6,        tarnix::cmd::kCutterMatSize12x12,
    tarnix::cmd::kCutterMatSize12x24,       tarnix::cmd::kCutterMatSize24x24,
    tarnix::cmd::kCutterMatSize8_5x11,      tarnix::cmd::kCutterMatSizeA3_29_7x42Cm,
    tarnix::cmd::kCutterMatSizeA4_21x29_7Cm};

HMENU handle_of(const CQB_Menu* menu) {
    return menu ? menu->GetHandle() : HMENU();
}

void enable_all(CQB_Menu* menu, bool on) {
    if (menu && menu->GetHandle()) {
        menu->EnableItem(on);
    }
}

void remove(HMENU menu, unsigned command) {
    if (menu) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
}

// The position of the cascade of `menu` that holds `command`; -1 when none does.
int cascade_holding(HMENU menu, unsigned command) {
    for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
        const HMENU sub = GetSubMenu(menu, i);
        for (int j = 0, m = sub ? GetMenuItemCount(sub) : 0; j < m; ++j) {
            if (GetMenuItemID(sub, j) == command) {
                return i;
            }
        }
    }
    return -1;
}

// The text after the tab (the item's keys), kept when the text changes.
std::wstring keys_of(HMENU menu, unsigned command) {
    wchar_t text[256] = {};
    if (!menu || GetMenuStringW(menu, command, text, 256, MF_BYCOMMAND) <= 0) {
        return {};
    }
    const std::wstring current = text;
    const std::size_t tab = current.find(L'\t');
    return tab == std::wstring::npos ? std::wstring() : current.substr(tab);
}

}  // namespace

// ---- tailoring ---------------------------------------------------------------------------------

void CQB_VemoWorkspaceUI::TailorMainMenu() {
    const HMENU file = handle_of(GetMenuObject(kFileMenuObject));
    const HMENU effects = handle_of(GetMenuObject(kEffectsMenuObject));
    const HMENU cutter = handle_of(GetMenuObject(kCutterMenuObject));
    const HMENU view = handle_of(GetMenuObject(kViewMenuObject));
    const HMENU help = handle_of(GetMenuObject(kHelpMenuObject));
    const CQB_AppSettings& settings = GetAppSettings();

    for (unsigned item : kEffectsRemoved) {
        remove(effects, item);
    }
    // The Material Size cascade stays: it is the way in to the material sizes.
    for (unsigned item : kCutterRemoved) {
        remove(cutter, item);
    }
    RefreshMatSizeMenuForCutter();
    // Found by its items, so a second tailoring (a reload) removes nothing else.
    if (const int share = cascade_holding(file, kShareProjectItem); share >= 0) {
        DeleteMenu(file, static_cast<UINT>(share), MF_BYPOSITION);
        GetMenuObject(kShareMenuObject)->SetHandle(HMENU());
        // The cascade stood between two separators: one of them goes with it.
        const auto separator_at = [file](int position) {
            return position >= 0 && position < GetMenuItemCount(file) &&
                   (GetMenuState(file, static_cast<UINT>(position), MF_BYPOSITION) &
                    MF_SEPARATOR) != 0;
        };
        if (separator_at(share - 1) && separator_at(share)) {
            DeleteMenu(file, static_cast<UINT>(share), MF_BYPOSITION);
        }
    }
    if (edition_kind == 1 || edition_kind == 5 || edition_kind == 8 || edition_kind == 9) {
        remove(file, kFcmBatchItem);
    }
    remove(handle_of(GetMenuObject(kLayerMenuObject)), kSendLayerToPageItem);
    check_menu_command(view, kShowGridItem, settings.show_grid);

    EnableObjectMenus(false, nullptr);
    EnablePathMenu(false);
    EnableLayerMenu();
    FillRulerUnitsMenu(nullptr);
    CheckAlignModeItems();
    CheckDistributeModeItems();
    RebuildMatSizeMenu();

    remove(handle_of(GetMenuObject(kWindowMenuObject)), kLibraryWindowItem);
    check_menu_command(view, kShowRulersItem, settings.show_rulers);
    check_menu_command(view, kShowMatCirclesItem, settings.show_mat_cake_circles);
    check_menu_command(view, kShowOutlinesItem, settings.outlines_only);

    if (CQB_Menu* language = GetMenuObject(kLanguageMenuObject); language->GetHandle()) {
        language->Clear();
        for (const LanguageItem& item : kLanguageItems) {
            language->AppendTextItem(item.command, CQB_WString(item.string_id).c_str());
        }
    }

    if (const int count = effects ? GetMenuItemCount(effects) : 0;
        count > 0 && GetSubMenu(effects, count - 1)) {
        DeleteMenu(effects, static_cast<UINT>(count - 1), MF_BYPOSITION);
    }

    if (help && GetMenuItemCount(help) > 0) {
        std::wstring about = CQB_WString(kAboutString).c_str();
        // The about box's title names it; the item opens a window, so it ends in dots.
        if (about.size() < 3 || about.compare(about.size() - 3, 3, L"...") != 0) {
            about += L"...";
        }
        GetMenuObject(kHelpMenuObject)->SetItemText(about.c_str(), 0, true);
    }
    for (unsigned item : kHelpRemoved) {
        remove(help, item);
    }

    // This edition's "Send to" cascade; an ordinary item there is not it.
    if (file && GetSubMenu(file, kSendToPosition)) {
        DeleteMenu(file, kSendToPosition, MF_BYPOSITION);
    }
}

void CQB_VemoWorkspaceUI::RefreshMatSizeMenuForCutter() {
    const HMENU mats = handle_of(GetMenuObject(kMatSizeMenuObject));
    if (edition_kind != 5 || !mats) {
        return;
    }
    const CQB_VemoCutter* cutter = GetUserCurrentCutter();
    // Removed with or without a cutter, so the items inserted below never appear twice.
    remove(mats, kEightByTenItem);
    remove(mats, kSevenByTenItem);
    const bool small_maker = cutter && cutter->GetMakerId() == kSmallMatMaker;
    const std::int32_t model = small_maker ? cutter->GetCurrentModelIndex() : -1;
    if (model == 0 || model == 1) {
        GetMenuObject(kMatSizeMenuObject)
            ->InsertItem(0, model == 0 ? kEightByTenItem : kSevenByTenItem,
                         model == 0 ? L"8\"x10\"" : L"7.5\"x10.5\"");
    } else {
        GetMenuObject(kMatSizeMenuObject)->InsertItem(0, kEightByTenItem, L"8\"x10\"");
        GetMenuObject(kMatSizeMenuObject)->InsertItem(0, kSevenByTenItem, L"7.5\"x10.5\"");
    }
    for (unsigned item : kStandardMatItems) {
        remove(mats, item);
    }
}

// ---- run-time items ----------------------------------------------------------------------------

void CQB_VemoWorkspaceUI::RebuildCutterMenu() {
    CQB_Menu* menu = GetMenuObject(kMyCutterMenuObject);
    const HMENU handle = handle_of(menu);
    if (!handle) {
        return;
    }
    // The cutter items are the last ones; the fixed items keep their own ids.
    for (int i = GetMenuItemCount(handle) - 1; i >= 0; --i) {
        const UINT id = GetMenuItemID(handle, i);
        if (id < kFirstCutterItem || id > kLastCutterItem) {
            break;
        }
        DeleteMenu(handle, static_cast<UINT>(i), MF_BYPOSITION);
    }
    const CQB_VemoCutterRegistry* user = FindCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    if (!user || user->GetCutters().empty()) {
        return;
    }
    menu->ClearChecks();
    const std::vector<CQB_VemoCutter*>& cutters = user->GetCutters();
    const std::size_t count = std::min<std::size_t>(cutters.size(),
                                                    kLastCutterItem - kFirstCutterItem + 1);
    for (std::size_t i = 0; i < count; ++i) {
        CQB_WString name;
        cutters[i]->GetName(name);
        const unsigned id = kFirstCutterItem + static_cast<unsigned>(i);
        menu->AppendTextItem(id, name.c_str());
        check_menu_command(handle, id, cutters[i] == user->GetCurrentCutter());
    }
}

void CQB_VemoWorkspaceUI::RefreshCutWithItem() {
    CQB_VemoCutter* cutter = OnCurrentCutterChanged();
    const HMENU menu = handle_of(GetMenuObject(kCutterMenuObject));
    std::wstring text;
    if (cutter) {
        CQB_WString name;
        cutter->GetName(name);
        text = std::wstring(CQB_WString(kCutWithNameString).c_str()) + name.c_str();
        RefreshMatSizeMenuForCutter();
    } else {
        text = CQB_WString(kCutWithPlainString).c_str();
        if (CQB_VemoDocument* document = GetCurrentDocument()) {
            document->cutter_value = 0;
        }
    }
    if (menu) {
        text += keys_of(menu, kCutWithItem);
        GetMenuObject(kCutterMenuObject)->SetItemText(text.c_str(), kCutWithItem, false);
    }
    if (CQB_VemoPropertiesUI4* panel = GetPropertiesPanel()) {
        panel->NotifyCutterChanged();
    }
    RedrawCanvas(1);
    RefreshProperties();
}

void CQB_VemoWorkspaceUI::CheckMatSizeItems(CQB_Menu* menu) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    CQB_Menu* target = menu ? menu : GetMenuObject(kMatSizeMenuObject);
    if (!document || !handle_of(target)) {
        return;
    }
    target->ClearChecks();
    target->SetItemState(rules::MatSizeCheckItem(std::min(document->mat_width, document->mat_height),
                                                 std::max(document->mat_width, document->mat_height),
                                                 nullptr, CQB_WString()),
                         false, true);
}

void CQB_VemoWorkspaceUI::CheckMaterialSizeItems(CQB_Menu* menu) {
    const CQB_VemoDocument* document = GetCurrentDocument();
    CQB_Menu* target = menu ? menu : GetMenuObject(kMaterialSizeMenuObject);
    if (!document || !handle_of(target)) {
        return;
    }
    target->ClearChecks();
    target->SetItemState(
        rules::MaterialSizeCheckItem(document->material_width, document->material_height), false,
        true);
}

// ---- enabling ----------------------------------------------------------------------------------

bool CQB_VemoWorkspaceUI::has_current_page() {
    return CurrentPageOf(GetCurrentDocument()) != nullptr;
}

void CQB_VemoWorkspaceUI::EnableFileMenu(bool enable_items) {
    const bool on = enable_items && has_current_page();
    const HMENU file = handle_of(GetMenuObject(kFileMenuObject));
    for (unsigned item : rules::FileItemsNeedingDocument()) {
        enable_menu_command(file, item, on);
    }
    // Offered only for the cutter whose owners photograph the sheet, as the style panel does.
    enable_menu_command(file, tarnix::cmd::kFileDavIScan, on && OffersIScan(GetActiveCutter()));
    EnableQuickBarCommand(rules::kSaveCommand, on);
}

void CQB_VemoWorkspaceUI::EnableEditMenu(bool enable_items) {
    const bool on = enable_items && has_current_page();
    EnableUndoItem(on);
    EnableRedoItem(on);
    EnableCutItem(on);
    EnableCopyItem(on);
    EnablePasteItems(on);
    const HMENU edit = handle_of(GetMenuObject(kEditMenuObject));
    enable_menu_command(edit, rules::kSelectAllCommand, on);
    enable_menu_command(edit, rules::kDeselectAllCommand, on);
    enable_menu_command(edit, rules::kSelectSameFillCommand, on);
    enable_menu_command(edit, rules::kSelectSameStrokeCommand, on);
}

void CQB_VemoWorkspaceUI::enable_edit_command(unsigned command, bool on) {
    enable_menu_command(handle_of(GetMenuObject(kEditMenuObject)), command, on);
    EnableQuickBarCommand(command, on);
}

void CQB_VemoWorkspaceUI::EnableUndoItem(bool enable_item) {
    enable_edit_command(rules::kUndoCommand, enable_item);
}

void CQB_VemoWorkspaceUI::EnableRedoItem(bool enable_item) {
    enable_edit_command(rules::kRedoCommand, enable_item);
}

void CQB_VemoWorkspaceUI::EnableCutItem(bool enable_item) {
    enable_edit_command(rules::kCutCommand, enable_item);
}

void CQB_VemoWorkspaceUI::EnableCopyItem(bool enable_item) {
    enable_edit_command(rules::kCopyCommand, enable_item);
}

void CQB_VemoWorkspaceUI::EnablePasteItems(bool enable_items) {
    const bool on = enable_items && has_current_page();
    for (unsigned item : rules::kPasteCommands) {
        enable_menu_command(handle_of(GetMenuObject(kEditMenuObject)), item, on);
    }
    EnableQuickBarCommand(rules::kPasteCommands[0], on);
}

void CQB_VemoWorkspaceUI::EnablePageMenu(bool enable_items) {
    enable_all(GetMenuObject(kPageMenuObject), enable_items && has_current_page());
}

void CQB_VemoWorkspaceUI::EnableTextMenu(bool enable_items) {
    enable_all(GetMenuObject(kTextMenuObject), enable_items && has_current_page());
}

void CQB_VemoWorkspaceUI::EnableViewMenu(bool enable_items) {
    enable_all(GetMenuObject(kViewMenuObject), enable_items && has_current_page());
}

void CQB_VemoWorkspaceUI::EnableCutterMenu(bool enable_items) {
    enable_all(GetMenuObject(kCutterMenuObject), enable_items && has_current_page());
}

void CQB_VemoWorkspaceUI::EnableWindowMenu(bool enable_items) {
    enable_all(GetMenuObject(kWindowMenuObject), enable_items && has_current_page());
}

bool CQB_VemoWorkspaceUI::item_enabled(int menu, const tarnix::ui::Command& row) const {
    for (const MenuOverride& item : kMenuOverrides) {
        if (item.menu == menu && item.command == row.id) {
            return rules::RuleAllows(item.rule, command_context_);
        }
    }
    return !row.enabled || row.enabled();
}

void CQB_VemoWorkspaceUI::apply_command_rules(int menu, HMENU handle) {
    if (!handle) {
        return;
    }
    for (const tarnix::ui::Command& row : commands_.rows()) {
        if (row.menu == menu) {
            enable_menu_command(handle, row.id, item_enabled(menu, row));
        }
    }
    for (const MenuOverride& item : kMenuOverrides) {
        if (const tarnix::ui::Command* row = commands_.find(item.command);
            item.menu == menu && row && row->menu != menu) {
            enable_menu_command(handle, item.command, item_enabled(menu, *row));
        }
    }
}

void CQB_VemoWorkspaceUI::EnableObjectMenus(bool enable_items, CQB_VemoSelectionList* selection) {
    const bool on = enable_items && has_current_page();
    command_context_.selection_on = on;
    command_context_.selection = on ? rules::ReadSelectionFacts(selection) : rules::SelectionFacts{};
    const rules::SelectionFacts& facts = command_context_.selection;
    for (const int menu : {int(kObjectMenuObject), int(kEffectsMenuObject), int(kTextMenuObject)}) {
        apply_command_rules(menu, handle_of(GetMenuObject(menu)));
    }
    enable_all(GetMenuObject(kTransformMenuObject), on && rules::Allows(rules::kTransformNeed, facts));
    enable_all(GetMenuObject(kArrangeMenuObject), on && rules::Allows(rules::kTransformNeed, facts));
    enable_all(GetMenuObject(kAlignmentMenuObject), on && rules::Allows(rules::kAlignmentNeed, facts));
    enable_all(GetMenuObject(kDistributeMenuObject),
               on && rules::Allows(rules::kDistributeNeed, facts));
    EnableCutItem(on && facts.objects >= 1);
    EnableCopyItem(on && facts.objects >= 1);
}

// The facts the Path and Layer rows read: the current page, its selection and the page count.
void CQB_VemoWorkspaceUI::read_current_selection() {
    const CQB_VemoDocument* document = GetCurrentDocument();
    const CQB_VemoSelectionList* selection = CurrentSelectionOf(document);
    command_context_.page = selection != nullptr;
    command_context_.current = rules::ReadSelectionFacts(selection);
    command_context_.pages = document ? static_cast<int>(document->pages.size()) : 0;
}

void CQB_VemoWorkspaceUI::EnablePathMenuItems(CQB_Menu* menu) {
    if (!handle_of(menu)) {
        return;
    }
    if (!has_current_page()) {
        menu->EnableItem(false);
        return;
    }
    read_current_selection();
    apply_command_rules(kPathMenuObject, menu->GetHandle());
}

void CQB_VemoWorkspaceUI::EnablePathMenu(bool) {
    EnablePathMenuItems(GetMenuObject(kPathMenuObject));
}

void CQB_VemoWorkspaceUI::EnableLayerMenu() {
    read_current_selection();
    apply_command_rules(kLayerMenuObject, handle_of(GetMenuObject(kLayerMenuObject)));
}

void CQB_VemoWorkspaceUI::EnableQuickBarCommand(unsigned, bool) {}

void CQB_VemoWorkspaceUI::refresh_command_states() {
    // On whenever there is a page: the rows' own counts grey what needs a selection, while Show
    // All (hidden objects cannot be selected) and the generators need none.
    EnableObjectMenus(true, CurrentSelectionOf(GetCurrentDocument()));
    EnablePathMenu(true);
    EnableLayerMenu();
}

void CQB_VemoWorkspaceUI::RefreshMenuStates() {
    EnableFileMenu(true);
    EnableEditMenu(true);
    EnablePageMenu(true);
    EnableTextMenu(true);
    EnableViewMenu(true);
    EnableCutterMenu(true);
    EnableWindowMenu(true);
    refresh_command_states();
    RefreshUndoRedoItems();
    CheckMatSizeItems(nullptr);
    CheckMaterialSizeItems(nullptr);
}
