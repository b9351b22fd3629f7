#include "ui/mainwindow/library_window_host.h"

#include <map>
#include <memory>

#include "core/settings/app_settings.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "document/text/text_object.h"
#include "library/managers/library_manager.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/account/publish_help_dialog.h"
#include "ui/dialogs/library_import/import_dialogs.h"
#include "library/account/online_account.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {
namespace {

// The library window's view of the main window.
class WorkspaceLibraryHost : public CQB_VemoMyLibraryHost {
public:
    explicit WorkspaceLibraryHost(CQB_VemoWorkspaceUI& workspace) : workspace_(workspace) {}

    CQB_VemoMyLibraryManager* GetLibraryManager(int kind) override {
        using Part = CQB_VemoWorkspacePartKind;
        const Part part = kind == CQB_VemoMyLibraryManager::kProjects ? Part::kProjectsLoader
                          : kind == CQB_VemoMyLibraryManager::kFonts  ? Part::kFontsLoader
                                                                      : Part::kMyLibraryLoader;
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(workspace_.GetPart(part));
        return loader != nullptr ? &loader->GetManager() : nullptr;
    }

    // Native designs: the design reader builds the placed tree.
    bool ActivateLibraryEntry(CQB_VemoFileEntry& entry) override {
        return entry.entry_type == kEntryVemo && workspace_.ImportDesignFile(entry.path) != nullptr;
    }

    bool PlaceObject(CQB_VemoObject* object, unsigned flags) override {
        return object != nullptr && workspace_.AddObjectToPage(object, flags, 0.0, 0.0);
    }

    bool OpenLibraryProject(const CQB_FilePath& path, unsigned) override {
        return workspace_.OpenProjectRequest(path, 0);
    }

    bool OpenFile(const CQB_FilePath& path, unsigned) override {
        return workspace_.OpenProjectRequest(path, 0);
    }

    // The store account is signed in while its session holds a client and a user name.
    bool IsStoreSignedIn() const override {
        CQB_VemoOnlineAccount* account = store_account();
        return account != nullptr && account->GetSession().IsReady(0) &&
               !account->GetSession().GetUserName().IsEmpty();
    }
    std::wstring StoreUserName() const override {
        CQB_VemoOnlineAccount* account = store_account();
        return account != nullptr ? account->GetSession().GetUserName().ToStdWString()
                                  : std::wstring();
    }
    bool SignIn(int, int) override {
        return RunAccountSignIn(workspace_, CQB_VemoOnlineAccount::kStore) ==
               tarnix::library::kAccountOk;
    }
    bool SignOut() override {
        CQB_VemoOnlineAccount* account = store_account();
        return account != nullptr && account->SignOut();
    }

    bool SyncLibrary(unsigned kinds) override { return workspace_.OpenMissingDesigns(kinds); }
    bool ShowDownloadManager(unsigned flags) override {
        return workspace_.ShowDownloadManager(flags);
    }

    ::win::HWND CanvasWindow() const override {
        CQB_VemoControlMatUI* canvas = workspace_.GetCanvas();
        return canvas != nullptr ? canvas->GetHwnd() : ::win::HWND();
    }
    bool DropLibraryEntries(const std::vector<CQB_VemoFileEntry*>& entries,
                            ::win::POINT screen) override;

    void ResetTools() override {
        if (CQB_VemoControlMatUI* canvas = workspace_.GetCanvas()) {
            canvas->FinishTool();
        }
    }
    bool HasInstructionsWindow() const override { return true; }
    bool ShowInstructionsPage(const CQB_FilePath& page) override {
        CQB_VemoPublishHelpDialog* help = GetPublishHelpWindow(workspace_);
        return help != nullptr && help->ShowPage(page);
    }

    bool ImportLibraryFiles(int kind, CQB_VemoFileEntry* folder) override;

    CQB_VemoFontCache* GetFontLists() override { return workspace_.GetFontLists(); }
    // The font new text gets.
    CQB_VemoFont* GetDefaultFont() override { return &CurrentGlyphAttributes().font; }
    void SetFont(CQB_VemoFont* font, int index, unsigned flags) override {
        workspace_.SetFont(font, index, flags);
    }
    int AddUserFont(CQB_VemoFont* font) override { return workspace_.AddUserFont(font); }
    int RemoveUserFont(CQB_VemoFont* font) override { return workspace_.RemoveUserFont(font); }
    void LoadFontFiles() override { workspace_.ChooseFontFile(); }
    // The glyph belongs to its font's glyph set: the page gets a copy, as one undo step.
    bool ApplyLibraryFont(CQB_VemoObject* glyph) override {
        return glyph != nullptr && workspace_.AddObjectToPage(glyph, 0x41, 0.0, 0.0);
    }

    void OnLibraryHidden() override {
        if (auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(&workspace_)) {
            window->ShowLibraryWindow(false);
        }
    }

private:
    CQB_VemoOnlineAccount* store_account() const {
        return workspace_.GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    }

    CQB_VemoWorkspaceUI& workspace_;
};

struct LibraryWindowRecord {
    std::unique_ptr<WorkspaceLibraryHost> host;
    std::unique_ptr<CQB_VemoMyLibraryDialog> window;
    // Made on first use.
    std::unique_ptr<CQB_VemoPublishHelpDialog> help;
};

// One record per main window; the UI thread alone reaches it.
std::map<const CQB_VemoWorkspaceUI*, LibraryWindowRecord>& records() {
    static std::map<const CQB_VemoWorkspaceUI*, LibraryWindowRecord> table;
    return table;
}

bool lies_in_folder(const CQB_VemoFileEntry* entry, const CQB_VemoFileEntry* folder) {
    for (const CQB_VemoFileEntry* at = entry; at != nullptr; at = at->parent) {
        if (at == folder) {
            return true;
        }
    }
    return false;
}

// One drop entry per selected entry, in selection order, at the canvas's client point.
bool WorkspaceLibraryHost::DropLibraryEntries(const std::vector<CQB_VemoFileEntry*>& entries,
                                              ::win::POINT screen) {
    auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(&workspace_);
    const ::win::HWND canvas = CanvasWindow();
    if (window == nullptr || !canvas) {
        return false;
    }
    std::vector<CQB_VemoLibraryDropEntry> items;
    for (CQB_VemoFileEntry* entry : entries) {
        if (entry == nullptr) {
            continue;
        }
        CQB_VemoLibraryDropEntry item;
        item.kind = entry->entry_type;
        item.path = entry->path;
        if (entry->entry_type == kEntrySvg) {
            item.tree = entry->GetObjects(1);
        } else if (const auto* native = dynamic_cast<const CQB_VemoFileEntryNative*>(entry)) {
            item.item = native->PartNumber();
        }
        items.push_back(std::move(item));
    }
    ::win::ScreenToClient(canvas, &screen);
    return window->PlaceLibraryItems(&items, screen.x, screen.y);
}

bool WorkspaceLibraryHost::ImportLibraryFiles(int kind, CQB_VemoFileEntry* folder) {
    const bool shapes = kind == kImportShapes;
    CQB_VemoMyLibraryManager* manager = nullptr;
    CQB_FilePath destination;
    if (shapes) {
        auto* designs = dynamic_cast<CQB_VemoMyLibraryManager_MyLibrary*>(
            GetLibraryManager(CQB_VemoMyLibraryManager::kDesigns));
        manager = designs;
        const CQB_VemoFileEntry* mine = designs != nullptr ? designs->my_library : nullptr;
        destination = mine != nullptr ? mine->path : GetAppSettings().my_designs_path;
        if (folder != nullptr && mine != nullptr && lies_in_folder(folder, mine)) {
            destination = folder->path;
        }
    } else {
        auto* loader = dynamic_cast<CQB_VemoLibraryLoaderPart*>(
            workspace_.GetPart(CQB_VemoWorkspacePartKind::kPatternsLoader));
        manager = loader != nullptr ? &loader->GetManager() : nullptr;
        destination = GetAppSettings().my_patterns_path;
    }
    CQB_VemoMyLibraryDialog* window = GetLibraryWindow(workspace_);
    const ::win::HWND owner = window != nullptr ? window->GetHwnd() : workspace_.GetHwnd();
    CQB_VemoOnlineAccount* account = workspace_.GetOnlineAccount(CQB_VemoOnlineAccount::kLibrary);
    std::unique_ptr<CQB_VemoImportDialogBase> dialog;
    if (shapes) {
        dialog = std::make_unique<CQB_VemoImportShapesDialog>(workspace_.GetMediaImporters(),
                                                              account, destination);
    } else {
        dialog = std::make_unique<CQB_VemoImportPatternsDialog>(workspace_.GetMediaImporters(),
                                                                account, destination);
    }
    if (dialog->Run(owner) != ::win::IDOK) {
        return false;
    }
    if (manager != nullptr) {
        manager->IndexFolder(destination, false);
    }
    // The shown folder reads its files again, so the new ones show as thumbnails.
    if (window != nullptr && shapes) {
        CQB_VemoMyLibraryViewUI* view = window->GetDesignView();
        CQB_VemoFileEntry* shown = view != nullptr ? view->ShownFolder() : nullptr;
        if (shown != nullptr && shown->path.Text() == destination.Text()) {
            view->ShowFolder(shown);
        }
    }
    return true;
}

}  // namespace

bool CreateLibraryWindow(CQB_VemoWorkspaceUI& workspace) {
    if (GetLibraryWindow(workspace) != nullptr) {
        return true;
    }
    LibraryWindowRecord record;
    record.host = std::make_unique<WorkspaceLibraryHost>(workspace);
    record.window = std::make_unique<CQB_VemoMyLibraryDialog>(record.host.get());
    if (!record.window->CreateModeless(nullptr,
                                       ::win::MAKEINTRESOURCEW(CQB_VemoMyLibraryDialog::kResource),
                                       workspace.GetHwnd(), CQB_VemoMyLibraryDialog::kDialogNumber)) {
        return false;
    }
    records()[&workspace] = std::move(record);
    return true;
}

CQB_VemoMyLibraryDialog* GetLibraryWindow(const CQB_VemoWorkspaceUI& workspace) {
    const auto found = records().find(&workspace);
    return found != records().end() ? found->second.window.get() : nullptr;
}

CQB_VemoPublishHelpDialog* GetPublishHelpWindow(CQB_VemoWorkspaceUI& workspace) {
    const auto found = records().find(&workspace);
    if (found == records().end()) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoPublishHelpDialog>& help = found->second.help;
    if (!help) {
        auto made = std::make_unique<CQB_VemoPublishHelpDialog>();
        if (!made->CreateModeless(nullptr,
                                  ::win::MAKEINTRESOURCEW(CQB_VemoPublishHelpDialog::kResource),
                                  workspace.GetHwnd(), CQB_VemoPublishHelpDialog::kDialogNumber)) {
            return nullptr;
        }
        help = std::move(made);
    }
    return help.get();
}

void DestroyLibraryWindow(const CQB_VemoWorkspaceUI& workspace) {
    const auto found = records().find(&workspace);
    if (found == records().end()) {
        return;
    }
    if (found->second.help && found->second.help->GetHwnd()) {
        found->second.help->DestroyOwnWindow();
    }
    found->second.window->DestroyOwnWindow();
    records().erase(found);
}

void ToggleLibraryWindow(CQB_VemoWorkspaceUI& workspace) {
    if (auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(&workspace)) {
        window->ToggleLibraryWindow();
    }
}

}  // namespace tarnix::ui
