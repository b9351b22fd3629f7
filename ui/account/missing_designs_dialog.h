// "Sync Library": the purchases of the signed-in account that the library lacks, asked of the
// store with the ids the library databases hold, listed with check boxes; the ticked ones go to
// the account's download manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/worker_thread.h"
#include "library/account/account_session.h"
#include "library/download/download_manager.h"
#include "ui/account/account_error_handler.h"

class CQB_VemoOnlineAccount;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {
class AccountReplyRelay;
}

class CQB_VemoMissingDesignsDialog : public CQB_Dialog, public CQB_VemoOnlineAccountErrorHandler {
public:
    static constexpr int kResource = 550;
    static constexpr int kDialogNumber = 2934;
    static constexpr int kMarquee = 1851;
    static constexpr int kStatus = 1852;
    static constexpr int kList = 1600;
    static constexpr int kCheckAll = 1169;
    static constexpr int kDownload = 1738;
    // The store reports a reply it cannot give with this; the user is told the sign-in's text.
    static constexpr std::int32_t kSyncRefused = 148;
    // The sign-in did not start.
    static constexpr std::int32_t kSignInNotStarted = 7;
    static constexpr std::int32_t kRequestTag = 1;

    // The collecting manager is made for the store account; `kinds` is the kind mask sent.
    CQB_VemoMissingDesignsDialog(CQB_VemoWorkspaceUI* workspace, std::uint32_t kinds);
    ~CQB_VemoMissingDesignsDialog() override;

    virtual CQB_VemoOnlineAccount* GetAccount() const;
    // 1 hands the remaining items to the download manager of the account's kind and shows its
    // window; any other result ends the dialog with it.
    virtual void EndWithResult(int result);
    void OnSyncResult(REQUEST_DATA* request);
    void OnSignInResult(long result);
    void ShowItems() { OnAccountNotice(); }
    CQB_VemoDownloadManagerItem* ItemAt(int index) const { return collector_->ItemAt(index); }
    void SignInRun(CQB_DialogWorkerThreadParams* params);
    std::intptr_t SignInDone(CQB_DialogWorkerThreadParams* params);
    // The four database steps, then the store's check; false when it was not sent.
    bool StartSync();
    void FillList();
    void SetAllRowsChecked();

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnMessage(::win::MSG* msg) override;
    void WorkerThreadRun(CQB_DialogWorkerThreadParams* params) override { SignInRun(params); }
    std::intptr_t WorkerThreadDone(CQB_DialogWorkerThreadParams* params) override {
        return SignInDone(params);
    }
    void OnSignInRequested() override;
    void OnAccountNotice() override { FillList(); }
    // The error boxes belong to the dialog: it is active again when they close.
    ::win::HWND GetOwnerWindow() override { return GetHwnd(); }

    std::uint32_t GetKinds() const { return kinds_; }
    CQB_VemoDownloadManager& Collector() { return *collector_; }
    CQB_ControlListView& List() { return list_; }
    // The id lists the last check sent.
    const std::vector<std::int32_t>& SentLibraryIds() const { return sent_library_; }
    const std::vector<std::int32_t>& SentIndexIds() const { return sent_index_; }
    std::int32_t GetSignInResult() const { return sign_in_result_; }
    // The store's answer to the check has not been read yet.
    bool IsWaitingForStore() const { return sync_ != nullptr; }
    // The store's reply could not be used: too many items.
    bool WasReplyRefused() const { return reply_refused_; }

protected:
    void replace_collector(int account_kind);

private:
    void stop_sync();
    bool row_checked(int row) const;

    CQB_VemoWorkspaceUI* workspace_;
    std::uint32_t kinds_;
    CQB_DialogWorkerThreadParams sign_in_params_;
    std::int32_t sign_in_result_ = 0;
    CQB_ControlListView list_;
    CQB_ControlCheckBox check_all_;
    CQB_ControlButton cancel_;
    CQB_ControlButton download_;
    CQB_ControlProgressBar marquee_;
    CQB_ControlStaticText status_;
    CQB_DialogAnchorList anchors_;
    int first_width_ = 0;
    int first_height_ = 0;
    std::unique_ptr<CQB_VemoDownloadManager> collector_;
    std::unique_ptr<tarnix::ui::AccountReplyRelay> sync_;
    std::vector<std::int32_t> sent_library_;
    std::vector<std::int32_t> sent_index_;
    bool reply_refused_ = false;
};

// The library account's variant, the one the main window opens.
class CQB_VemoMissingDesignsDialogVemo : public CQB_VemoMissingDesignsDialog {
public:
    CQB_VemoMissingDesignsDialogVemo(CQB_VemoWorkspaceUI* workspace, std::uint32_t kinds);
    CQB_VemoOnlineAccount* GetAccount() const override;
};

namespace tarnix::ui {

// The row texts: the kind of a file type (exact) and the name cut to 255 characters.
std::wstring MissingDesignKindText(const std::wstring& file_type);
std::wstring MissingDesignNameText(const std::wstring& name);

}  // namespace tarnix::ui
