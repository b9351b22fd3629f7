#include "ui/account/missing_designs_dialog.h"

#include <algorithm>

#include "core/text/wstring.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "library/account/online_account.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/account/account_reply_relay.h"
#include "ui/downloads/download_window.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;

namespace {

constexpr unsigned kTitleHeader = 660;
constexpr unsigned kKindHeader = 652;
constexpr unsigned kSizeHeader = 651;
constexpr int kTickWidth = 40;
constexpr int kTitleWidth = 130;
constexpr int kKindWidth = 60;
constexpr int kSizeWidth = 60;
constexpr std::size_t kMaxNameChars = 255;
constexpr unsigned kSyncFailedText = 9892;
// Posted by the sync check's relay: the store's reply waits to be read.
constexpr UINT kSyncReplyMessage = WM_USER + 0x2935;

using Item = CQB_VemoDownloadManagerItem;

void set_missing_design_cell(CQB_ControlListView& list, int row, int column, std::wstring text) {
    CQB_ControlListView::Item cell;
    cell.mask = LVIF_TEXT;
    cell.item = row;
    cell.sub_item = column;
    cell.text = text.data();
    list.SetItem(cell);
}

}  // namespace

namespace tarnix::ui {

std::wstring MissingDesignKindText(const std::wstring& file_type) {
    if (file_type == L"vemo" || file_type == L"vemo2") {
        return L"Cut";
    }
    if (file_type == L"plyx5" || file_type == L"plyx6") {
        return L"Project";
    }
    if (file_type == L"vemofont") {
        return L"Font";
    }
    if (file_type == L"vemopat") {
        return L"Pattern";
    }
    return L"NA";
}

std::wstring MissingDesignNameText(const std::wstring& name) {
    return name.size() > kMaxNameChars ? name.substr(0, kMaxNameChars) : name;
}

}  // namespace tarnix::ui

CQB_VemoMissingDesignsDialog::CQB_VemoMissingDesignsDialog(CQB_VemoWorkspaceUI* workspace,
                                                           std::uint32_t kinds)
    : CQB_VemoOnlineAccountErrorHandler(workspace),
      workspace_(workspace),
      kinds_(kinds),
      collector_(std::make_unique<CQB_VemoDownloadManager>(CQB_VemoOnlineAccount::kStore)) {}

CQB_VemoMissingDesignsDialog::~CQB_VemoMissingDesignsDialog() {
    sign_in_params_.Reset();
    stop_sync();
}

void CQB_VemoMissingDesignsDialog::replace_collector(int account_kind) {
    collector_ = std::make_unique<CQB_VemoDownloadManager>(account_kind);
}

CQB_VemoOnlineAccount* CQB_VemoMissingDesignsDialog::GetAccount() const {
    return workspace_ != nullptr ? workspace_->GetOnlineAccount(CQB_VemoOnlineAccount::kStore)
                                 : nullptr;
}

// A reply still on its way is read into the collecting manager on the request's thread: the
// manager then stays until that reply has been read, and goes with it.
void CQB_VemoMissingDesignsDialog::stop_sync() {
    if (sync_ == nullptr) {
        return;
    }
    sync_->Stop();
    sync_.reset();
    CQB_VemoOnlineAccount* account = GetAccount();
    if (account == nullptr || !collector_) {
        return;
    }
    CQB_VemoOnlineAccountSession& session = account->GetSession();
    std::lock_guard<std::recursive_mutex> hold(session.EventLock());
    auto orphan = std::make_shared<std::unique_ptr<CQB_VemoDownloadManager>>(std::move(collector_));
    auto id = std::make_shared<TQB_Event<REQUEST_DATA*>::Id>(0);
    *id = session.EventSync.Subscribe([&session, orphan, id](REQUEST_DATA*) {
        orphan->reset();
        session.EventSync.Unsubscribe(*id);
    });
}

bool CQB_VemoMissingDesignsDialog::BindControls() {
    const HWND self = GetHwnd();
    list_.AttachToDialogItem(kList, self, kDialogNumber);
    check_all_.AttachToDialogItem(kCheckAll, self, kDialogNumber);
    cancel_.AttachToDialogItem(IDCANCEL, self, kDialogNumber);
    download_.AttachToDialogItem(kDownload, self, kDialogNumber);
    marquee_.AttachToDialogItem(kMarquee, self, kDialogNumber);
    status_.AttachToDialogItem(kStatus, self, kDialogNumber);
    return true;
}

bool CQB_VemoMissingDesignsDialog::InitControls() {
    check_all_.SetCheck(true);
    check_all_.Enable(false);
    download_.Enable(false);
    marquee_.SetMarquee(true, 50);
    return true;
}

bool CQB_VemoMissingDesignsDialog::OnInitDialog() {
    BindControls();
    SendMessageW(list_.GetHwnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES,
                 LVS_EX_CHECKBOXES);
    const CQB_ControlListViewColumn columns[] = {
        {0u, kTickWidth}, {kTitleHeader, kTitleWidth}, {kKindHeader, kKindWidth},
        {kSizeHeader, kSizeWidth}};
    int index = 0;
    for (const CQB_ControlListViewColumn& column : columns) {
        column.InsertInto(list_, index++);
    }
    list_.DeleteAllItems();
    list_.Show(false);
    InitControls();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    first_width_ = client.right - client.left;
    first_height_ = client.bottom - client.top;
    anchors_.Add(&list_, false, false, true, true);
    anchors_.Add(&check_all_, false, true, false, false);
    anchors_.Add(&cancel_, true, true, false, false);
    anchors_.Add(&download_, true, true, false, false);
    LoadValues();
    return true;
}

// The kept sign-in is sent again on a worker behind the please-wait window; the worker's run
// waits for the window to show, so nothing here polls or sleeps.
void CQB_VemoMissingDesignsDialog::LoadValues() {
    sign_in_params_.Reset();
    sign_in_params_.dialog = this;
    sign_in_params_.progress = CQB_ProgressHUD::Over(GetHwnd());
    sign_in_params_.thrown_result = kSignInNotStarted;
    RunWorkerThread(&sign_in_params_);
}

void CQB_VemoMissingDesignsDialog::SignInRun(CQB_DialogWorkerThreadParams* params) {
    CQB_VemoOnlineAccount* account = GetAccount();
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kRequestTag;
    // The reply is read within the call.
    request->runAsync = 0;
    const bool sent = account != nullptr && account->GetSession().SignInAgain(request.get());
    const std::int32_t result = sent ? request->result : kSignInNotStarted;
    if (params != nullptr) {
        params->result = result;
    }
}

std::intptr_t CQB_VemoMissingDesignsDialog::SignInDone(CQB_DialogWorkerThreadParams* params) {
    sign_in_result_ = params != nullptr ? params->result : kSignInNotStarted;
    if (params != nullptr) {
        params->progress.reset();
    }
    if (sign_in_result_ != tarnix::library::kAccountOk) {
        RequestSignIn();
    } else if (!StartSync()) {
        FillList();
    }
    return 0;
}

void CQB_VemoMissingDesignsDialog::OnSignInRequested() {
    CQB_VemoOnlineAccount* account = GetAccount();
    if (account == nullptr || workspace_ == nullptr) {
        return;
    }
    OnSignInResult(tarnix::ui::RunAccountSignIn(*workspace_, account->GetKind()));
}

// Without a sign-in nothing is asked of the store: the list shows empty rather than a wait
// that never ends.
void CQB_VemoMissingDesignsDialog::OnSignInResult(long result) {
    if (result != tarnix::library::kAccountOk || !StartSync()) {
        FillList();
    }
}

bool CQB_VemoMissingDesignsDialog::StartSync() {
    CQB_VemoOnlineAccount* account = GetAccount();
    if (account == nullptr || workspace_ == nullptr || !collector_ || GetHwnd() == HWND()) {
        return false;
    }
    workspace_->RemoveMissingLibraryFiles(kinds_);
    workspace_->RemoveMissingIndexFiles();
    std::vector<std::int64_t> library_ids;
    std::vector<std::int64_t> index_ids;
    workspace_->SelectLibraryFileIds(library_ids, kinds_);
    workspace_->SelectIndexFileIds(index_ids, kinds_);
    sent_library_.assign(library_ids.begin(), library_ids.end());
    sent_index_.assign(index_ids.begin(), index_ids.end());
    stop_sync();
    collector_->DeleteAll();
    reply_refused_ = false;

    CQB_VemoOnlineAccountSession& session = account->GetSession();
    sync_ = std::make_unique<tarnix::ui::AccountReplyRelay>(session, session.EventSync, GetHwnd(),
                                                            kSyncReplyMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kRequestTag;
    sync_->Expect(request.get());
    if (session.CheckSync(kinds_, sent_library_, sent_index_, collector_.get(), request.get())) {
        // The relay frees it with the reply.
        request.release();
        return true;
    }
    sync_->Expect(nullptr);
    sync_->Stop();
    sync_.reset();
    return false;
}

bool CQB_VemoMissingDesignsDialog::OnMessage(MSG* msg) {
    if (msg->message != kSyncReplyMessage) {
        return false;
    }
    if (sync_ != nullptr) {
        if (std::unique_ptr<REQUEST_DATA> request = sync_->Take()) {
            sync_->Stop();
            sync_.reset();
            OnSyncResult(request.release());
        }
    }
    return true;
}

void CQB_VemoMissingDesignsDialog::OnSyncResult(REQUEST_DATA* request) {
    std::unique_ptr<REQUEST_DATA> owned(request);
    const std::int32_t result = owned != nullptr ? owned->result : 0;
    owned.reset();
    // The reply is outside input: more than an order may hold is refused whole, and items the
    // library holds or that name no plain file are not offered.
    std::vector<std::int32_t> held = sent_library_;
    held.insert(held.end(), sent_index_.begin(), sent_index_.end());
    reply_refused_ = !collector_->KeepSyncReplyItems(held);
    if (result == tarnix::library::kAccountConnectionFailed) {
        // No list came: an empty one would read as "nothing is missing".
        if (AskRes(GetHwnd(), MB_RETRYCANCEL | MB_ICONWARNING, IDCANCEL,
                   tarnix::resources::kErrorCaption, kSyncFailedText) == IDRETRY &&
            StartSync()) {
            return;
        }
        EndDialog(IDCANCEL);
        return;
    }
    if (result == kSyncRefused) {
        ReportResult(kSignInNotStarted, false);
    } else if (result != 0) {
        ReportResult(result, false);
    } else if (reply_refused_) {
        ReportResult(tarnix::library::kAccountFailed, false);
    }
    ShowItems();
}

bool CQB_VemoMissingDesignsDialog::row_checked(int row) const {
    CQB_ControlListView::Item item;
    item.mask = LVIF_PARAM | CQB_ControlListView::kMaskCheck;
    item.item = row;
    return list_.GetItem(&item) && item.checked;
}

void CQB_VemoMissingDesignsDialog::FillList() {
    marquee_.SetMarquee(false);
    marquee_.Show(false);
    status_.Show(false);
    list_.Show(true);
    list_.DeleteAllItems();
    const bool any = collector_ && collector_->ItemCount() > 0;
    download_.Enable(any);
    check_all_.Enable(any);
    if (!any) {
        return;
    }
    const auto items = collector_->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& entry = *items[i];
        std::wstring empty;
        CQB_ControlListView::Item row;
        row.mask = LVIF_TEXT | LVIF_PARAM | CQB_ControlListView::kMaskCheck;
        row.item = static_cast<int>(i);
        row.text = empty.data();
        row.data = reinterpret_cast<std::intptr_t>(&entry);
        row.checked = true;
        const int index = list_.InsertItem(row);
        if (index < 0) {
            continue;
        }
        set_missing_design_cell(list_, index, 1,
                                tarnix::ui::MissingDesignNameText(entry.GetName().c_str()));
        set_missing_design_cell(list_, index, 2,
                                tarnix::ui::MissingDesignKindText(entry.GetFileType().c_str()));
        set_missing_design_cell(list_, index, 3,
                                tarnix::library::DownloadSizeText(entry.GetSize()));
    }
}

void CQB_VemoMissingDesignsDialog::SetAllRowsChecked() {
    const bool checked = check_all_.GetCheck();
    const int count = list_.GetItemCount();
    for (int row = 0; row < count; ++row) {
        CQB_ControlListView::Item item;
        item.mask = CQB_ControlListView::kMaskCheck;
        item.item = row;
        item.checked = checked;
        list_.SetItem(item);
    }
}

bool CQB_VemoMissingDesignsDialog::StoreValues() {
    std::vector<Item*> cleared;
    const int count = list_.GetItemCount();
    for (int row = 0; row < count; ++row) {
        CQB_ControlListView::Item item;
        item.mask = LVIF_PARAM | CQB_ControlListView::kMaskCheck;
        item.item = row;
        if (list_.GetItem(&item) && !item.checked && item.data != 0) {
            cleared.push_back(reinterpret_cast<Item*>(item.data));
        }
    }
    for (Item* item : cleared) {
        collector_->RemoveItem(item);
    }
    return true;
}

void CQB_VemoMissingDesignsDialog::EndWithResult(int result) {
    if (result != IDOK) {
        EndDialog(result);
        return;
    }
    CQB_VemoOnlineAccount* account = GetAccount();
    const int kind = account != nullptr ? account->GetKind() : -1;
    using Part = CQB_VemoWorkspacePartKind;
    CQB_VemoDownloadManager* target = nullptr;
    if (workspace_ != nullptr && (kind == CQB_VemoOnlineAccount::kStore ||
                                  kind == CQB_VemoOnlineAccount::kLibrary)) {
        target = tarnix::ui::DownloadManagerOf(workspace_->GetPart(
            kind == CQB_VemoOnlineAccount::kLibrary ? Part::kAccountDownloadManager
                                                    : Part::kDownloadManager));
    }
    // Without a manager to take the items the dialog would stay open with no way on.
    if (target == nullptr) {
        EndDialog(IDCANCEL);
        ReportResult(tarnix::library::kAccountNoRequest, false);
        return;
    }
    target->AddItems(*collector_);
    EndDialog(IDOK);
    const std::uint32_t flags =
        CQB_VemoDownloadManagerDialog::kShowStart | CQB_VemoDownloadManagerDialog::kShowRefresh;
    if (kind == CQB_VemoOnlineAccount::kLibrary) {
        workspace_->ShowAccountDownloadManager(flags);
    } else {
        workspace_->ShowDownloadManager(flags);
    }
}

bool CQB_VemoMissingDesignsDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
    case IDCANCEL:
        EndWithResult(IDCANCEL);
        return true;
    case kCheckAll:
        SetAllRowsChecked();
        return true;
    case kDownload:
        if (StoreValues()) {
            EndWithResult(IDOK);
        }
        return true;
    default:
        return false;
    }
}

bool CQB_VemoMissingDesignsDialog::OnSize(unsigned width, unsigned height) {
    if (first_width_ == 0) {
        return false;
    }
    anchors_.Layout(std::max(0, static_cast<int>(width) - first_width_),
                    std::max(0, static_cast<int>(height) - first_height_));
    return true;
}

CQB_VemoMissingDesignsDialogVemo::CQB_VemoMissingDesignsDialogVemo(CQB_VemoWorkspaceUI* workspace,
                                                                   std::uint32_t kinds)
    : CQB_VemoMissingDesignsDialog(workspace, kinds) {
    replace_collector(CQB_VemoOnlineAccount::kLibrary);
}

CQB_VemoOnlineAccount* CQB_VemoMissingDesignsDialogVemo::GetAccount() const {
    CQB_VemoWorkspaceUI* workspace = CQB_VemoOnlineAccountErrorHandler::GetOwner();
    return workspace != nullptr ? workspace->GetOnlineAccount(CQB_VemoOnlineAccount::kLibrary)
                                : nullptr;
}
