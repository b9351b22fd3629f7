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

void CQB_VemoDownloadManagerItem::SetName(const wchar_t* name) {
    name_.Set(name);
    set_extension_from(name_);
}

void CQB_VemoDownloadManagerItem::SetServerFileName(const wchar_t* name) {
    server_file_name_.Set(name);
    set_extension_from(server_file_name_);
}

std::wstring CQB_VemoDownloadManagerItem::GetFailureReason() const {
    std::lock_guard<std::mutex> hold(reason_lock_);
    return failure_reason_;
}

void CQB_VemoDownloadManagerItem::SetFailureReason(std::wstring reason) {
    std::lock_guard<std::mutex> hold(reason_lock_);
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

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::FindPendingById(std::uint32_t id) const {
    for (const auto& item : items_) {
        if (item->GetId() == id && item->GetState() != CQB_VemoDownloadManagerItem::kFinished) {
            return item.get();
        }
    }
    return nullptr;
}

void CQB_VemoDownloadManager::AddItems(CQB_VemoDownloadManager& other) {
    for (auto& item : other.items_) {
        if (FindPendingById(item->GetId()) != nullptr) {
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
    items_.push_back(std::move(item));
    return true;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::ItemAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)].get();
}

int CQB_VemoDownloadManager::IndexOf(const CQB_VemoDownloadManagerItem* item) const {
    for (std::size_t i = 0; item != nullptr && i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::unique_ptr<CQB_VemoDownloadManagerItem>>::iterator CQB_VemoDownloadManager::find(
    const CQB_VemoDownloadManagerItem* item) {
    return std::find_if(items_.begin(), items_.end(),
                        [item](const auto& entry) { return entry.get() == item; });
}

bool CQB_VemoDownloadManager::RemoveItem(CQB_VemoDownloadManagerItem* item) {
    const auto found = find(item);
    // The running transfer writes into its item until it ends.
    if (found == items_.end() || (item == current_ && IsBusy())) {
        return false;
    }
    if (item == current_) {
        current_ = nullptr;
    }
    items_.erase(found);
    return true;
}

void CQB_VemoDownloadManager::DeleteAll() {
    const bool busy = IsBusy();
    std::erase_if(items_, [this, busy](const auto& item) { return !(busy && item.get() == current_); });
    if (!busy) {
        current_ = nullptr;
    }
}

void CQB_VemoDownloadManager::DeleteCompleted() {
    std::erase_if(items_, [this](const auto& item) {
        const bool finished = item->GetState() == CQB_VemoDownloadManagerItem::kFinished;
        if (finished && item.get() == current_ && !IsBusy()) {
            current_ = nullptr;
        }
        return finished && item.get() != current_;
    });
}

void CQB_VemoDownloadManager::SetAllChecked(bool checked) {
    for (auto& item : items_) {
        item->SetChecked(checked);
    }
}

void CQB_VemoDownloadManager::DeleteUnchecked() {
    std::erase_if(items_, [this](const auto& item) {
        return !item->IsChecked() && !(item.get() == current_ && IsBusy());
    });
}

void CQB_VemoDownloadManager::NotifyItem(CQB_VemoDownloadManagerItem* item) {
    if (item_callback_ != nullptr) {
        item_callback_(item, item_user_);
    }
}

void CQB_VemoDownloadManager::SetItemCallback(ItemCallback callback, void* user) {
    item_callback_ = callback;
    item_user_ = user;
}

void CQB_VemoDownloadManager::SetDoneCallback(ItemCallback callback, void* user) {
    done_callback_ = callback;
    done_user_ = user;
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
    std::erase_if(items_, [this, &seen](const auto& item) {
        const bool refused =
            !tarnix::library::IsSafeDownloadName(item->GetName().c_str()) ||
            !seen.insert(item->GetId()).second;
        if (refused && item.get() == current_) {
            current_ = nullptr;
        }
        return refused;
    });
    return true;
}

CQB_VemoDownloadManagerItem* CQB_VemoDownloadManager::NextItem(
    const CQB_VemoDownloadManagerItem* after) const {
    const auto waiting = [](const auto& item) {
        return item->GetState() == CQB_VemoDownloadManagerItem::kWaiting;
    };
    if (after != nullptr) {
        const auto at = std::find_if(items_.begin(), items_.end(),
                                     [after](const auto& item) { return item.get() == after; });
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

bool CQB_VemoDownloadManager::Start() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopped_ = false;
        if (session_ || starting_) {
            return false;
        }
    }
    return StartItem(NextItem(nullptr));
}

// The transfer is made and started outside the lock: starting touches the disk and the network,
// and the window's idle test must not wait on that. `starting_` keeps a second start out and
// holds the transfer's own report back until its start has returned.
bool CQB_VemoDownloadManager::StartItem(CQB_VemoDownloadManagerItem* item) {
    TransferFactory factory;
    CQB_FilePath folder;
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopped_ = false;
        if (session_ || starting_ || item == nullptr || closing_ || !factory_) {
            return false;
        }
        starting_ = true;
        cancel_pending_ = false;
        current_ = item;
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
    return false;
}

void CQB_VemoDownloadManager::on_transfer_finished(std::int32_t result) {
    std::unique_ptr<CQB_VemoDownloadTransfer> older;
    {
        std::unique_lock<std::mutex> guard(lock_);
        start_done_.wait(guard, [this] { return !starting_; });
        if (closing_) {
            return;
        }
        // This transfer's object stays until the next one ends: its thread is still ours.
        older = std::move(retired_);
        retired_ = std::move(session_);
        finishing_ = true;
    }
    older.reset();
    if (CQB_VemoDownloadManagerItem* item = current_) {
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
        const CQB_VemoDownloadManagerItem* next = refused ? NextItem(item) : nullptr;
        OnItemFinished(item, result == 0 || (next != nullptr &&
                                              next->GetState() ==
                                                  CQB_VemoDownloadManagerItem::kWaiting));
    }
    std::lock_guard<std::mutex> guard(lock_);
    finishing_ = false;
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
        if (done_callback_ != nullptr) {
            done_callback_(item, done_user_);
        } else if (sink_ != nullptr) {
            sink_->OnDownloadedFile(item->GetFilePath());
        }
    } else if ((state == CQB_VemoDownloadManagerItem::kFailed ||
                state == CQB_VemoDownloadManagerItem::kCancelled) &&
               done_callback_ != nullptr) {
        done_callback_(item, done_user_);
    }
    if (!continue_queue) {
        return;
    }
    CQB_VemoDownloadManagerItem* next = NextItem(item);
    if (next == item) {
        return;
    }
    NotifyItem(item);
    if (next == nullptr || !IsRunning()) {
        return;
    }
    StartItem(next);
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
    return session_ != nullptr || starting_ || finishing_;
}

bool CQB_VemoDownloadManager::IsIdle() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !stopped_ && session_ == nullptr && !starting_ && !finishing_;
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

std::wstring DownloadRowStateText(const CQB_VemoDownloadManagerItem& item) {
    const std::int32_t state = item.GetState();
    const std::wstring reason = item.GetFailureReason();
    if (state != CQB_VemoDownloadManagerItem::kFailed || reason.empty()) {
        return DownloadStateText(state);
    }
    return DownloadStateText(state) + L": " + reason;
}

}  // namespace tarnix::library
