#include "library/download/download_manager.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_set>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/xml/xml_reader.h"
#include "document/instance/app_folders.h"
#include "library/download/http_transfer.h"

namespace {

using tarnix::core::xml_attribute;
using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_next_element;

// An order attribute's text; false when the element lacks it.
bool read_number(_xmlNode* element, const char* name, std::uint32_t& out) {
    CQB_WString text;
    if (!xml_attribute(element, name, text)) {
        return false;
    }
    CQB_XmlNode node(text.c_str());
    out = node.GetUInt();
    return true;
}

bool equals_any(const CQB_WString& text, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&text](const wchar_t* name) { return text.Equals(name, false); });
}

std::uint32_t parse_field(const std::string& text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    return value > 0xFFFFFFFFul ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace

// ---- Item -------------------------------------------------------------------------------------

void CQB_VemoDownloadManagerItem::set_extension_from(const CQB_WString& name) {
    const wchar_t* dot = std::wcsrchr(name.c_str(), L'.');
    extension_.Set(dot != nullptr ? dot + 1 : L"");
}

CQB_WString CQB_VemoDownloadManagerItem::GetName() const {
    std::lock_guard<std::mutex> hold(text_lock_);
    return name_;
}

void CQB_VemoDownloadManagerItem::SetName(const wchar_t* name) {
    std::lock_guard<std::mutex> hold(text_lock_);
    name_.Set(name);
    set_extension_from(name_);
}

CQB_WString CQB_VemoDownloadManagerItem::GetServerFileName() const {
    std::lock_guard<std::mutex> hold(text_lock_);
    return server_file_name_;
}

void CQB_VemoDownloadManagerItem::SetServerFileName(const wchar_t* name) {
    std::lock_guard<std::mutex> hold(text_lock_);
    server_file_name_.Set(name);
    set_extension_from(server_file_name_);
}

CQB_WString CQB_VemoDownloadManagerItem::GetExtension() const {
    std::lock_guard<std::mutex> hold(text_lock_);
    return extension_;
}

std::wstring CQB_VemoDownloadManagerItem::GetFailureReason() const {
    std::lock_guard<std::mutex> hold(text_lock_);
    return failure_reason_;
}

void CQB_VemoDownloadManagerItem::SetFailureReason(std::wstring reason) {
    std::lock_guard<std::mutex> hold(text_lock_);
    failure_reason_ = std::move(reason);
}

std::wstring CQB_VemoDownloadManagerItem::FormatFolderName() const {
    return std::wstring(cn_.c_str()) + L" (" + a_.c_str() + L")";
}

std::int32_t CQB_VemoDownloadManagerItem::SetProgress(std::int32_t percent) {
    percent = std::min(percent, 100);
    if (percent == progress_) {
        return 100;
    }
    progress_ = percent;
    if (manager_ != nullptr) {
        manager_->NotifyItem(this);
    }
    return percent;
}

bool CQB_VemoDownloadManagerItem::ReadFromXml(_xmlNode* element) {
    id_ = 0;
    cn_.Set(L"");
    CQB_WString name;
    if (!read_number(element, "i", id_) || !read_number(element, "k", k_) ||
        !read_number(element, "s", size_) || !xml_attribute(element, "ft", file_type_) ||
        !xml_attribute(element, "c", c_) || !xml_attribute(element, "n", name)) {
        return false;
    }
    SetName(name.c_str());
    xml_attribute(element, "a", a_);
    xml_attribute(element, "cn", cn_);
    std::string address;
    if (xml_attribute(element, "u", address)) {
        address_ = std::move(address);
    }
    return id_ != 0;
}

bool CQB_VemoDownloadManagerItem::ReadFromText(const char* text) {
    if (text == nullptr || std::strlen(text) <= 2) {
        return false;
    }
    const std::string whole(text);
    std::size_t start = 0;
    std::string fields[4];
    for (std::string& field : fields) {
        const std::size_t colon = whole.find(':', start);
        if (colon == std::string::npos) {
            return false;
        }
        field = whole.substr(start, colon - start);
        start = colon + 1;
    }
    id_ = parse_field(fields[0]);
    k_ = parse_field(fields[1]);
    size_ = parse_field(fields[2]);
    file_type_.SetUtf8(fields[3].c_str());
    if (id_ == 0 || start >= whole.size()) {
        return false;
    }
    SetName(CQB_WString::FromUtf8(whole.c_str() + start).c_str());
    return true;
}

// ---- Manager ----------------------------------------------------------------------------------

CQB_VemoDownloadManager::CQB_VemoDownloadManager(int account_kind, CQB_VemoDownloadedFileSink* sink)
    : account_kind_(account_kind), sink_(sink) {
    folders_.transfers.SetInTempFolder(L"Downloads", true);
    factory_ = [] { return std::make_unique<CQB_VemoHttpDownloadTransfer>(); };
}

CQB_VemoDownloadManager::~CQB_VemoDownloadManager() {
    std::unique_ptr<CQB_VemoDownloadTransfer> session;
    std::unique_ptr<CQB_VemoDownloadTransfer> retired;
    {
        std::unique_lock<std::mutex> guard(lock_);
        closing_ = true;
        stopped_ = true;
        // A start on another thread still uses the transfer.
        start_done_.wait(guard, [this] { return !starting_; });
        session = std::move(session_);
        retired = std::move(retired_);
    }
    if (session) {
        session->Cancel();
    }
    // Their destructors wait for the transfer threads, whose callbacks now return at once.
    session.reset();
    retired.reset();
}

void CQB_VemoDownloadManager::SetFolders(Folders folders) {
    folders_ = std::move(folders);
    folders_set_ = true;
}

// The application folders are set up after the main window's managers are made: read them when
// a file is filed.
CQB_VemoDownloadManager::Folders CQB_VemoDownloadManager::filing_folders() const {
    Folders folders = folders_;
    const CQB_VemoAppFolders* app = folders_set_ ? nullptr : GetAppFolders();
    if (app != nullptr) {
        folders.designs = app->paths[CQB_VemoAppFolders::kDesignDownloads];
        folders.projects = app->paths[CQB_VemoAppFolders::kProjectDownloads];
        folders.patterns = app->paths[CQB_VemoAppFolders::kPatternDownloads];
        folders.fonts = app->paths[CQB_VemoAppFolders::kFontDownloads];
    }
    return folders;
}

CQB_VemoDownloadManager::ItemList::const_iterator CQB_VemoDownloadManager::find_locked(
    const CQB_VemoDownloadManagerItem* item) const {
    return std::find_if(items_.begin(), items_.end(),
                        [item](const auto& entry) { return entry.get() == item; });
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::find_pending_locked(std::uint32_t id) const {
    for (const auto& item : items_) {
        if (item->GetId() == id && item->GetState() != CQB_VemoDownloadManagerItem::kFinished) {
            return item.get();
        }
    }
    return nullptr;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::FindPendingById(std::uint32_t id) const {
    std::lock_guard<std::mutex> guard(lock_);
    return find_pending_locked(id);
}

void CQB_VemoDownloadManager::AddItems(CQB_VemoDownloadManager& other) {
    if (&other == this) {
        return;
    }
    std::scoped_lock guard(lock_, other.lock_);
    for (auto& item : other.items_) {
        if (find_pending_locked(item->GetId()) != nullptr) {
            continue;
        }
        item->SetManager(this);
        items_.push_back(std::move(item));
    }
    other.items_.clear();
    other.current_ = nullptr;
}

bool CQB_VemoDownloadManager::AddItem(std::unique_ptr<CQB_VemoDownloadManagerItem> item) {
    if (!item) {
        return false;
    }
    item->SetManager(this);
    std::lock_guard<std::mutex> guard(lock_);
    items_.push_back(std::move(item));
    return true;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::ItemAt(int index) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)].get();
}

int CQB_VemoDownloadManager::IndexOf(const CQB_VemoDownloadManagerItem* item) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = find_locked(item);
    return item != nullptr && found != items_.end() ? static_cast<int>(found - items_.begin())
                                                    : -1;
}

std::size_t CQB_VemoDownloadManager::ItemCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return items_.size();
}

std::vector<CQB_VemoDownloadManagerItem*> CQB_VemoDownloadManager::Items() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<CQB_VemoDownloadManagerItem*> items;
    items.reserve(items_.size());
    for (const auto& item : items_) {
        items.push_back(item.get());
    }
    return items;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::CurrentItem() const {
    std::lock_guard<std::mutex> guard(lock_);
    return current_;
}

bool CQB_VemoDownloadManager::busy_locked() const {
    return session_ != nullptr || starting_ || !ending_.empty();
}

bool CQB_VemoDownloadManager::in_use_locked(const CQB_VemoDownloadManagerItem* item) const {
    return (item == current_ && (session_ != nullptr || starting_)) ||
           std::find(ending_.begin(), ending_.end(), item) != ending_.end();
}

std::size_t CQB_VemoDownloadManager::erase_locked(
    const std::function<bool(const CQB_VemoDownloadManagerItem&)>& doomed) {
    // The running transfer writes into its item, and an ended one files it, until they are done.
    const std::size_t erased = std::erase_if(items_, [this, &doomed](const auto& item) {
        return doomed(*item) && !in_use_locked(item.get());
    });
    if (find_locked(current_) == items_.end()) {
        current_ = nullptr;
    }
    return erased;
}

bool CQB_VemoDownloadManager::RemoveItem(CQB_VemoDownloadManagerItem* item) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto is_item = [item](const CQB_VemoDownloadManagerItem& entry) {
        return &entry == item;
    };
    return item != nullptr && erase_locked(is_item) == 1;
}

void CQB_VemoDownloadManager::DeleteAll() {
    std::lock_guard<std::mutex> guard(lock_);
    erase_locked([](const CQB_VemoDownloadManagerItem&) { return true; });
}

void CQB_VemoDownloadManager::DeleteCompleted() {
    std::lock_guard<std::mutex> guard(lock_);
    erase_locked([](const CQB_VemoDownloadManagerItem& item) {
        return item.GetState() == CQB_VemoDownloadManagerItem::kFinished;
    });
}

void CQB_VemoDownloadManager::SetAllChecked(bool checked) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& item : items_) {
        item->SetChecked(checked);
    }
}

void CQB_VemoDownloadManager::DeleteUnchecked() {
    std::lock_guard<std::mutex> guard(lock_);
    erase_locked([](const CQB_VemoDownloadManagerItem& item) { return !item.IsChecked(); });
}

bool CQB_VemoDownloadManager::call(const Callback& callback, CQB_VemoDownloadManagerItem* item) {
    std::lock_guard<std::recursive_mutex> guard(callbacks_lock_);
    if (callback.function == nullptr) {
        return false;
    }
    callback.function(item, callback.user);
    return true;
}

void CQB_VemoDownloadManager::set_callback(Callback& callback, ItemCallback function, void* user) {
    std::lock_guard<std::recursive_mutex> guard(callbacks_lock_);
    callback = Callback{function, user};
}

void CQB_VemoDownloadManager::NotifyItem(CQB_VemoDownloadManagerItem* item) {
    call(item_callback_, item);
}

void CQB_VemoDownloadManager::SetItemCallback(ItemCallback callback, void* user) {
    set_callback(item_callback_, callback, user);
}

void CQB_VemoDownloadManager::SetDoneCallback(ItemCallback callback, void* user) {
    set_callback(done_callback_, callback, user);
}

bool CQB_VemoDownloadManager::ReadOrderFile(const CQB_FilePath& path, bool delete_after_reading) {
    if (path.IsEmpty()) {
        return false;
    }
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    if (!bytes) {
        return false;
    }
    if (delete_after_reading) {
        path.DeleteFile();
    }
    return ParseOrder(bytes.get(), size);
}

bool CQB_VemoDownloadManager::ParseOrder(const void* data, std::size_t length) {
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (data == nullptr || !reader.LoadMemory(data, length)) {
        return false;
    }
    _xmlNode* root = reader.GetRootElement();
    for (_xmlNode* child = root ? xml_first_element(root) : nullptr; child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "salesorder")) {
            ReadOrderItems(child);
            return true;
        }
    }
    return false;
}

void CQB_VemoDownloadManager::ReadOrderItems(_xmlNode* element) {
    // An order names at most this many files; the rest is dropped.
    constexpr std::size_t kMaxOrderItems = 10000;
    std::size_t read = 0;
    order_cut_ = false;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const char* name = xml_element_name(child);
        if (std::strcmp(name, "file") != 0 && std::strcmp(name, "project") != 0) {
            continue;
        }
        if (read == kMaxOrderItems) {
            order_cut_ = true;
            break;
        }
        ++read;
        auto item = std::make_unique<CQB_VemoDownloadManagerItem>();
        item->SetManager(this);
        if (item->ReadFromXml(child)) {
            AddItem(std::move(item));
        }
    }
}

bool CQB_VemoDownloadManager::KeepSyncReplyItems(const std::vector<std::int32_t>& held_ids) {
    if (order_cut_) {
        DeleteAll();
        return false;
    }
    std::unordered_set<std::uint32_t> seen(held_ids.begin(), held_ids.end());
    std::lock_guard<std::mutex> guard(lock_);
    erase_locked([&seen](const CQB_VemoDownloadManagerItem& item) {
        return !tarnix::library::IsSafeDownloadName(item.GetName().c_str()) ||
               !seen.insert(item.GetId()).second;
    });
    return true;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::NextItem(
    const CQB_VemoDownloadManagerItem* after) const {
    std::lock_guard<std::mutex> guard(lock_);
    return next_item_locked(after);
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::next_item_locked(
    const CQB_VemoDownloadManagerItem* after) const {
    const auto waiting = [](const auto& item) {
        return item->GetState() == CQB_VemoDownloadManagerItem::kWaiting;
    };
    if (after != nullptr) {
        const auto at = find_locked(after);
        if (at != items_.end()) {
            const auto next = std::find_if(at + 1, items_.end(), waiting);
            if (next != items_.end()) {
                return next->get();
            }
        }
    }
    const auto first = std::find_if(items_.begin(), items_.end(), waiting);
    if (first != items_.end()) {
        return first->get();
    }
    const auto retry = std::find_if(items_.begin(), items_.end(), [](const auto& item) {
        return item->GetState() == CQB_VemoDownloadManagerItem::kFailed ||
               item->GetState() == CQB_VemoDownloadManagerItem::kCancelled;
    });
    return retry != items_.end() ? retry->get() : nullptr;
}

// The item is picked and claimed in one hold of the lock: no other thread deletes it or starts
// a transfer in between.
bool CQB_VemoDownloadManager::claim_locked(CQB_VemoDownloadManagerItem* item) {
    if (session_ || starting_ || item == nullptr || closing_ || !factory_ ||
        find_locked(item) == items_.end() ||
        std::find(ending_.begin(), ending_.end(), item) != ending_.end()) {
        return false;
    }
    starting_ = true;
    cancel_pending_ = false;
    current_ = item;
    return true;
}

bool CQB_VemoDownloadManager::Start() {
    CQB_VemoDownloadManagerItem* item = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopped_ = false;
        if (session_ || starting_) {
            return false;
        }
        item = next_item_locked(nullptr);
        if (!claim_locked(item)) {
            return false;
        }
    }
    return run_start(item);
}

bool CQB_VemoDownloadManager::StartItem(CQB_VemoDownloadManagerItem* item) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopped_ = false;
        if (!claim_locked(item)) {
            return false;
        }
    }
    return run_start(item);
}

// The transfer is made and started outside the lock: starting touches the disk and the network,
// and the window's idle test must not wait on that. `starting_` keeps a second start out and
// holds the transfer's own report back until its start has returned.
bool CQB_VemoDownloadManager::run_start(CQB_VemoDownloadManagerItem* item) {
    TransferFactory factory;
    CQB_FilePath folder;
    {
        std::lock_guard<std::mutex> guard(lock_);
        factory = factory_;
        folder = folders_.transfers;
    }
    std::unique_ptr<CQB_VemoDownloadTransfer> made = factory();
    CQB_VemoDownloadTransfer* transfer = made.get();
    {
        std::lock_guard<std::mutex> guard(lock_);
        session_ = std::move(made);
    }
    folder.CreateFolder();
    // The transfer reports back on its own thread; its report waits until this start is over.
    const bool started =
        transfer != nullptr &&
        transfer->Start(item, folder, [this](std::int32_t result) { on_transfer_finished(result); });
    bool closing = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        starting_ = false;
        closing = closing_;
        if (started && cancel_pending_) {
            transfer->Cancel();
        }
        cancel_pending_ = false;
        if (!started) {
            session_.reset();
            // Kept from deletion while it is failed and reported below.
            ending_.push_back(item);
        }
    }
    start_done_.notify_all();
    if (started) {
        return true;
    }
    // A transfer that cannot start ends as a failed one does, without moving the queue on.
    item->SetFilePath(CQB_FilePath());
    item->SetState(CQB_VemoDownloadManagerItem::kFailed);
    if (!closing) {
        OnItemFinished(item, false);
    }
    end_item(item);
    return false;
}

void CQB_VemoDownloadManager::end_item(const CQB_VemoDownloadManagerItem* item) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = std::find(ending_.begin(), ending_.end(), item);
    if (found != ending_.end()) {
        ending_.erase(found);
    }
}

void CQB_VemoDownloadManager::on_transfer_finished(std::int32_t result) {
    std::unique_ptr<CQB_VemoDownloadTransfer> older;
    CQB_VemoDownloadManagerItem* item = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock_);
        start_done_.wait(guard, [this] { return !starting_; });
        if (closing_) {
            return;
        }
        // This transfer's object stays until the next one ends: its thread is still ours.
        older = std::move(retired_);
        retired_ = std::move(session_);
        item = current_;
        if (item != nullptr) {
            ending_.push_back(item);
        }
    }
    older.reset();
    if (item != nullptr) {
        const std::int32_t state = item->GetState();
        if (item->GetFilePath().IsEmpty() && state != CQB_VemoDownloadManagerItem::kFailed &&
            state != CQB_VemoDownloadManagerItem::kCancelled) {
            item->SetState(CQB_VemoDownloadManagerItem::kFailed);
        }
        // A refused answer (a redirect elsewhere, a time-out, a file past the cap, not the
        // announced file) is this item's own: the items still waiting go on, the failed ones
        // are not tried again here.
        const bool refused = result == CQB_VemoDownloadTransfer::kResultRefusedTransfer ||
                             result == CQB_VemoDownloadTransfer::kResultNotTheDesign;
        bool waiting_next = false;
        if (refused) {
            std::lock_guard<std::mutex> guard(lock_);
            const CQB_VemoDownloadManagerItem* next = next_item_locked(item);
            waiting_next =
                next != nullptr && next->GetState() == CQB_VemoDownloadManagerItem::kWaiting;
        }
        OnItemFinished(item, result == 0 || waiting_next);
        end_item(item);
    }
}

CQB_FilePath CQB_VemoDownloadManager::TargetFolderFor(const CQB_VemoDownloadManagerItem& item) const {
    const Folders folders = filing_folders();
    const CQB_WString& type = item.GetFileType();
    if (equals_any(type, {L"vemo", L"vemo2"})) {
        if (item.GetCn().IsEmpty()) {
            return folders.designs;
        }
        CQB_FilePath sub;
        sub.SetInFolder(folders.designs, item.FormatFolderName().c_str());
        return sub;
    }
    if (equals_any(type, {L"plyx3", L"plyx4", L"plyx5", L"plyx6"})) {
        return folders.projects;
    }
    if (equals_any(type, {L"vemopat", L"vemopat2"})) {
        return folders.patterns;
    }
    if (equals_any(type, {L"vemofont", L"vemofont2"})) {
        return folders.fonts;
    }
    return CQB_FilePath();
}

void CQB_VemoDownloadManager::file_item(CQB_VemoDownloadManagerItem& item) {
    CQB_FilePath folder = TargetFolderFor(item);
    if (folder.IsEmpty()) {
        return;
    }
    // The order names the sub-folder: it must stay one folder inside the downloads folder.
    if (!item.GetCn().IsEmpty() && !tarnix::library::IsSafeDownloadName(item.FormatFolderName())) {
        item.GetFilePath().DeleteFile();
        item.SetFilePath(CQB_FilePath());
        item.SetState(CQB_VemoDownloadManagerItem::kFailed);
        return;
    }
    const CQB_FilePath designs = filing_folders().designs;
    if (!folder.IsSamePath(designs)) {
        designs.CreateFolder();
    }
    folder.CreateFolder();
    CQB_FilePath target;
    target.SetInFolder(folder, item.GetFilePath().GetFileName().c_str());
    CQB_FilePath moved = item.GetFilePath();
    if (moved.Move(target, true)) {
        item.SetFilePath(target);
    }
}

void CQB_VemoDownloadManager::OnItemFinished(CQB_VemoDownloadManagerItem* item,
                                             bool continue_queue) {
    if (item == nullptr) {
        return;
    }
    if (item->GetState() == CQB_VemoDownloadManagerItem::kFinished) {
        file_item(*item);
    }
    const std::int32_t state = item->GetState();
    if (state == CQB_VemoDownloadManagerItem::kFinished) {
        if (!call(done_callback_, item) && sink_ != nullptr) {
            sink_->OnDownloadedFile(item->GetFilePath());
        }
    } else if (state == CQB_VemoDownloadManagerItem::kFailed ||
               state == CQB_VemoDownloadManagerItem::kCancelled) {
        call(done_callback_, item);
    }
    if (!continue_queue) {
        return;
    }
    NotifyItem(item);
    CQB_VemoDownloadManagerItem* next = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        next = next_item_locked(item);
        if (stopped_ || next == item || !claim_locked(next)) {
            return;
        }
    }
    run_start(next);
}

void CQB_VemoDownloadManager::Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    // A transfer still starting is cancelled once its start returns.
    if (starting_) {
        cancel_pending_ = true;
    } else if (session_) {
        session_->Cancel();
    }
    stopped_ = true;
}

bool CQB_VemoDownloadManager::IsRunning() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !stopped_;
}

bool CQB_VemoDownloadManager::WaitUntilIdle(int milliseconds) const {
    for (int waited = 0; IsBusy(); waited += 10) {
        if (waited >= milliseconds) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool CQB_VemoDownloadManager::IsBusy() const {
    std::lock_guard<std::mutex> guard(lock_);
    return busy_locked();
}

bool CQB_VemoDownloadManager::IsIdle() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !stopped_ && !busy_locked();
}

namespace tarnix::library {

bool IsSafeDownloadName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") {
        return false;
    }
    for (const wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    CQB_WString text;
    text.Set(name.c_str());
    return text.ToUtf8StdString().size() <= 255;
}

std::wstring DownloadKindText(const std::wstring& extension) {
    if (extension == L"vemo" || extension == L"vemo2") {
        return L"Cut";
    }
    if (extension == L"vemofont") {
        return L"Font";
    }
    if (extension == L"vemopat") {
        return L"Pattern";
    }
    if (extension == L"plyx3" || extension == L"plyx4" || extension == L"plyx5" ||
        extension == L"plyx6") {
        return L"Project";
    }
    return L"NA";
}

std::wstring DownloadSizeText(std::uint32_t bytes) {
    if (bytes == 0) {
        return L"NA";
    }
    wchar_t text[64];
    if (bytes < 1024000u) {
        std::swprintf(text, 64, L"%.2f kb", bytes / 1024.0);
    } else {
        std::swprintf(text, 64, L"%.2f MB", bytes / 1024000.0);
    }
    return text;
}

std::wstring DownloadStateText(std::int32_t state) {
    static constexpr const wchar_t* kTexts[] = {L"Waiting", L"Downloading", L"Finished",
                                                L"Failed", L"Cancelled"};
    return state >= 0 && state < 5 ? kTexts[state] : L"n/a";
}

FinishedDownloadUse FinishedDownloadUseOf(const std::wstring& file_type) {
    const CQB_WString type(file_type.c_str());
    if (equals_any(type, {L"vemo", L"vemo2"})) {
        return FinishedDownloadUse::kDesign;
    }
    // "plyx3" projects are only filed.
    if (equals_any(type, {L"plyx4", L"plyx5", L"plyx6"})) {
        return FinishedDownloadUse::kProject;
    }
    if (equals_any(type, {L"vemopat"})) {
        return FinishedDownloadUse::kPattern;
    }
    if (equals_any(type, {L"vemofont"})) {
        return FinishedDownloadUse::kFont;
    }
    return FinishedDownloadUse::kNone;
}

std::wstring DownloadRowStateText(const CQB_VemoDownloadManagerItem& item) {
    const std::int32_t state = item.GetState();
    const std::wstring reason = item.GetFailureReason();
    if (state != CQB_VemoDownloadManagerItem::kFailed || reason.empty()) {
        return DownloadStateText(state);
    }
    return DownloadStateText(state) + L": " + reason;
}

}  // namespace tarnix::library
