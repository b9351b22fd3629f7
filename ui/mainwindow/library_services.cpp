// The workspace's library services: the database questions of the panels, browsers and the
// missing-designs dialog, the store account's library synchronisation check, the run of the
// missing-designs dialog and the list of designs a project uses without owning them.
#include <memory>
#include <utility>
#include <vector>

#include "formats/project/designs_not_purchased.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "library/db/library_db.h"
#include "library/download/download_manager.h"
#include "platform/win/window.h"
#include "ui/dialogs/project/designs_not_purchased_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

CQB_VemoLibraryIndexDb* projects_index() {
    CQB_VemoLibraryDatabases* databases = FindLibraryDatabases();
    return databases != nullptr ? &databases->Get(CQB_VemoLibraryDatabases::kProjects) : nullptr;
}

// Empties `ids`, then takes the database's ids of the kinds; the databases count them in 32 bits,
// the panels and browsers take them wider.
template <typename Database>
bool select_widened_ids(Database* database, std::vector<std::int64_t>& ids, std::uint32_t kinds) {
    ids.clear();
    if (database == nullptr) {
        return false;
    }
    std::vector<std::int32_t> found;
    const bool selected = database->SelectIdsByTypes(found, kinds);
    ids.assign(found.begin(), found.end());
    return selected;
}

// What a synchronisation check holds while it runs: the manager that reads the store's answer
// and the request. Both go when the request ends.
struct LibrarySyncRecord {
    std::unique_ptr<CQB_VemoDownloadManager> manager;
    std::unique_ptr<REQUEST_DATA> request;
    TQB_Event<REQUEST_DATA*>::Id handler = 0;
};

}  // namespace

bool CQB_VemoWorkspaceUI::RemoveMissingLibraryFiles(std::uint32_t kinds) {
    CQB_VemoLibraryDatabases* databases = FindLibraryDatabases();
    return databases != nullptr && databases->RemoveMissingFiles(kinds);
}

int CQB_VemoWorkspaceUI::RemoveMissingIndexFiles() {
    CQB_VemoLibraryIndexDb* index = projects_index();
    return index != nullptr && index->RemoveMissingFiles(tarnix::library::kKindProjects) ? 1 : 0;
}

bool CQB_VemoWorkspaceUI::SelectLibraryFileIds(std::vector<std::int64_t>& ids,
                                               std::uint32_t kinds) {
    return select_widened_ids(FindLibraryDatabases(), ids, kinds);
}

bool CQB_VemoWorkspaceUI::SelectIndexFileIds(std::vector<std::int64_t>& ids,
                                             std::uint32_t kinds) {
    return select_widened_ids(projects_index(), ids, kinds);
}

// A selection that fails sends nothing: an id list short of what the library holds would have
// the store offer owned designs again.
bool CQB_VemoWorkspaceUI::StartLibrarySync() {
    CQB_VemoOnlineAccount* account = GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    if (account == nullptr) {
        return false;
    }
    std::vector<std::int64_t> library_ids;
    std::vector<std::int64_t> index_ids;
    if (!SelectLibraryFileIds(library_ids, kLibrarySyncKinds) ||
        !SelectIndexFileIds(index_ids, kLibrarySyncKinds)) {
        return false;
    }
    const std::vector<std::int32_t> first(library_ids.begin(), library_ids.end());
    const std::vector<std::int32_t> second(index_ids.begin(), index_ids.end());

    CQB_VemoOnlineAccountSession& session = account->GetSession();
    auto record = std::make_unique<LibrarySyncRecord>();
    record->manager = std::make_unique<CQB_VemoDownloadManager>(CQB_VemoOnlineAccount::kStore);
    record->request = InitOnlineRequestData();
    // From here the handler owns the record: the reply may arrive on the request's thread before
    // CheckSync returns.
    LibrarySyncRecord* pending = record.release();
    pending->handler = session.EventSync.Subscribe([&session, pending](REQUEST_DATA* request) {
        if (request != pending->request.get()) {
            return;
        }
        const std::unique_ptr<LibrarySyncRecord> ended(pending);
        session.EventSync.Unsubscribe(ended->handler);
    });
    if (!session.CheckSync(kLibrarySyncFlags, first, second, pending->manager.get(),
                           pending->request.get())) {
        // Refused before sending: the handler never ran.
        const std::unique_ptr<LibrarySyncRecord> refused(pending);
        session.EventSync.Unsubscribe(refused->handler);
        return false;
    }
    return true;
}

bool CQB_VemoWorkspaceUI::RunMissingDesignsDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (!dialog) {
        return false;
    }
    const ::win::INT_PTR answer =
        dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(kMissingDesignsResource), GetHwnd(),
                        kMissingDesignsNumber);
    dialog.reset();
    return answer != -1;
}

void CQB_VemoWorkspaceUI::ShowDesignsNotPurchased() {
    std::vector<std::wstring> titles = tarnix::formats::TakeDesignsNotPurchased();
    if (titles.empty()) {
        return;
    }
    RunLauncher(Launcher::kNotPurchased,
                std::make_unique<CQB_VemoDesignsNotPurchasedDialog>(std::move(titles)));
}
