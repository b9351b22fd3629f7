// The My Patterns panes of the pattern browser.
#include "ui/library/pattern_panes.h"

#include <memory>
#include <vector>

#include "framework/dialogs/file_dialog.h"
#include "formats/publish/publish_package.h"
#include "framework/dialogs/message_box.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "resources/command_ids.h"
#include "resources/common_strings.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/mat_view.h"

using namespace ::win;

namespace {

constexpr unsigned kPatternCannotDeleteFolder = 323;
constexpr unsigned kPatternDeleteFolderQuestion = 886;
constexpr unsigned kPatternDeleteFolderCaption = 887;
constexpr unsigned kPatternFilesNotAdded = 9891;
// What the package's builder is asked for: the library files only.
constexpr std::uint32_t kPatternBuildOptions = 48;

std::wstring pattern_item_text(const CQB_VemoFileEntry& entry) {
    std::wstring name = entry.name.c_str();
    if (name.size() > CQB_VemoMyCanvasTreeView::kMaxItemText) {
        name.resize(CQB_VemoMyCanvasTreeView::kMaxItemText);
    }
    return name;
}

}  // namespace

CQB_VemoMyCanvasTreeView::ButtonStates CQB_VemoMyPatternsTreeView_MyPatterns::ButtonsFor(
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
            return {true, false, true};
        case kFolderKeepsFive:
            return {false, true, false};
        default:
            return {false, false, false};
    }
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::RefusesRename(const CQB_VemoFileEntry* entry) {
    return entry == nullptr || entry->entry_type != kEntryFolder ||
           entry->folder_kind == kFolderVemoLibrary || entry->folder_kind == kFolderFavorites ||
           entry->folder_kind == kFolderMyPatterns;
}

void CQB_VemoMyPatternsTreeView_MyPatterns::OnFolderSelected(CQB_VemoFileEntry* entry) {
    if (clearing_) {
        return;
    }
    CQB_VemoMyCanvasTreeView::OnFolderSelected(entry);
    const ButtonStates on = ButtonsFor(entry);
    Button(kAddFolderItem).Enable(on[0]);
    Button(kDeleteFolderItem).Enable(on[1]);
    Button(kImportItem).Enable(on[2]);
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::AddFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* parent = command_folder(folder);
    if (parent == nullptr || !ButtonsFor(parent)[0]) {
        return false;
    }
    CQB_VemoSvgAddFolderDialog dialog(parent, CQB_VemoSvgAddFolderDialog::kAddMode);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgAddFolderDialog::kResource),
                       GetHwnd(), kAddFolderNumber) != IDOK ||
        dialog.GetCreatedFolder().IsEmpty()) {
        return false;
    }
    auto plain = std::make_unique<CQB_VemoFileEntryFolder>();
    plain->SetFromPath(dialog.GetCreatedFolder(), 0);
    if (!parent->AddChild(plain.get(), kChildSorted)) {
        return false;
    }
    CQB_VemoFileEntry* added = plain.release();
    if (const CQB_ControlTree::Item item = GetTree().FindItemByEntry(parent, TVI_ROOT)) {
        GetTree().InsertFolderItem(added, item);
        // Below each root; the roots keep the library's order.
        for (CQB_VemoFileEntry* root : RootItems()) {
            if (const CQB_ControlTree::Item root_item = GetTree().FindItemByEntry(root, TVI_ROOT)) {
                GetTree().SortAll(root_item);
            }
        }
    }
    return true;
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::DeleteFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* entry = command_folder(folder);
    if (entry == nullptr || RefusesRename(entry) || !ButtonsFor(entry)[1]) {
        return false;
    }
    if (entry->path.IsEmpty() || !entry->path.Exists()) {
        return false;
    }
    if (AskRes(GetHwnd(), MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND, IDNO,
               kPatternDeleteFolderCaption, kPatternDeleteFolderQuestion,
               pattern_item_text(*entry).c_str()) != IDYES) {
        return false;
    }
    if (!entry->path.RemoveFolder()) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kPatternCannotDeleteFolder);
        return false;
    }
    // The grid's hover and menu entries may point into the folder: nothing is shown first.
    view_.ShowFolder(nullptr);
    view_.ReleaseFolder(entry);
    if (SelectedFolder() == entry) {
        OnFolderSelected(nullptr);
    }
    GetTree().ForgetMenuEntry(entry);
    const CQB_ControlTree::Item item = GetTree().FindItemByEntry(entry, TVI_ROOT);
    clearing_ = true;
    if (item) {
        GetTree().DeleteItem(item);
    }
    clearing_ = false;
    entry->DetachFromParent();
    delete entry;
    return true;
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::RenameFolder(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* entry = command_folder(folder);
    if (entry == nullptr || RefusesRename(entry)) {
        return false;
    }
    return CQB_VemoMyCanvasTreeView::RenameFolder(entry);
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::ImportFiles(CQB_VemoFileEntry* folder) {
    CQB_VemoFileEntry* target = command_folder(folder);
    if (target == nullptr || !ButtonsFor(target)[2]) {
        return false;
    }
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->title = CQB_WString(kChooseImageTitle);
    static const wchar_t* const kPatternReadable[] = {L"*.jpg", L"*.gif", L"*.bmp", L"*.png",
                                                      L"*.tiff"};
    static const wchar_t* const kPatternImages[] = {L"*.bmp", L"*.gif", L"*.png", L"*.jpg",
                                                    L"*.tiff"};
    options->filters.AddType(L"All Readable Files", std::size(kPatternReadable),
                             kPatternReadable);
    options->filters.AddType(L"All Images (*.bmp,*.gif,*.jpg,*.png,*.tiff)",
                             std::size(kPatternImages), kPatternImages);
    return import_through_dialog(std::move(options), target);
}

bool CQB_VemoMyPatternsTreeView_MyPatterns::ImportChosenFiles(
    const std::vector<CQB_FilePath>& files, CQB_VemoFileEntry* folder) {
    if (folder == nullptr || folder->path.IsEmpty() || files.empty()) {
        return false;
    }
    CQB_VemoPublishPackage package(view_.Host().MediaImporters());
    for (const CQB_FilePath& file : files) {
        // A file no importer reads gives no item; the others go on.
        if (CQB_VemoPublishItem* item = package.AddItemFromFile(file)) {
            item->keyword1.Assign(CQB_WString(L"Miscellaneous"));
        }
    }
    package.SetPriceForAll(0);
    // The builder refuses an item without a category: without an account the pictures would
    // give no pattern file at all.
    const std::wstring user = view_.Host().AccountUserName();
    package.SetCategoryForAll(CQB_WString(user.empty() ? kFallbackCategory : user.c_str()));
    // Built in the package's own folder and copied in as the pictures are: a pattern file of
    // the same name already in the folder is never replaced.
    if (!package.Items().empty() &&
        package.Build(package.WorkingFolder(), kPatternBuildOptions, nullptr)) {
        for (std::size_t i = 0; i < package.OutputPaths().size(); ++i) {
            view_.CopyFileToFolder(package.OutputPaths()[i], folder);
        }
    }
    int refused = 0;
    int added = 0;
    for (const CQB_FilePath& file : files) {
        if (view_.CopyFileToFolder(file, folder)) {
            ++added;
        } else {
            ++refused;
        }
    }
    Refresh();
    if (refused > 0) {
        ShowErrorBoxRes(GetHwnd(), tarnix::resources::kErrorCaption, kPatternFilesNotAdded,
                        refused);
    }
    return added > 0;
}

bool CQB_VemoMyPatternsThumbView_MyPatterns::OnInitDialog() {
    if (!CQB_VemoMyCanvasThumbView::OnInitDialog()) {
        return false;
    }
    GetGrid().SetDrawsThumbnails(true);
    for (const unsigned command :
         {tarnix::cmd::kLibraryEntryEditTags, tarnix::cmd::kLibraryEntryRenameFile}) {
        RemoveMenu(view_.EntryMenu().GetHandle(), command, MF_BYCOMMAND);
    }
    return true;
}

bool CQB_VemoMyPatternsThumbView_Image::OnInitDialog() {
    GetGrid().SetDrawsThumbnails(true);
    return init_pane(false);
}

// ---- Load Image pane --------------------------------------------------------------------------

CQB_VemoMyPatternsTreeView_Image::~CQB_VemoMyPatternsTreeView_Image() {
    anchors_.Clear();
}

bool CQB_VemoMyPatternsTreeView_Image::OnInitDialog() {
    ::win::GetClientRect(GetHwnd(), &initial_client_);
    AttachControl(load_image_, kLoadImageItem);
    anchors_.Add(&load_image_, false, false, false, false);
    return true;
}

bool CQB_VemoMyPatternsTreeView_Image::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    return false;
}

bool CQB_VemoMyPatternsTreeView_Image::OnCommand(int command_id, MSG*) {
    if (command_id != kLoadImageItem) {
        return false;
    }
    LoadImage();
    return true;
}

bool CQB_VemoMyPatternsTreeView_Image::LoadImage() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle | kFileDialogFilters;
    options->title = CQB_WString(CQB_VemoMyPatternsTreeView_MyPatterns::kChooseImageTitle);
    options->filters.AddImageTypes({L"*.bmp", L"*.gif", L"*.jpg", L"*.png"});
    std::unique_ptr<CQB_FileDialog, tarnix::framework::ReleaseFileDialog> chooser(
        new CQB_FileOpenDialog());
    CQB_FilePath chosen;
    chooser->Run(std::move(options), target_.ImageDialogOwner(), [&chosen](CQB_FileDialog* run) {
        const CQB_FileDialogResult* result = run->Result();
        if (result != nullptr && result->success) {
            chosen = result->first_path;
        }
    });
    return !chosen.IsEmpty() && LoadImageFile(chosen);
}

bool CQB_VemoMyPatternsTreeView_Image::LoadImageFile(const CQB_FilePath& file) {
    auto entry = std::make_unique<CQB_VemoFileEntryPattern>();
    if (!entry->SetFromPath(file, 0)) {
        ShowErrorBoxRes(GetHwnd(), kInvalidImageCaption, kUnsupportedImageText);
        return false;
    }
    return target_.AddImageEntry(std::move(entry));
}
