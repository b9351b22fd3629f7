// The store download queue: items read from order documents, fetched one at a time and filed
// into the download folder of their file type.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

struct _xmlNode;
class CQB_VemoDownloadManager;

// One queued file.
class CQB_VemoDownloadManagerItem {
public:
    enum State : std::int32_t {
        kWaiting = 0,
        kDownloading = 1,
        kFinished = 2,
        kFailed = 3,
        kCancelled = 4,
    };

    CQB_VemoDownloadManagerItem() = default;
    CQB_VemoDownloadManagerItem(const CQB_VemoDownloadManagerItem&) = delete;
    CQB_VemoDownloadManagerItem& operator=(const CQB_VemoDownloadManagerItem&) = delete;

    // False when a required attribute is missing or the id is 0.
    bool ReadFromXml(_xmlNode* element);
    // "id:k:size:type:name"; false for two characters or fewer, id 0 or no name.
    bool ReadFromText(const char* text);

    std::uint32_t GetId() const { return id_; }
    void SetId(std::uint32_t id) { id_ = id; }
    std::uint32_t GetK() const { return k_; }
    void SetK(std::uint32_t k) { k_ = k; }
    std::uint32_t GetSize() const { return size_; }
    void SetSize(std::uint32_t size) { size_ = size; }
    // The names are copies: the transfer's thread sets the server's name (and so the
    // extension) while the window's list reads them.
    CQB_WString GetName() const;
    // Both name setters also set the extension.
    void SetName(const wchar_t* name);
    void SetServerFileName(const wchar_t* name);
    CQB_WString GetServerFileName() const;
    CQB_WString GetExtension() const;
    const CQB_WString& GetFileType() const { return file_type_; }
    void SetFileType(const wchar_t* type) { file_type_.Set(type); }
    const CQB_WString& GetC() const { return c_; }
    void SetC(const wchar_t* text) { c_.Set(text); }
    const CQB_WString& GetCn() const { return cn_; }
    void SetCn(const wchar_t* text) { cn_.Set(text); }
    const CQB_WString& GetA() const { return a_; }
    void SetA(const wchar_t* text) { a_.Set(text); }
    // "cn (a)".
    std::wstring FormatFolderName() const;
    const CQB_FilePath& GetFilePath() const { return file_path_; }
    void SetFilePath(const CQB_FilePath& path) { file_path_ = path; }
    // Where the file is fetched from: order attribute "u". The online account's download request
    // would name it; without an account an item needs its own address.
    const std::string& GetAddress() const { return address_; }
    void SetAddress(std::string address) { address_ = std::move(address); }

    std::int32_t GetProgress() const { return progress_; }
    // Above 100 counts as 100; the same value again answers 100 and notifies nobody.
    std::int32_t SetProgress(std::int32_t percent);
    bool GetFlagA() const { return flag_a_; }
    bool GetFlagB() const { return flag_b_; }
    void SetFlagB(bool flag) { flag_b_ = flag; }
    std::int32_t GetState() const { return state_; }
    void SetState(std::int32_t state) { state_ = state; }
    CQB_VemoDownloadManager* GetManager() const { return manager_; }
    void SetManager(CQB_VemoDownloadManager* manager) { manager_ = manager; }
    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    // Why the item failed, for its row; empty while it has not failed. Set on the transfer's
    // thread, read on the UI thread.
    std::wstring GetFailureReason() const;
    void SetFailureReason(std::wstring reason);

private:
    // With text_lock_ held.
    void set_extension_from(const CQB_WString& name);

    std::uint32_t id_ = 0;
    std::uint32_t k_ = 0;
    std::uint32_t size_ = 0;
    CQB_WString name_;
    CQB_WString extension_;
    CQB_WString file_type_;
    CQB_WString c_;
    CQB_WString cn_;
    CQB_WString a_;
    CQB_WString server_file_name_;
    CQB_FilePath file_path_;
    std::string address_;
    std::atomic<std::int32_t> progress_{0};
    CQB_VemoDownloadManager* manager_ = nullptr;
    bool checked_ = true;
    bool flag_a_ = false;
    bool flag_b_ = false;
    std::atomic<std::int32_t> state_{kWaiting};
    std::wstring failure_reason_;
    // Guards the names, the extension and the failure reason.
    mutable std::mutex text_lock_;
};

// Fetches one item. `done` runs once, on the transfer's own thread, with 0 for a written file or
// the result code of the failure (kResultConnection, kResultCancelled, kResultRefusedName or an
// HTTP status); the item's state and file path are set before it runs.
class CQB_VemoDownloadTransfer {
public:
    static constexpr std::int32_t kResultConnection = 6;
    static constexpr std::int32_t kResultCancelled = 1001;
    static constexpr std::int32_t kResultRefusedName = 1003;
    // The answer is not the file the item announced (a page, another kind of file).
    static constexpr std::int32_t kResultNotTheDesign = 1004;
    // A redirect elsewhere, a time-out or an answer past the size cap.
    static constexpr std::int32_t kResultRefusedTransfer = 1005;

    virtual ~CQB_VemoDownloadTransfer() = default;
    // False: nothing started and `done` never runs.
    virtual bool Start(CQB_VemoDownloadManagerItem* item, const CQB_FilePath& folder,
                       std::function<void(std::int32_t)> done) = 0;
    virtual bool Cancel() = 0;
};

// Where finished files go without a done callback: the main window.
class CQB_VemoDownloadedFileSink {
public:
    virtual ~CQB_VemoDownloadedFileSink() = default;
    virtual void OnDownloadedFile(const CQB_FilePath& path) = 0;
};

// The item list, the running item and the callbacks are shared by the window's thread and the
// transfers' threads: every access holds the manager's lock, and an item whose transfer starts,
// runs or ends is never deleted.
class CQB_VemoDownloadManager {
public:
    using ItemCallback = void (*)(CQB_VemoDownloadManagerItem* item, void* user);
    using TransferFactory = std::function<std::unique_ptr<CQB_VemoDownloadTransfer>()>;

    // The folders finished files are filed in, and the one transfers write to.
    struct Folders {
        CQB_FilePath designs;
        CQB_FilePath projects;
        CQB_FilePath patterns;
        CQB_FilePath fonts;
        CQB_FilePath transfers;
    };

    // Account kind 0 is the store's, 1 the library's. Without a sink the manager only collects
    // items unless a done callback is set.
    explicit CQB_VemoDownloadManager(int account_kind, CQB_VemoDownloadedFileSink* sink = nullptr);
    CQB_VemoDownloadManager(const CQB_VemoDownloadManager&) = delete;
    CQB_VemoDownloadManager& operator=(const CQB_VemoDownloadManager&) = delete;
    // Cancels a running transfer and waits for it.
    virtual ~CQB_VemoDownloadManager();

    int GetAccountKind() const { return account_kind_; }
    // The application folders' download folders unless set.
    void SetFolders(Folders folders);
    // HTTP transfers unless set.
    void SetTransferFactory(TransferFactory factory) { factory_ = std::move(factory); }

    CQB_VemoDownloadManagerItem* FindPendingById(std::uint32_t id) const;
    void AddItems(CQB_VemoDownloadManager& other);
    bool AddItem(std::unique_ptr<CQB_VemoDownloadManagerItem> item);
    CQB_VemoDownloadManagerItem* ItemAt(int index) const;
    int IndexOf(const CQB_VemoDownloadManagerItem* item) const;
    std::size_t ItemCount() const;
    // The running item is never deleted: false for it, as for an absent one.
    bool RemoveItem(CQB_VemoDownloadManagerItem* item);
    void DeleteAll();
    void DeleteCompleted();
    void SetAllChecked(bool checked);
    void DeleteUnchecked();
    // The items as they are now; they stay while only the caller's thread deletes items.
    std::vector<CQB_VemoDownloadManagerItem*> Items() const;
    void NotifyItem(CQB_VemoDownloadManagerItem* item);
    void OnItemFinished(CQB_VemoDownloadManagerItem* item, bool continue_queue);

    bool ReadOrderFile(const CQB_FilePath& path, bool delete_after_reading);
    bool ParseOrder(const void* data, std::size_t length);
    void ReadOrderItems(_xmlNode* element);
    // The last order read named more items than an order may hold; the rest was dropped.
    bool WasOrderCut() const { return order_cut_; }
    // What a synchronisation reply may queue: false, and every item dropped, when the reply
    // named more than an order may hold; otherwise the items whose name is no plain file name,
    // whose id came before or that the check named as held are dropped.
    bool KeepSyncReplyItems(const std::vector<std::int32_t>& held_ids);

    bool StartItem(CQB_VemoDownloadManagerItem* item);
    bool Start();
    void Stop();
    bool IsRunning() const;
    // True while a transfer starts, runs or its end is being filed and reported.
    bool IsBusy() const;
    // Not stopped and no transfer starting, running or ending: the next one may start. One
    // short look under the lock, never waiting on a transfer.
    bool IsIdle() const;
    // Waits for a cancelled transfer to end; false when it still runs after the time.
    bool WaitUntilIdle(int milliseconds) const;
    CQB_VemoDownloadManagerItem* NextItem(const CQB_VemoDownloadManagerItem* after) const;
    CQB_VemoDownloadManagerItem* CurrentItem() const;

    // Once these return, the callback they replace is not running and is never called again.
    void SetItemCallback(ItemCallback callback, void* user);
    void SetDoneCallback(ItemCallback callback, void* user);

    // The file type's download folder; empty for types that stay in the transfer folder.
    CQB_FilePath TargetFolderFor(const CQB_VemoDownloadManagerItem& item) const;

private:
    using ItemList = std::vector<std::unique_ptr<CQB_VemoDownloadManagerItem>>;
    struct Callback {
        ItemCallback function = nullptr;
        void* user = nullptr;
    };

    // False when no callback is set.
    bool call(const Callback& callback, CQB_VemoDownloadManagerItem* item);
    void set_callback(Callback& callback, ItemCallback function, void* user);
    // The rest of a start once `item` is claimed.
    bool run_start(CQB_VemoDownloadManagerItem* item);
    // The item's end has been filed and reported.
    void end_item(const CQB_VemoDownloadManagerItem* item);
    void on_transfer_finished(std::int32_t result);
    Folders filing_folders() const;
    void file_item(CQB_VemoDownloadManagerItem& item);
    // These run with lock_ held.
    ItemList::const_iterator find_locked(const CQB_VemoDownloadManagerItem* item) const;
    CQB_VemoDownloadManagerItem* find_pending_locked(std::uint32_t id) const;
    CQB_VemoDownloadManagerItem* next_item_locked(const CQB_VemoDownloadManagerItem* after) const;
    bool busy_locked() const;
    // Its transfer starts, runs or ends.
    bool in_use_locked(const CQB_VemoDownloadManagerItem* item) const;
    // Makes `item`, still in the list, the one being started; false when a start may not begin.
    bool claim_locked(CQB_VemoDownloadManagerItem* item);
    // Deletes the doomed items that are not in use; how many went.
    std::size_t erase_locked(const std::function<bool(const CQB_VemoDownloadManagerItem&)>& doomed);

    int account_kind_;
    CQB_VemoDownloadedFileSink* sink_;
    mutable std::mutex lock_;
    // Guarded by lock_.
    bool stopped_ = false;
    bool closing_ = false;
    // The ended transfers' items still being filed and reported, one entry per end.
    std::vector<const CQB_VemoDownloadManagerItem*> ending_;
    // A transfer is being made and started outside the lock; a Stop meanwhile cancels it after.
    bool starting_ = false;
    bool cancel_pending_ = false;
    std::condition_variable start_done_;
    std::unique_ptr<CQB_VemoDownloadTransfer> session_;
    // The transfer that ended last; its thread may still be unwinding from its callback.
    std::unique_ptr<CQB_VemoDownloadTransfer> retired_;

    ItemList items_;
    CQB_VemoDownloadManagerItem* current_ = nullptr;

    // Held while a callback runs: a callback and its user are set and read together, and a
    // setter waits for the callback it replaces. Recursive for a callback that sets one.
    std::recursive_mutex callbacks_lock_;
    Callback item_callback_;
    Callback done_callback_;
    Folders folders_;
    bool folders_set_ = false;
    bool order_cut_ = false;
    TransferFactory factory_;
};

namespace tarnix::library {

// True for a plain file or folder name: not empty, not "." or "..", no path separator, no
// control character, at most 255 bytes in UTF-8. Names from a server or an order must pass it
// before they name anything on disk.
bool IsSafeDownloadName(const std::wstring& name);

// The list view's texts: kind by extension (case-sensitive), size in kb or MB, state.
std::wstring DownloadKindText(const std::wstring& extension);
std::wstring DownloadSizeText(std::uint32_t bytes);
std::wstring DownloadStateText(std::int32_t state);
// The row's status: the state, and for a failed item its reason after it.
std::wstring DownloadRowStateText(const CQB_VemoDownloadManagerItem& item);

// Where the main window takes a finished item, by its file type in any case.
enum class FinishedDownloadUse { kNone, kDesign, kProject, kPattern, kFont };
FinishedDownloadUse FinishedDownloadUseOf(const std::wstring& file_type);

}  // namespace tarnix::library
