#include "ui/downloads/download_window.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "core/text/wstring.h"
#include "framework/dialogs/message_box.h"
#include "library/account/account_transfer.h"
#include "library/account/online_account.h"
#include "library/download/download_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/account/account_reply_relay.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/workspace_dialog.h"

using namespace ::win;

namespace {

using tarnix::resources::kErrorCaption;
constexpr unsigned kConnectionFailed = 479;
constexpr unsigned kStopCaption = 529;
constexpr unsigned kStopQuestion = 530;
constexpr unsigned kStartDownloading = 532;
constexpr unsigned kStopDownloading = 533;
constexpr unsigned kCancelledCaption = 543;
constexpr unsigned kCancelledText = 544;
constexpr unsigned kDownloadError = 545;
constexpr unsigned kBadOrderText = 9561;
constexpr unsigned kStatusHeader = 650;
constexpr unsigned kSizeHeader = 651;
constexpr unsigned kKindHeader = 652;
constexpr unsigned kNameHeader = 659;
// Posted by the transfer threads: the window has reports to run.
constexpr UINT kReportsMessage = WM_USER + 0x2933;
constexpr UINT kSignInAgainMessage = WM_USER + 0x2934;
// The store account's order files; any other extension is the library account's.
constexpr const wchar_t* kStoreOrderExtension = L"vemoorder";

using Item = CQB_VemoDownloadManagerItem;

int ask_stop(HWND owner) {
    return AskRes(owner, MB_YESNO | MB_ICONQUESTION, IDNO, kStopCaption, kStopQuestion);
}

bool any_downloading(const CQB_VemoDownloadManager& manager) {
    const auto items = manager.Items();
    return std::any_of(items.begin(), items.end(), [](const auto& item) {
        return item->GetState() == Item::kDownloading;
    });
}

// The workspace's share of one download manager: its downloads go through the account of its
// kind.
class CQB_VemoDownloadManagerPart : public CQB_VemoWorkspacePart {
public:
    CQB_VemoDownloadManagerPart(int account_kind, CQB_VemoWorkspaceUI& workspace)
        : manager_(account_kind) {
        manager_.SetTransferFactory(tarnix::library::AccountTransferFactory(
            [&workspace, account_kind] { return workspace.GetOnlineAccount(account_kind); }));
    }
    CQB_VemoDownloadManager& GetManager() { return manager_; }

private:
    CQB_VemoDownloadManager manager_;
};

}  // namespace

// ---- List -------------------------------------------------------------------------------------

CQB_VemoControlDownloadManagerListView::~CQB_VemoControlDownloadManagerListView() {
    if (bar_brush_) {
        DeleteObject(bar_brush_);
    }
}

bool CQB_VemoControlDownloadManagerListView::OnAttached() {
    if (!CQB_ControlListView::OnAttached()) {
        return false;
    }
    if (!bar_brush_) {
        bar_brush_ = CreateSolidBrush(kBarColour);
    }
    CQB_ControlListViewColumn bar(0u, 100);
    // Width only: the list draws the cell itself.
    bar.mask = 0x40002;
    const CQB_ControlListViewColumn columns[] = {
        {kNameHeader, 130}, {kKindHeader, 60}, {kSizeHeader, 60}, bar, {kStatusHeader, 100}};
    int index = 0;
    for (const CQB_ControlListViewColumn& column : columns) {
        column.InsertInto(*this, index++);
    }
    FitStatusColumn();
    return true;
}

void CQB_VemoControlDownloadManagerListView::FitStatusColumn() {
    constexpr int kLeastStatusWidth = 100;
    RECT client{};
    ::win::GetClientRect(GetHwnd(), &client);
    int left = 0;
    for (int column = 0; column < kStatusColumn; ++column) {
        left += static_cast<int>(
            SendMessageW(GetHwnd(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }
    const int width = std::max(kLeastStatusWidth, static_cast<int>(client.right) - left);
    SendMessageW(GetHwnd(), LVM_SETCOLUMNWIDTH, kStatusColumn, MAKELPARAM(width, 0));
}

void CQB_VemoControlDownloadManagerListView::set_cell(int row, int column,
                                                      const std::wstring& text) {
    std::wstring copy = text;
    Item cell;
    cell.mask = LVIF_TEXT;
    cell.item = row;
    cell.sub_item = column;
    cell.text = copy.data();
    SetItem(cell);
}

void CQB_VemoControlDownloadManagerListView::UpdateRows(const CQB_VemoDownloadManagerItem* item) {
    const CQB_VemoDownloadManager* manager = owner_.GetManager();
    if (manager == nullptr) {
        return;
    }
    if (item == nullptr) {
        DeleteAllItems();
    }
    const auto items = manager->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CQB_VemoDownloadManagerItem* entry = items[i];
        if (item != nullptr && entry != item) {
            continue;
        }
        const int row = static_cast<int>(i);
        if (item == nullptr) {
            std::wstring name = entry->GetName().c_str();
            Item record;
            record.mask = LVIF_TEXT | LVIF_PARAM;
            record.item = row;
            record.text = name.data();
            record.data = reinterpret_cast<std::intptr_t>(entry);
            InsertItem(record);
            set_cell(row, 1, tarnix::library::DownloadKindText(entry->GetExtension().c_str()));
            set_cell(row, 2, tarnix::library::DownloadSizeText(entry->GetSize()));
        }
        // The bar is drawn from the item's progress when the row paints.
        set_cell(row, kProgressColumn, L"");
        InvalidateRect(GetHwnd(), nullptr, FALSE);
        set_cell(row, kStatusColumn, tarnix::library::DownloadRowStateText(*entry));
        if (item != nullptr) {
            break;
        }
    }
    // Rows may have brought or taken the scroll bar.
    if (item == nullptr) {
        FitStatusColumn();
    }
}

int CQB_VemoControlDownloadManagerListView::ProgressFillRight(
    int left, int right, const CQB_VemoDownloadManagerItem* item) {
    if (item == nullptr) {
        return left;
    }
    return left + static_cast<int>(item->GetProgress() * static_cast<double>(right - left) / 100.0);
}

void CQB_VemoControlDownloadManagerListView::DrawProgress(
    HDC dc, const RECT& rect, const CQB_VemoDownloadManagerItem* item) const {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // No progress theme here: the frame stands for the theme's border around the content.
    const RECT frame{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    const int right = ProgressFillRight(rect.left, rect.right, item);
    if (right > rect.left && bar_brush_) {
        const RECT filled{rect.left, rect.top, right, rect.bottom};
        FillRect(dc, &filled, bar_brush_);
    }
}

LRESULT CQB_VemoControlDownloadManagerListView::OnCustomDraw(void* header) const {
    auto* draw = static_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        if (draw->iSubItem != kProgressColumn) {
            return CDRF_DODEFAULT;
        }
        const RECT& cell = draw->nmcd.rc;
        const RECT content{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
        const auto* item = reinterpret_cast<const CQB_VemoDownloadManagerItem*>(
            draw->nmcd.lItemlParam);
        DrawProgress(draw->nmcd.hdc, content, item);
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

// ---- Window -----------------------------------------------------------------------------------

CQB_VemoDownloadManagerDialog::CQB_VemoDownloadManagerDialog(CQB_VemoWorkspaceUI* workspace,
                                                             CQB_VemoDownloadManager* manager)
    : CQB_VemoOnlineAccountErrorHandler(workspace), workspace_(workspace), manager_(manager) {
    if (manager_ != nullptr) {
        manager_->SetItemCallback(&item_changed, this);
        manager_->SetDoneCallback(&item_done, this);
    }
}

CQB_VemoDownloadManagerDialog::~CQB_VemoDownloadManagerDialog() {
    stop_sign_in_again();
    detach_manager();
}

void CQB_VemoDownloadManagerDialog::detach_manager() {
    if (manager_ == nullptr) {
        return;
    }
    manager_->SetItemCallback(nullptr, nullptr);
    manager_->SetDoneCallback(nullptr, nullptr);
    // A transfer's report may be on its way through the callbacks taken back just now.
    manager_->Stop();
    manager_->WaitUntilIdle(5000);
}

int CQB_VemoDownloadManagerDialog::GetAccountKind() const {
    return manager_ != nullptr ? manager_->GetAccountKind() : 0;
}

CQB_VemoOnlineAccount* CQB_VemoDownloadManagerDialog::GetAccount() const {
    return workspace_ != nullptr ? workspace_->GetOnlineAccount(GetAccountKind()) : nullptr;
}

bool CQB_VemoDownloadManagerDialog::Create(HWND owner) {
    return CreateModeless(nullptr, MAKEINTRESOURCEW(kResource), owner, kDialogNumber);
}

void CQB_VemoDownloadManagerDialog::ShowWithFlags(std::uint32_t flags) {
    show_flags_ = flags;
    if (GetHwnd() == HWND()) {
        return;
    }
    if (!IsWindowVisible(GetHwnd())) {
        ShowWindow(GetHwnd(), SW_SHOW);
    }
    if (flags & kShowRefresh) {
        RefreshRows(nullptr);
    }
    BringWindowToTop(GetHwnd());
    // One short look at the manager's state: a running transfer is never waited on.
    if ((flags & kShowStart) && manager_ != nullptr && manager_->IsIdle()) {
        StartDownloads();
    }
}

bool CQB_VemoDownloadManagerDialog::BindControls() {
    const HWND self = GetHwnd();
    list_.AttachToDialogItem(kList, self, kDialogNumber);
    clear_completed_.AttachToDialogItem(kClearCompleted, self, kDialogNumber);
    auto_clear_.AttachToDialogItem(kAutoClear, self, kDialogNumber);
    remove_.AttachToDialogItem(kRemove, self, kDialogNumber);
    remove_all_.AttachToDialogItem(kRemoveAll, self, kDialogNumber);
    stop_start_.AttachToDialogItem(kStopStart, self, kDialogNumber);
    return true;
}

bool CQB_VemoDownloadManagerDialog::InitControls() {
    auto_clear_.Show(false);
    stop_start_.SetTextFromResource(kStopDownloading);
    remove_.Enable(false);
    return true;
}

bool CQB_VemoDownloadManagerDialog::OnInitDialog() {
    BindControls();
    InitControls();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    first_width_ = client.right - client.left;
    first_height_ = client.bottom - client.top;
    anchors_.Add(&list_, false, false, true, true);
    for (CQB_Control* control : {static_cast<CQB_Control*>(&clear_completed_),
                                 static_cast<CQB_Control*>(&auto_clear_),
                                 static_cast<CQB_Control*>(&remove_),
                                 static_cast<CQB_Control*>(&remove_all_)}) {
        anchors_.Add(control, false, true, false, false);
    }
    anchors_.Add(&stop_start_, true, true, false, false);
    LoadValues();
    return true;
}

void CQB_VemoDownloadManagerDialog::LoadValues() {
    RefreshRows(nullptr);
    if ((show_flags_ & kShowStart) && manager_ != nullptr && manager_->IsRunning()) {
        StartDownloads();
    }
}

bool CQB_VemoDownloadManagerDialog::OnSize(unsigned width, unsigned height) {
    if (first_width_ == 0) {
        return false;
    }
    anchors_.Layout(std::max(0, static_cast<int>(width) - first_width_),
                    std::max(0, static_cast<int>(height) - first_height_));
    list_.FitStatusColumn();
    return true;
}

bool CQB_VemoDownloadManagerDialog::OnClose() {
    if (!IsRunningModally()) {
        ShowWindow(GetHwnd(), SW_HIDE);
        return true;
    }
    return CQB_Dialog::OnClose();
}

void CQB_VemoDownloadManagerDialog::CloseWithResult(int result) {
    close_result_ = result;
    if (IsRunningModally()) {
        detach_manager();
        EndDialog(result);
    } else if (GetHwnd() != HWND()) {
        // The window lives on with the main window and is shown again: it keeps its manager.
        ShowWindow(GetHwnd(), SW_HIDE);
    }
}

bool CQB_VemoDownloadManagerDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
    case IDCANCEL:
    case kAutoClear:
        return true;
    case kClearCompleted:
        OnClearCompleted();
        return true;
    case kRemove:
        OnRemove();
        return true;
    case kStopStart:
        OnStopStart();
        return true;
    case kRemoveAll:
        OnRemoveAll();
        return true;
    default:
        return false;
    }
}

bool CQB_VemoDownloadManagerDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (control_id == kList && notify != nullptr && notify->code == NM_CUSTOMDRAW) {
        SetWindowLongPtrW(GetHwnd(), DWLP_MSGRESULT, list_.OnCustomDraw(header));
        return true;
    }
    if (control_id == kList && notify != nullptr &&
        (notify->code == NM_CLICK || notify->code == LVN_ITEMCHANGED)) {
        OnListClick();
    }
    return false;
}

bool CQB_VemoDownloadManagerDialog::OnMessage(MSG* msg) {
    if (msg->message == kSignInAgainMessage) {
        if (sign_in_again_ != nullptr) {
            if (std::unique_ptr<REQUEST_DATA> request = sign_in_again_->Take()) {
                OnSignInAgainResult(request.release());
            }
        }
        return true;
    }
    if (msg->message != kReportsMessage) {
        return false;
    }
    DeliverReports();
    return true;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManagerDialog::ItemAt(int index) const {
    return manager_ != nullptr ? manager_->ItemAt(index) : nullptr;
}

int CQB_VemoDownloadManagerDialog::ItemCount() const {
    return manager_ != nullptr ? static_cast<int>(manager_->ItemCount()) : 0;
}

void CQB_VemoDownloadManagerDialog::RefreshRows(const CQB_VemoDownloadManagerItem* item) {
    if (list_.GetHwnd() != HWND()) {
        list_.UpdateRows(item);
    }
}

void CQB_VemoDownloadManagerDialog::OnItemChanged(const CQB_VemoDownloadManagerItem* item) {
    RefreshRows(item);
}

// ---- Reports from the transfer threads ----------------------------------------------------------

void CQB_VemoDownloadManagerDialog::item_changed(CQB_VemoDownloadManagerItem* item, void* self) {
    static_cast<CQB_VemoDownloadManagerDialog*>(self)->report(item, nullptr);
}

void CQB_VemoDownloadManagerDialog::item_done(CQB_VemoDownloadManagerItem* item, void* self) {
    auto finished = std::make_unique<Finished>();
    finished->path = item->GetFilePath();
    finished->file_type = item->GetFileType();
    finished->state = item->GetState();
    static_cast<CQB_VemoDownloadManagerDialog*>(self)->report(item, std::move(finished));
}

void CQB_VemoDownloadManagerDialog::report(const CQB_VemoDownloadManagerItem* item,
                                           std::unique_ptr<Finished> finished) {
    std::lock_guard<std::mutex> guard(reports_lock_);
    if (std::find(changed_.begin(), changed_.end(), item) == changed_.end()) {
        changed_.push_back(item);
    }
    if (finished) {
        finished_.push_back(std::move(finished));
    }
    if (!report_posted_ && GetHwnd() != HWND()) {
        report_posted_ = PostMessageW(GetHwnd(), kReportsMessage, 0, 0) != 0;
    }
}

void CQB_VemoDownloadManagerDialog::DeliverReports() {
    std::vector<const CQB_VemoDownloadManagerItem*> changed;
    std::vector<std::unique_ptr<Finished>> finished;
    {
        std::lock_guard<std::mutex> guard(reports_lock_);
        changed.swap(changed_);
        finished.swap(finished_);
        report_posted_ = false;
    }
    for (const auto& record : finished) {
        OnItemDownloadFinished(record->path, record->file_type, record->state);
    }
    // Reported items may have left the queue since; only those still in it are redrawn.
    for (const CQB_VemoDownloadManagerItem* item : changed) {
        if (manager_ != nullptr && manager_->IndexOf(item) >= 0) {
            OnItemChanged(item);
        }
    }
}

void CQB_VemoDownloadManagerDialog::OnItemDownloadFinished(const CQB_FilePath& path,
                                                           const CQB_WString& file_type,
                                                           std::int32_t state) {
    if (state != Item::kFinished || workspace_ == nullptr) {
        return;
    }
    using tarnix::library::FinishedDownloadUse;
    auto* main = dynamic_cast<CQB_VemoWorkspaceDialog*>(workspace_);
    switch (tarnix::library::FinishedDownloadUseOf(file_type.c_str())) {
    // Designs and projects join the library of their kind and its recent downloads.
    case FinishedDownloadUse::kDesign:
    case FinishedDownloadUse::kProject:
        if (main != nullptr) {
            main->ForwardDownloadFinished(path, 0);
        }
        return;
    case FinishedDownloadUse::kPattern:
        workspace_->OnDownloadedPattern(path);
        return;
    case FinishedDownloadUse::kFont:
        workspace_->OnDownloadedFont(path);
        return;
    case FinishedDownloadUse::kNone:
        return;
    }
}

// ---- Commands ---------------------------------------------------------------------------------

void CQB_VemoDownloadManagerDialog::set_stop_start(bool running) {
    stop_start_.SetTextFromResource(running ? kStopDownloading : kStartDownloading);
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManagerDialog::selected_item() const {
    const int row = list_.GetHwnd() != HWND() ? list_.GetSelectedIndex() : -1;
    return ItemAt(row);
}

void CQB_VemoDownloadManagerDialog::OnListClick() {
    remove_.Enable(selected_item() != nullptr);
}

void CQB_VemoDownloadManagerDialog::OnClearCompleted() {
    if (manager_ != nullptr) {
        manager_->DeleteCompleted();
    }
    RefreshRows(nullptr);
    OnListClick();
}

void CQB_VemoDownloadManagerDialog::OnRemove() {
    CQB_VemoDownloadManagerItem* item = selected_item();
    if (item == nullptr) {
        return;
    }
    if (item->GetState() != Item::kDownloading) {
        manager_->RemoveItem(item);
        RefreshRows(nullptr);
        OnListClick();
        return;
    }
    OnRemoveConfirmed(ask_stop(GetHwnd()));
}

void CQB_VemoDownloadManagerDialog::OnRemoveConfirmed(int answer) {
    CQB_VemoDownloadManagerItem* item = selected_item();
    if (answer != IDYES || item == nullptr) {
        return;
    }
    manager_->Stop();
    set_stop_start(false);
    // The transfer writes into its item until it has ended.
    manager_->WaitUntilIdle(5000);
    DeliverReports();
    manager_->RemoveItem(item);
    RefreshRows(nullptr);
    OnListClick();
}

void CQB_VemoDownloadManagerDialog::OnRemoveAll() {
    if (manager_ == nullptr) {
        return;
    }
    if (any_downloading(*manager_)) {
        OnRemoveAllConfirmed(ask_stop(GetHwnd()));
        return;
    }
    manager_->DeleteAll();
    RefreshRows(nullptr);
    OnListClick();
}

void CQB_VemoDownloadManagerDialog::OnRemoveAllConfirmed(int answer) {
    if (answer != IDYES) {
        return;
    }
    manager_->Stop();
    set_stop_start(false);
    manager_->WaitUntilIdle(5000);
    DeliverReports();
    manager_->DeleteAll();
    RefreshRows(nullptr);
    OnListClick();
}

void CQB_VemoDownloadManagerDialog::OnStopStart() {
    if (manager_ == nullptr) {
        return;
    }
    if (manager_->IsRunning()) {
        set_stop_start(false);
        manager_->Stop();
        return;
    }
    set_stop_start(true);
    CQB_VemoDownloadManagerItem* item = selected_item();
    manager_->StartItem(item != nullptr ? item : manager_->NextItem(nullptr));
    RefreshRows(nullptr);
}

void CQB_VemoDownloadManagerDialog::StartDownloads() {
    CQB_VemoOnlineAccount* account = GetAccount();
    // Nothing waiting needs no sign-in.
    if (account == nullptr || account->GetSession().IsReady(0) || manager_ == nullptr ||
        manager_->NextItem(nullptr) == nullptr) {
        StartQueue();
        return;
    }
    sign_in_again(*account, nullptr);
}

void CQB_VemoDownloadManagerDialog::sign_in_again(CQB_VemoOnlineAccount& account,
                                                  const CQB_FilePath* order) {
    stop_sign_in_again();
    signing_in_ = &account;
    CQB_VemoOnlineAccountSession& session = account.GetSession();
    sign_in_again_ = std::make_unique<tarnix::ui::AccountReplyRelay>(
        session, session.EventSignInAgain, GetHwnd(), kSignInAgainMessage);
    std::unique_ptr<REQUEST_DATA> request = InitOnlineRequestData();
    request->tag = kSignInTag;
    if (order != nullptr) {
        request->filePath = std::make_unique<CQB_FilePath>(*order);
    }
    sign_in_again_->Expect(request.get());
    if (session.SignInAgain(request.get())) {
        // The listener frees it with the reply.
        request.release();
        return;
    }
    sign_in_again_->Expect(nullptr);
    stop_sign_in_again();
    if (order != nullptr) {
        remembered_order_ = std::make_unique<CQB_FilePath>(*order);
    }
    request.reset();
    OnSignInRequested();
}

void CQB_VemoDownloadManagerDialog::stop_sign_in_again() {
    if (sign_in_again_ != nullptr) {
        sign_in_again_->Stop();
        sign_in_again_.reset();
    }
}

void CQB_VemoDownloadManagerDialog::OnSignInAgainResult(REQUEST_DATA* request) {
    std::unique_ptr<REQUEST_DATA> owned(request);
    stop_sign_in_again();
    if (owned == nullptr) {
        return;
    }
    std::unique_ptr<CQB_FilePath> order = std::move(owned->filePath);
    const std::int32_t result = owned->result;
    owned.reset();
    if (result != 0) {
        if (order != nullptr) {
            remembered_order_ = std::move(order);
        }
        RequestSignIn();
        return;
    }
    if (order != nullptr) {
        ReadOrderFile(*order);
    } else {
        StartQueue();
    }
}

void CQB_VemoDownloadManagerDialog::OnSignInRequested() {
    CQB_VemoOnlineAccount* account = signing_in_ != nullptr ? signing_in_ : GetAccount();
    if (account == nullptr || workspace_ == nullptr) {
        return;
    }
    // Acted on once the dialog is gone: the answer may close this window.
    OnSignInResult(tarnix::ui::RunAccountSignIn(*workspace_, account->GetKind()));
}

void CQB_VemoDownloadManagerDialog::OnSignInResult(long result) {
    signing_in_ = nullptr;
    std::unique_ptr<CQB_FilePath> order = std::move(remembered_order_);
    if (result == tarnix::library::kAccountOk) {
        if (order != nullptr) {
            ReadOrderFile(*order);
        } else {
            StartQueue();
        }
    } else if (result == tarnix::library::kAccountCancelled) {
        CloseWithResult(IDCANCEL);
    }
}

void CQB_VemoDownloadManagerDialog::StartQueue() {
    if (manager_ != nullptr && manager_->Start()) {
        RefreshRows(nullptr);
    }
}

void CQB_VemoDownloadManagerDialog::StopAll() {
    if (manager_ != nullptr) {
        manager_->Stop();
    }
    RefreshRows(nullptr);
}

bool CQB_VemoDownloadManagerDialog::OpenOrderFile(const CQB_FilePath& path) {
    const int kind = tarnix::ui::OrderFileAccountKind(path);
    CQB_VemoOnlineAccount* account =
        workspace_ != nullptr ? workspace_->GetOnlineAccount(kind) : nullptr;
    if (account == nullptr || account->GetSession().IsReady(0)) {
        return ReadOrderFile(path);
    }
    sign_in_again(*account, &path);
    return false;
}

bool CQB_VemoDownloadManagerDialog::ReadOrderFile(const CQB_FilePath& path) {
    CQB_VemoDownloadManager order(GetAccountKind());
    if (manager_ == nullptr || !order.ReadOrderFile(path, false)) {
        ShowDownloadError(kResultBadOrder);
        return false;
    }
    manager_->AddItems(order);
    RefreshRows(nullptr);
    StartDownloads();
    return true;
}

void CQB_VemoDownloadManagerDialog::ShowDownloadError(std::int32_t result) {
    switch (result) {
    case 0:
        return;
    case CQB_VemoDownloadTransfer::kResultConnection:
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kConnectionFailed);
        return;
    case CQB_VemoDownloadTransfer::kResultCancelled:
        ShowErrorBoxRes(GetHwnd(), kCancelledCaption, kCancelledText);
        return;
    case kResultBadOrder:
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kBadOrderText);
        return;
    default:
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, kDownloadError, result);
        return;
    }
}

// ---- Workspace --------------------------------------------------------------------------------

namespace tarnix::ui {

std::unique_ptr<CQB_VemoWorkspacePart> MakeDownloadPart(CQB_VemoWorkspacePartKind kind,
                                                        CQB_VemoWorkspaceUI& workspace) {
    using Kind = CQB_VemoWorkspacePartKind;
    switch (kind) {
    case Kind::kDownloadManager:
        return std::make_unique<CQB_VemoDownloadManagerPart>(0, workspace);
    case Kind::kAccountDownloadManager:
        return std::make_unique<CQB_VemoDownloadManagerPart>(1, workspace);
    case Kind::kDownloadWindow:
        return std::make_unique<CQB_VemoDownloadManagerDialog>(
            &workspace, DownloadManagerOf(workspace.GetPart(Kind::kDownloadManager)));
    case Kind::kAccountDownloadWindow:
        return std::make_unique<CQB_VemoDownloadManagerDialog_Vemo>(
            &workspace, DownloadManagerOf(workspace.GetPart(Kind::kAccountDownloadManager)));
    default:
        return nullptr;
    }
}

CQB_VemoDownloadManager* DownloadManagerOf(CQB_VemoWorkspacePart* part) {
    auto* manager = dynamic_cast<CQB_VemoDownloadManagerPart*>(part);
    return manager != nullptr ? &manager->GetManager() : nullptr;
}

void CreateDownloadWindows(CQB_VemoWorkspaceUI& workspace, HWND owner) {
    for (const auto kind : {CQB_VemoWorkspacePartKind::kDownloadWindow,
                            CQB_VemoWorkspacePartKind::kAccountDownloadWindow}) {
        auto* window = dynamic_cast<CQB_VemoDownloadManagerDialog*>(workspace.GetPart(kind));
        if (window != nullptr && window->GetHwnd() == HWND()) {
            window->Create(owner);
        }
    }
}

int OrderFileAccountKind(const CQB_FilePath& path) {
    std::wstring extension = path.GetExtension();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return extension == kStoreOrderExtension ? CQB_VemoOnlineAccount::kStore
                                             : CQB_VemoOnlineAccount::kLibrary;
}

}  // namespace tarnix::ui
