// The "Download Manager" window: the queue of one store download manager, its list and buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/dialogs/dialog.h"
#include "library/account/account_session.h"
#include "ui/account/account_error_handler.h"
#include "ui/mainwindow/workspace_parts.h"

class CQB_VemoDownloadManager;
class CQB_VemoDownloadManagerItem;
class CQB_VemoDownloadManagerDialog;
class CQB_VemoOnlineAccount;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {
class AccountReplyRelay;
}

// One row per queued download: name, kind, size, progress and state.
class CQB_VemoControlDownloadManagerListView : public CQB_ControlListView {
public:
    static constexpr int kProgressColumn = 3;
    static constexpr int kStatusColumn = 4;

    // The bar's fill: 0x00E200 as a Windows colour value.
    static constexpr ::win::COLORREF kBarColour = 0x00E200;

    explicit CQB_VemoControlDownloadManagerListView(CQB_VemoDownloadManagerDialog& owner)
        : owner_(owner) {}
    ~CQB_VemoControlDownloadManagerListView() override;
    // The five columns and the bar's brush, once the list view is bound.
    bool OnAttached() override;
    // The bar of a progress cell: a one-pixel frame around `rect`, which is the content, filled
    // from its left up to the item's progress.
    void DrawProgress(::win::HDC dc, const ::win::RECT& rect,
                      const CQB_VemoDownloadManagerItem* item) const;
    // The list's custom-draw question: rows and cells are asked for, the progress cell is drawn
    // here. Answers the custom-draw result.
    ::win::LRESULT OnCustomDraw(void* header) const;
    // Null: every row anew. An item: only its progress and state cells.
    void UpdateRows(const CQB_VemoDownloadManagerItem* item);
    // The Status column takes the width the list leaves after the other columns, so that a
    // failure's reason shows whole.
    void FitStatusColumn();
    // The right edge of the filled part of a progress bar between left and right.
    static int ProgressFillRight(int left, int right, const CQB_VemoDownloadManagerItem* item);

private:
    void set_cell(int row, int column, const std::wstring& text);

    CQB_VemoDownloadManagerDialog& owner_;
    ::win::HBRUSH bar_brush_;
};

class CQB_VemoDownloadManagerDialog : public CQB_Dialog,
                                      public CQB_VemoOnlineAccountErrorHandler,
                                      public CQB_VemoWorkspacePart {
public:
    static constexpr int kResource = 538;
    static constexpr int kDialogNumber = 2933;
    static constexpr int kList = 1600;
    static constexpr int kClearCompleted = 1734;
    static constexpr int kAutoClear = 1169;
    static constexpr int kRemove = 1736;
    static constexpr int kStopStart = 1737;
    static constexpr int kRemoveAll = 1739;
    // Show flags.
    static constexpr std::uint32_t kShowStart = 1;
    static constexpr std::uint32_t kShowRefresh = 2;
    // Result code of an order that cannot be used.
    static constexpr std::int32_t kResultBadOrder = 1002;
    // The automatic sign-in's request number.
    static constexpr std::int32_t kSignInTag = 1;

    // Hands the manager its two callbacks; the destructor takes them back.
    CQB_VemoDownloadManagerDialog(CQB_VemoWorkspaceUI* workspace, CQB_VemoDownloadManager* manager);
    ~CQB_VemoDownloadManagerDialog() override;

    // The account kind the window's orders and sign-ins belong to.
    virtual int GetAccountKind() const;
    // The account of that kind; null without a main window.
    virtual CQB_VemoOnlineAccount* GetAccount() const;
    // Modeless, hidden, owned by the main window.
    bool Create(::win::HWND owner);
    // Shows the window and brings it to the top: flag 2 refreshes the rows, flag 1 starts the
    // queue when the manager may run.
    void ShowWithFlags(std::uint32_t flags);

    bool OpenOrderFile(const CQB_FilePath& path);
    bool ReadOrderFile(const CQB_FilePath& path);
    void CloseWithResult(int result);
    void ShowDownloadError(std::int32_t result);
    void RefreshRows(const CQB_VemoDownloadManagerItem* item);
    CQB_VemoDownloadManager* GetManager() const { return manager_; }
    CQB_VemoDownloadManagerItem* ItemAt(int index) const;
    int ItemCount() const;
    void OnItemChanged(const CQB_VemoDownloadManagerItem* item);
    void OnItemDownloadFinished(const CQB_FilePath& path, const CQB_WString& file_type,
                                std::int32_t state);
    // Signs the account in first when its session is not ready and something waits.
    void StartDownloads();
    // The automatic sign-in's reply, on the window's thread.
    void OnSignInAgainResult(REQUEST_DATA* request);
    // The sign-in dialog's answer: 0 reads the remembered order or starts the queue, 1001 closes
    // the window with 2; the remembered order is forgotten either way.
    virtual void OnSignInResult(long result);
    void OnSignInRequested() override;
    void StopAll();
    void OnRemoveConfirmed(int answer);
    void OnRemoveAllConfirmed(int answer);
    void StartQueue();
    void OnClearCompleted();
    void OnRemove();
    void OnRemoveAll();
    void OnStopStart();
    void OnListClick();
    // Runs what the transfer threads reported; the window's own message does it as well.
    void DeliverReports();

    CQB_VemoControlDownloadManagerListView& List() { return list_; }
    CQB_ControlButton& StopStartButton() { return stop_start_; }
    CQB_ControlButton& RemoveButton() { return remove_; }
    // The order waiting for the user's sign-in; null when none waits.
    const CQB_FilePath* GetRememberedOrder() const { return remembered_order_.get(); }
    // What CloseWithResult was last given; 0 before.
    int GetCloseResult() const { return close_result_; }

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnMessage(::win::MSG* msg) override;

private:
    struct Finished {
        CQB_FilePath path;
        CQB_WString file_type;
        std::int32_t state;
    };
    static void item_changed(CQB_VemoDownloadManagerItem* item, void* self);
    static void item_done(CQB_VemoDownloadManagerItem* item, void* self);
    void report(const CQB_VemoDownloadManagerItem* item, std::unique_ptr<Finished> finished);
    void set_stop_start(bool running);
    CQB_VemoDownloadManagerItem* selected_item() const;
    void detach_manager();
    // The automatic sign-in of `account`, carrying the order path when there is one.
    void sign_in_again(CQB_VemoOnlineAccount& account, const CQB_FilePath* order);
    void stop_sign_in_again();

    CQB_VemoWorkspaceUI* workspace_;
    CQB_VemoDownloadManager* manager_;
    CQB_VemoControlDownloadManagerListView list_{*this};
    CQB_ControlButton clear_completed_;
    CQB_ControlButton remove_;
    CQB_ControlButton remove_all_;
    CQB_ControlButton stop_start_;
    CQB_ControlCheckBox auto_clear_;
    CQB_DialogAnchorList anchors_;
    int first_width_ = 0;
    int first_height_ = 0;
    std::uint32_t show_flags_ = 0;
    std::unique_ptr<CQB_FilePath> remembered_order_;
    std::unique_ptr<tarnix::ui::AccountReplyRelay> sign_in_again_;
    // The account whose sign-in the window waits for.
    CQB_VemoOnlineAccount* signing_in_ = nullptr;
    int close_result_ = 0;

    // Filled by the transfer threads, emptied on the window's thread.
    std::mutex reports_lock_;
    std::vector<const CQB_VemoDownloadManagerItem*> changed_;
    std::vector<std::unique_ptr<Finished>> finished_;
    bool report_posted_ = false;
};

// The store account's variant, for the library account's manager.
class CQB_VemoDownloadManagerDialog_Vemo : public CQB_VemoDownloadManagerDialog {
public:
    using CQB_VemoDownloadManagerDialog::CQB_VemoDownloadManagerDialog;
    int GetAccountKind() const override { return 1; }
};

namespace tarnix::ui {

// The workspace's download managers and their windows; null for other kinds.
std::unique_ptr<CQB_VemoWorkspacePart> MakeDownloadPart(CQB_VemoWorkspacePartKind kind,
                                                        CQB_VemoWorkspaceUI& workspace);
// The manager of a download manager part, or null.
CQB_VemoDownloadManager* DownloadManagerOf(CQB_VemoWorkspacePart* part);
// Creates both windows, hidden, owned by the main window.
void CreateDownloadWindows(CQB_VemoWorkspaceUI& workspace, ::win::HWND owner);
// The account an order file signs in to: the store's for ".vemoorder" in any case, else the
// library's, as the file's route through the extension table chose its manager.
int OrderFileAccountKind(const CQB_FilePath& path);

}  // namespace tarnix::ui
