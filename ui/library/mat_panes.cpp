// The mat-template browser's tree pane and thumbnail pane.
#include "ui/library/mat_panes.h"

#include <algorithm>
#include <memory>

#include "formats/publish/publish_package.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_browser_model.h"
#include "ui/library/mat_view.h"

using namespace ::win;

namespace {

constexpr unsigned kMatSelectFolderText = 359;
constexpr unsigned kMatCannotDeleteFolder = 323;
constexpr unsigned kMatCannotRenameFolder = 322;
constexpr unsigned kMatDeleteFolderQuestion = 886;
constexpr unsigned kMatDeleteFolderCaption = 887;
constexpr unsigned kMatFolderNotEmptyQuestion = 9890;
constexpr unsigned kMatFilesNotAdded = 9891;
constexpr unsigned kMatImportTitle = 215;
constexpr unsigned kMatAddFolderIcon = 361;
constexpr unsigned kMatDeleteFolderIcon = 362;
constexpr unsigned kMatImportIcon = 363;
constexpr unsigned kMatRefreshIcon = 364;
constexpr unsigned kMatSearchIcon = 448;
constexpr unsigned kMatListIcon = 449;
constexpr unsigned kMatGridIcon = 450;
// What the package's builder is asked for: the library files only.
constexpr std::uint32_t kMatBuildOptions = 48;

std::wstring mat_item_text(const CQB_VemoFileEntry& entry) {
    std::wstring name = entry.name.c_str();
    if (name.size() > CQB_VemoMyCanvasTreeView::kMaxItemText) {
        name.resize(CQB_VemoMyCanvasTreeView::kMaxItemText);
    }
    return name;
}

}  // namespace

// ---- Tree pane --------------------------------------------------------------------------------

CQB_VemoMyCanvasTreeView::CQB_VemoMyCanvasTreeView(CQB_VemoMyCanvasViewUI& view)
    : view_(view), tree_(*this) {}

CQB_VemoMyCanvasTreeView::~CQB_VemoMyCanvasTreeView() {
    anchors_.Clear();
}

CQB_ControlButton& CQB_VemoMyCanvasTreeView::Button(int item) {
    switch (item) {
        case kAddFolderItem:
            return add_folder_;
        case kDeleteFolderItem:
            return delete_folder_;
        case kImportItem:
            return import_;
        default:
            return refresh_;
    }
}

bool CQB_VemoMyCanvasTreeView::OnInitDialog() {
    ::win::GetClientRect(GetHwnd(), &initial_client_);
    const struct {
        CQB_ControlButton* button;
        int item;
        unsigned icon;
    } kButtons[] = {{&add_folder_, kAddFolderItem, kMatAddFolderIcon},
                    {&delete_folder_, kDeleteFolderItem, kMatDeleteFolderIcon},
                    {&import_, kImportItem, kMatImportIcon},
                    {&refresh_, kRefreshItem, kMatRefreshIcon}};
    for (const auto& b : kButtons) {
        AttachControl(*b.button, b.item);
        b.button->SetIcon(b.icon);
    }
    for (CQB_ControlButton* button : {&add_folder_, &delete_folder_, &import_}) {
        button->Enable(false);
    }
    AttachControl(tree_, kTreeItem);
    tree_.FolderEvent().Subscribe([this](CQB_VemoFileEntry* entry) { OnFolderSelected(entry); });
    anchors_.Add(&tree_, false, false, true, true);
    return true;
}

bool CQB_VemoMyCanvasTreeView::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    return false;
}

bool CQB_VemoMyCanvasTreeView::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kAddFolderItem:
            AddFolder(nullptr);
            return true;
        case kDeleteFolderItem:
            DeleteFolder(nullptr);
            return true;
        case kImportItem:
            ImportFiles(nullptr);
            return true;
        case kRefreshItem:
            Refresh();
            return true;
        case CQB_VemoControlMyLibraryTree::kAddFolderCommand:
        case CQB_VemoControlMyLibraryTree::kRenameFolderCommand:
        case CQB_VemoControlMyLibraryTree::kDeleteFolderCommand:
        case CQB_VemoControlMyLibraryTree::kAddFileCommand:
            return tree_.OnMenuCommand(static_cast<unsigned>(command_id));
        default:
            return false;
    }
}

bool CQB_VemoMyCanvasTreeView::OnNotify(int control_id, void* header) {
    return tree_.HandleNotify(control_id, header);
}

CQB_VemoMyCanvasTreeView::ButtonStates CQB_VemoMyCanvasTreeView::ButtonsFor(
    const CQB_VemoFileEntry* entry) {
    if (entry == nullptr || entry->entry_type != kEntryFolder) {
        return {false, false, false};
    }
    switch (entry->folder_kind) {
        case kFolderPlain:
        case 3:
        case kFolderShortcut:
            return {true, true, true};
        case kFolderMyLibrary:
        case kFolderMyPatterns:
        case kFolderMyCanvas:
            return {true, false, true};
        case kFolderKeepsFive:
            return {false, true, false};
        default:
            return {false, false, false};
    }
}

void CQB_VemoMyCanvasTreeView::OnFolderSelected(CQB_VemoFileEntry* entry) {
    if (clearing_) {
        return;
    }
    ++selections_;
    selected_ = entry;
    view_.ShowFolder(entry);
    const ButtonStates on = ButtonsFor(entry);
    add_folder_.Enable(on[0]);
    delete_folder_.Enable(on[1]);
    import_.Enable(on[2]);
}

CQB_VemoFileEntry* CQB_VemoMyCanvasTreeView::command_folder(CQB_VemoFileEntry* folder) {
    if (folder == nullptr) {
        folder = tree_.GetItemEntry(tree_.GetSelection());
    }
    if (folder == nullptr) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kMatSelectFolderText);
    }
    return folder;
}

bool CQB_VemoMyCanvasTreeView::AddFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* parent = command_folder(folder);
    if (parent == nullptr || !ButtonsFor(parent)[0]) {
        return false;
    }
    CQB_VemoMyLibraryAddFolderDialog dialog(parent);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoMyLibraryAddFolderDialog::kResource),
                       GetHwnd(), kAddFolderNumber) != IDOK) {
        return false;
    }
    CQB_VemoFileEntry* added = nullptr;
    if (dialog.isShortcut) {
        auto shortcut = std::make_unique<CQB_VemoFileEntryFolderShortcut>();
        shortcut->SetFromPath(dialog.resultPath, 0);
        if (!parent->AddChild(shortcut.get(), kChildSorted)) {
            return false;
        }
        added = shortcut.release();
        if (CQB_VemoMyLibraryManager* manager = view_.Manager()) {
            manager->LoadFilesFromFolder(added->path, added);
        }
    } else {
        auto plain = std::make_unique<CQB_VemoFileEntryFolder>();
        plain->SetFromPath(dialog.resultPath, 0);
        if (!parent->AddChild(plain.get(), kChildSorted)) {
            return false;
        }
        added = plain.release();
    }
    if (const CQB_ControlTree::Item item = tree_.FindItemByEntry(parent, TVI_ROOT)) {
        tree_.InsertFolderItem(added, item);
        tree_.SortAll(TVI_ROOT);
    }
    return true;
}

// The library tree pane's form: a folder that holds something is asked about a second time,
// since the trash takes the whole tree.
bool CQB_VemoMyCanvasTreeView::DeleteFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* entry = command_folder(folder);
    if (entry == nullptr || !ButtonsFor(entry)[1]) {
        return false;
    }
    auto* shortcut = entry->folder_kind == kFolderShortcut
                         ? dynamic_cast<CQB_VemoFileEntryFolderShortcut*>(entry)
                         : nullptr;
    // A shortcut's path is its target's: only the link goes.
    const CQB_FilePath& disk = shortcut != nullptr ? shortcut->shortcut_path : entry->path;
    if (disk.IsEmpty() || !(disk.Exists() || disk.IsShortcut())) {
        return false;
    }
    const unsigned question = MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND;
    if (AskRes(GetHwnd(), question, IDNO, kMatDeleteFolderCaption, kMatDeleteFolderQuestion,
               mat_item_text(*entry).c_str()) != IDYES) {
        return false;
    }
    if (shortcut == nullptr) {
        const int held = tarnix::ui::library::count_folder_contents(disk);
        if (held > 0 && AskRes(GetHwnd(), question, IDNO, kMatDeleteFolderCaption,
                               kMatFolderNotEmptyQuestion, held) != IDYES) {
            return false;
        }
    }
    if (!disk.DeleteToRecycleBin()) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kMatCannotDeleteFolder);
        return false;
    }
    const CQB_ControlTree::Item item = tree_.FindItemByEntry(entry, TVI_ROOT);
    view_.ShowFolder(nullptr);
    view_.ReleaseFolder(entry);
    if (selected_ == entry) {
        selected_ = nullptr;
    }
    tree_.ForgetMenuEntry(entry);
    clearing_ = true;
    if (item) {
        tree_.DeleteItem(item);
    }
    clearing_ = false;
    entry->DetachFromParent();
    delete entry;
    return true;
}

bool CQB_VemoMyCanvasTreeView::RenameFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* entry = command_folder(folder);
    if (entry == nullptr || !tree_.MenuStatesFor(entry)[1]) {
        return false;
    }
    // A shortcut shows its target's name and path: renaming would move the folder it points to
    // and leave the link pointing at nothing.
    if (entry->folder_kind == kFolderShortcut) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kMatCannotRenameFolder);
        return false;
    }
    CQB_VemoSvgAddFolderDialog dialog(entry, CQB_VemoSvgAddFolderDialog::kRenameMode);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgAddFolderDialog::kResource), GetHwnd(),
                       kRenameNumber) != IDOK) {
        return false;
    }
    SetItemText(tree_.FindItemByEntry(entry, TVI_ROOT), mat_item_text(*entry).c_str());
    return true;
}

bool CQB_VemoMyCanvasTreeView::ImportFiles(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* target = command_folder(folder);
    if (target == nullptr || !ButtonsFor(target)[2]) {
        return false;
    }
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->title = CQB_WString(kMatImportTitle);
    static const wchar_t* const kMatSvgPatterns[] = {L"*.svg", L"*.svgz"};
    options->filters.AddType(L"All Readable Files", std::size(kMatSvgPatterns), kMatSvgPatterns);
    options->filters.AddType(L"All Scalable Vector Graphic (*.svg, *.svgz)",
                             std::size(kMatSvgPatterns), kMatSvgPatterns);
    return import_through_dialog(std::move(options), target);
}

bool CQB_VemoMyCanvasTreeView::import_through_dialog(
    std::unique_ptr<CQB_FileDialogOptions> options, CQB_VemoFileEntry* target) {
    view_.Host().ResetTools();
    options->flags = kFileDialogTitle | kFileDialogFilters | kFileDialogMultiple;
    options->caller_data = target;
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> chooser(
        new CQB_FileOpenDialog());
    std::vector<CQB_FilePath> chosen;
    chooser->Run(std::move(options), view_.Host().MainWindow(), [&chosen](CQB_FileDialog* run) {
        const CQB_FileDialogResult* result = run->Result();
        if (result == nullptr || !result->success) {
            return;
        }
        chosen.push_back(result->first_path);
        chosen.insert(chosen.end(), result->further_paths.begin(), result->further_paths.end());
    });
    return !chosen.empty() && ImportChosenFiles(chosen, target);
}

bool CQB_VemoMyCanvasTreeView::ImportChosenFiles(const std::vector<CQB_FilePath>& files,
                                                 CQB_VemoFileEntry* folder) {
    if (folder == nullptr || files.empty()) {
        return false;
    }
    CQB_VemoPublishPackage package(view_.Host().MediaImporters());
    for (const CQB_FilePath& file : files) {
        CQB_VemoPublishItem* item = package.AddItemFromFile(file);
        if (item == nullptr) {
            continue;
        }
        item->sub_kind =
            item->kind == CQB_VemoPublishItem::kKindImage  ? CQB_VemoPublishItem::kSubPattern
            : item->kind == CQB_VemoPublishItem::kKindFont ? CQB_VemoPublishItem::kSubFont
                                                           : CQB_VemoPublishItem::kSubMat;
        if (CQB_VemoPublishVariantGroup* pieces = item->AddVariantGroup(CQB_WString(L"Pieces"))) {
            pieces->AddVariant(file);
        }
        item->keyword1.Assign(CQB_WString(L"Miscellaneous"));
    }
    package.SetPriceForAll(0);
    // The builder refuses an item without a category: signed out, nothing would be made.
    const std::wstring user = view_.Host().AccountUserName();
    package.SetCategoryForAll(CQB_WString(user.empty() ? kFallbackCategory : user.c_str()));
    // The package's own private folder: nothing of another run is copied.
    package.Build(package.WorkingFolder(), kMatBuildOptions, nullptr);
    int refused = 0;
    int added = 0;
    for (std::size_t i = 0; i < package.OutputPaths().size(); ++i) {
        if (view_.CopyFileToFolder(package.OutputPaths()[i], folder)) {
            ++added;
        } else {
            ++refused;
        }
    }
    Refresh();
    if (refused > 0) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kMatFilesNotAdded, refused);
    }
    return added > 0;
}

bool CQB_VemoMyCanvasTreeView::Refresh() {
    CQB_FilePath remembered;
    if (selected_ != nullptr) {
        remembered = selected_->path;
    }
    selected_ = nullptr;
    view_.Reload();
    CQB_VemoFileEntry* found = nullptr;
    const CQB_ControlTree::Item item = remembered.IsEmpty()
                                           ? CQB_ControlTree::Item()
                                           : tree_.FindItemByPath(remembered, TVI_ROOT, &found);
    if (!item) {
        OnFolderSelected(nullptr);
        return true;
    }
    const int before = selections_;
    SendMessageW(tree_.GetHwnd(), TVM_SELECTITEM, TVGN_CARET, 0);
    SendMessageW(tree_.GetHwnd(), TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(item.value));
    // The selection event shows it; a tree that sent none is told here.
    if (selections_ == before || selected_ != found) {
        OnFolderSelected(found);
    }
    return true;
}

CQB_ControlTree::Item CQB_VemoMyCanvasTreeView::AddRootItem(CQB_VemoFileEntry* folder,
                                                            CQB_ControlTree::Item parent,
                                                            CQB_ControlTree::Item after) {
    if (folder == nullptr) {
        return CQB_ControlTree::Item();
    }
    roots_.push_back(folder);
    return tree_.InsertFolderItem(folder, parent, after);
}

bool CQB_VemoMyCanvasTreeView::RemoveRootItem(CQB_VemoFileEntry* folder,
                                              CQB_ControlTree::Item item, bool delete_folder) {
    if (folder == nullptr) {
        return true;
    }
    const auto listed = std::find(roots_.begin(), roots_.end(), folder);
    if (listed == roots_.end()) {
        return false;
    }
    roots_.erase(listed);
    tree_.ForgetMenuEntry(folder);
    if (selected_ == folder) {
        selected_ = nullptr;
    }
    if (item) {
        clearing_ = true;
        tree_.DeleteItem(item);
        clearing_ = false;
    }
    if (!delete_folder) {
        return true;
    }
    if (folder->parent != nullptr) {
        folder->DetachFromParent();
    }
    delete folder;
    return true;
}

void CQB_VemoMyCanvasTreeView::ClearTree() {
    // Items going move the selection: nothing is shown while they go.
    clearing_ = true;
    selected_ = nullptr;
    tree_.RemoveAllItems();
    roots_.clear();
    clearing_ = false;
}

bool CQB_VemoMyCanvasTreeView::SetItemText(CQB_ControlTree::Item item, const wchar_t* text) {
    return item && tree_.SetItemText(item, text);
}

// ---- Thumbnail pane ---------------------------------------------------------------------------

CQB_VemoMyCanvasThumbView::CQB_VemoMyCanvasThumbView(CQB_VemoMyCanvasViewUI& view)
    : view_(view), list_(view), grid_(view) {}

CQB_VemoMyCanvasThumbView::~CQB_VemoMyCanvasThumbView() {
    anchors_.Clear();
}

bool CQB_VemoMyCanvasThumbView::OnInitDialog() {
    return init_pane(true);
}

bool CQB_VemoMyCanvasThumbView::init_pane(bool entry_menus) {
    if (entry_menus) {
        view_.EntryMenu().LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(kEntryMenu));
        view_.FavoritesMenu().LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(kFavoritesMenu));
    }
    AttachControl(scroll_, kScrollItem);
    scroll_.SetLineStep(1);
    scroll_.SetPageDivisor(10);
    scroll_.PositionEvent().Subscribe([this](long) { Redraw(0); });
    ::win::GetClientRect(GetHwnd(), &initial_client_);
    AttachControl(list_radio_, kListModeItem);
    AttachControl(grid_radio_, kGridModeItem);
    list_radio_.SetIcon(kMatListIcon);
    grid_radio_.SetIcon(kMatGridIcon);
    AttachControl(status_, kStatusItem);
    status_.SetText(L"");
    AttachControl(search_box_, kSearchBoxItem);
    search_box_.SetText(L"");
    search_box_.SetInputFilter(CQB_ControlEditBox::kFilterNone);
    AttachControl(search_button_, kSearchButtonItem);
    search_button_.SetIcon(kMatSearchIcon);
    AttachControl(list_, kListItem);
    AttachControl(grid_, kGridItem);
    AttachControl(zoom_, kZoomItem);
    zoom_.SetRange(kZoomLow, kZoomHigh);
    zoom_.SetPos(kZoomStart);
    zoom_.PositionEvent().Subscribe([this](int position) { SetZoomPosition(position); });
    grid_.SetZoom(kZoomStart / 10.0);
    const struct {
        CQB_Control* control;
        bool move_h, move_v, grow_h, grow_v;
    } kMatAnchors[] = {
        {&zoom_, false, true, true, false},        {&search_button_, true, false, false, false},
        {&search_box_, false, false, true, false}, {&list_, false, false, true, true},
        {&status_, false, false, false, false},    {&grid_, false, false, true, true},
        {&scroll_, true, false, false, true},
    };
    for (const auto& anchor : kMatAnchors) {
        // A pane without the search or the list has nothing of them to lay out.
        if (anchor.control->GetHwnd()) {
            anchors_.Add(anchor.control, anchor.move_h, anchor.move_v, anchor.grow_h,
                         anchor.grow_v);
        }
    }
    SetViewMode(mode_, false);
    return true;
}

bool CQB_VemoMyCanvasThumbView::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kSearchButtonItem:
            RunSearch();
            return true;
        case kListModeItem:
            SetViewMode(kListMode, true);
            return true;
        case kGridModeItem:
            SetViewMode(kGridMode, true);
            return true;
        case kListItem:
            ActivateEntry(list_.GetEntry(list_.GetSelectedIndex()));
            return true;
        default:
            // The entry menus' commands, on the entry they were opened for.
            return grid_.OnCommand(static_cast<unsigned>(command_id)) ||
                   list_.OnCommand(static_cast<unsigned>(command_id));
    }
}

bool CQB_VemoMyCanvasThumbView::OnControlNotify(std::uintptr_t, HWND control) {
    if (control && control == search_box_.GetHwnd()) {
        RunSearch();
        return true;
    }
    return false;
}

bool CQB_VemoMyCanvasThumbView::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    if (grid_.GetHwnd()) {
        grid_.Layout(false, false);
    }
    return false;
}

// A right click on a row does nothing here.
bool CQB_VemoMyCanvasThumbView::OnNotify(int control_id, void* header) {
    if (control_id == kZoomItem) {
        SetZoomPosition(zoom_.GetPos());
        return true;
    }
    if (control_id == kListItem && header != nullptr &&
        static_cast<const NMHDR*>(header)->code == NM_CLICK) {
        const auto* click = static_cast<const NMITEMACTIVATE*>(header);
        ActivateEntry(list_.GetEntry(click->iItem >= 0 ? click->iItem : list_.GetSelectedIndex()));
        return true;
    }
    return false;
}

void CQB_VemoMyCanvasThumbView::ShowEntryName(const CQB_VemoFileEntry* entry) {
    status_.SetText(entry != nullptr ? entry->name.c_str() : L"");
}

int CQB_VemoMyCanvasThumbView::GetScrollPos() const {
    return scroll_.GetHwnd() ? scroll_.GetPos() : 0;
}

void CQB_VemoMyCanvasThumbView::ResetScrollBar(int upper) {
    if (!scroll_.GetHwnd()) {
        return;
    }
    scroll_.SetRange(std::max(0, upper));
    scroll_.SetPos(0, true);
}

void CQB_VemoMyCanvasThumbView::Redraw(unsigned) {
    if (grid_.GetHwnd()) {
        grid_.Layout(false, false);
        grid_.Paint();
    }
}

bool CQB_VemoMyCanvasThumbView::RevealCell(int index, POINT* centre) {
    const CQB_VemoFileEntry* folder = grid_.Folder();
    if (mode_ != kGridMode || !grid_.GetHwnd() || folder == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= folder->files.size()) {
        return false;
    }
    int cell[4];
    grid_.Geometry().CellRect(index, cell);
    RECT view{};
    GetClientRect(grid_.GetHwnd(), &view);
    if (cell[1] < GetScrollPos() || cell[3] > GetScrollPos() + view.bottom) {
        scroll_.SetPos(cell[1], true);
        Redraw(0);
    }
    centre->x = (cell[0] + cell[2]) / 2;
    centre->y = (cell[1] + cell[3]) / 2 - GetScrollPos();
    return true;
}

void CQB_VemoMyCanvasThumbView::ShowFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    // The form not shown holds nothing: the view may delete entries it does not see.
    grid_.SetFolder(mode_ == kGridMode ? folder : nullptr);
    list_.SetFolder(mode_ == kListMode ? folder : nullptr);
}

bool CQB_VemoMyCanvasThumbView::PlaceGroup(CQB_VemoObject* group) {
    return group != nullptr && view_.Host().PlaceObject(group, kPlaceFlags);
}

bool CQB_VemoMyCanvasThumbView::ActivateEntry(CQB_VemoFileEntry* entry) {
    ShowEntryName(entry);
    view_.Window().ChooseTemplate(entry);
    return entry != nullptr;
}

bool CQB_VemoMyCanvasThumbView::RunSearch() {
    std::wstring text = search_box_.GetText();
    if (text.size() > kMaxSearchText) {
        text.resize(kMaxSearchText);
    }
    return !text.empty() && view_.Search(text.c_str());
}

void CQB_VemoMyCanvasThumbView::SetViewMode(int mode, bool show_again) {
    mode_ = mode == kListMode ? kListMode : kGridMode;
    const bool grid = mode_ == kGridMode;
    if (list_.GetHwnd()) {
        list_.Show(!grid);
    }
    for (CQB_Control* control :
         {static_cast<CQB_Control*>(&grid_), static_cast<CQB_Control*>(&scroll_),
          static_cast<CQB_Control*>(&zoom_), static_cast<CQB_Control*>(&status_)}) {
        control->Show(grid);
    }
    if (list_radio_.GetHwnd()) {
        SendMessageW(list_radio_.GetHwnd(), BM_SETCHECK, grid ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(grid_radio_.GetHwnd(), BM_SETCHECK, grid ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (show_again) {
        ShowFolder(folder_);
    }
}

void CQB_VemoMyCanvasThumbView::SetZoomPosition(int position) {
    grid_.SetZoom(std::clamp(position, kZoomLow, kZoomHigh) / 10.0);
}
