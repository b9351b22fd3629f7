// The recent-projects list, its file and the File menu's popup.
#include "ui/mainwindow/recent_projects.h"

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/files/cloud_drive.h"
#include "core/settings/app_settings.h"
#include "core/streams/base64.h"
#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/instance/app_folders.h"
#include "framework/controls/menu.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/text_case.h"
#include "platform/win/menu.h"

namespace {

namespace pf = tarnix::platform;
using tarnix::core::xml_attribute;
using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_next_element;

// Local projects are told apart exactly: the file system tells "A.plyx5" from "a.plyx5". A
// relative text is taken against the working folder so that one file has one key.
std::string local_key(const CQB_FilePath& path) {
    const std::string text = path.GetPathUtf8();
    if (text.empty()) {
        return text;
    }
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(text, error);
    if (error) {
        return text;
    }
    std::string key = full.lexically_normal().string();
    if (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

std::wstring alias_text(const CQB_FilePath& path) {
    const CQB_FilePath* alias = path.GetAlias();
    return alias ? alias->GetPath() : std::wstring();
}

bool same_project(const CQB_FilePath& entry, const CQB_FilePath& path) {
    const int kind = path.GetKind();
    if (entry.GetKind() != kind) {
        return false;
    }
    if (kind != CQB_FilePath::kLocal) {
        return tarnix::platform::equal_ignoring_case(alias_text(entry), alias_text(path));
    }
    return local_key(entry) == local_key(path);
}

// One attribute as wide text; false when it is missing or longer than a file may hold.
bool wide_attribute(_xmlNode* element, const char* name, std::wstring& out) {
    std::string bytes;
    if (!xml_attribute(element, name, bytes) ||
        bytes.size() > CQB_VemoRecentProjects::kMaxTextBytes) {
        return false;
    }
    out.clear();
    pf::utf8_to_wide(bytes, out);
    return true;
}

// The cloud texts of a Google Drive or OneDrive entry.
void read_extended(_xmlNode* element, CQB_CloudDriveFileDataExtended& data) {
    std::wstring text;
    if (wide_attribute(element, "id", text)) {
        data.SetId(CQB_WString(text.c_str()));
    }
    if (wide_attribute(element, "mt", text)) {
        data.SetMt(CQB_WString(text.c_str()));
    }
    std::string rv;
    if (xml_attribute(element, "rv", rv) && rv.size() <= 32) {
        CQB_XmlNode value;
        value.SetFallbackUtf8(rv.c_str());
        data.SetRevision(static_cast<std::uint32_t>(value.GetInt(0)));
    }
}

// One "recent" element as a path; false when one of its texts is too long to be a project's.
bool read_entry(_xmlNode* element, CQB_FilePath& entry) {
    std::string probe;
    for (const char* name : {"path", "cp", "id", "mt", "lw"}) {
        if (xml_attribute(element, name, probe) &&
            probe.size() > CQB_VemoRecentProjects::kMaxTextBytes) {
            return false;
        }
    }
    std::wstring text;
    if (wide_attribute(element, "path", text)) {
        entry.SetPath(text);
    }
    std::string kind;
    xml_attribute(element, "t", kind);
    std::wstring cloud_path;
    const bool has_cloud_path = wide_attribute(element, "cp", cloud_path);
    if (kind == "uidoc") {
        std::string base64;
        if (xml_attribute(element, "bm", base64)) {
            CQB_Base64Buffer bytes;
            bytes.Decode(base64.data(), base64.size());
            entry.SetByteBlock(bytes.Data(), static_cast<std::uint32_t>(bytes.Size()));
        }
        entry.SetCloudKind(CQB_FilePath::kLocal, nullptr);
        entry.SetAlias(has_cloud_path ? cloud_path.c_str() : nullptr);
    } else if (kind == "db" && has_cloud_path) {
        entry.SetCloudKind(CQB_FilePath::kDropbox, cloud_path.c_str());
        CQB_DropBoxFileData& data = *entry.GetDropBoxData();
        if (wide_attribute(element, "id", text)) {
            data.SetId(CQB_WString(text.c_str()));
        }
        if (wide_attribute(element, "mt", text)) {
            data.SetMt(CQB_WString(text.c_str()));
        }
        if (wide_attribute(element, "rv", text)) {
            data.SetRevision(CQB_WString(text.c_str()));
        }
        if (wide_attribute(element, "lw", text)) {
            data.SetLw(CQB_WString(text.c_str()));
        }
    } else if (kind == "gd" && has_cloud_path) {
        entry.SetCloudKind(CQB_FilePath::kGoogleDrive, cloud_path.c_str());
        read_extended(element, *entry.GetGoogleDriveData());
    } else if (kind == "sd" && has_cloud_path) {
        entry.SetCloudKind(CQB_FilePath::kOneDrive, cloud_path.c_str());
        read_extended(element, *entry.GetSkyDriveData());
    }
    return true;
}

void write_attribute(CQB_XmlWriter& writer, const char* name, const wchar_t* text) {
    writer.WriteRaw(" ");
    writer.WriteRaw(name);
    writer.WriteRaw("=\"");
    writer.WriteEscapedWide(text);
    writer.WriteRaw("\"");
}

void write_alias(CQB_XmlWriter& writer, const CQB_FilePath& entry) {
    if (const CQB_FilePath* alias = entry.GetAlias()) {
        write_attribute(writer, "cp", alias->Text().c_str());
    }
}

void write_text(CQB_XmlWriter& writer, const char* name, const CQB_WString* text) {
    if (text != nullptr) {
        write_attribute(writer, name, text->c_str());
    }
}

void write_extended(CQB_XmlWriter& writer, const CQB_CloudDriveFileDataExtended* data) {
    if (data == nullptr) {
        return;
    }
    write_text(writer, "id", data->GetId());
    write_text(writer, "mt", data->GetMt());
    writer.WriteRaw(" rv=\"");
    writer.WriteUInt32(data->GetRevision());
    writer.WriteRaw("\"");
}

void write_entry(CQB_XmlWriter& writer, const CQB_FilePath& entry) {
    writer.WriteRaw("<recent");
    write_attribute(writer, "path", entry.Text().c_str());
    switch (entry.GetKind()) {
        case CQB_FilePath::kByteBlock: {
            writer.WriteRaw(" t=\"uidoc\" bm=\"");
            const CQB_FileByteBlock* block = entry.GetByteBlock();
            writer.WriteBase64(block->data.get(), block->size);
            writer.WriteRaw("\"");
            write_alias(writer, entry);
            break;
        }
        case CQB_FilePath::kDropbox: {
            writer.WriteRaw(" t=\"db\"");
            write_alias(writer, entry);
            const CQB_DropBoxFileData* data = entry.GetDropBoxData();
            write_text(writer, "id", data->GetId());
            write_text(writer, "mt", data->GetMt());
            write_text(writer, "rv", data->GetRevision());
            write_text(writer, "lw", data->GetLw());
            break;
        }
        case CQB_FilePath::kGoogleDrive:
            writer.WriteRaw(" t=\"gd\"");
            write_alias(writer, entry);
            write_extended(writer, entry.GetGoogleDriveData());
            break;
        case CQB_FilePath::kOneDrive:
            writer.WriteRaw(" t=\"sd\"");
            write_alias(writer, entry);
            write_extended(writer, entry.GetSkyDriveData());
            break;
        default:
            writer.WriteRaw(" t=\"l\"");
            break;
    }
    writer.WriteRaw(" />\n");
}

}  // namespace

CQB_VemoRecentProjects::CQB_VemoRecentProjects() = default;

CQB_VemoRecentProjects::~CQB_VemoRecentProjects() {
    Clear();
}

void CQB_VemoRecentProjects::Clear() {
    limit_ = kDefaultLimit;
    entries_.clear();
}

std::size_t CQB_VemoRecentProjects::ShownCount() const {
    return limit_ <= 0 ? 0 : std::min(static_cast<std::size_t>(limit_), entries_.size());
}

const CQB_FilePath* CQB_VemoRecentProjects::At(std::size_t index) const {
    return index < entries_.size() ? entries_[index].get() : nullptr;
}

bool CQB_VemoRecentProjects::Add(const CQB_FilePath& path) {
    std::unique_ptr<CQB_FilePath> kept;
    const std::size_t searched = ShownCount();
    for (std::size_t i = 0; i < searched; ++i) {
        if (same_project(*entries_[i], path)) {
            // The given path may be this very entry: it moves rather than being copied.
            if (entries_[i].get() == &path) {
                kept = std::move(entries_[i]);
            }
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!kept) {
        kept = std::make_unique<CQB_FilePath>(path);
    }
    entries_.insert(entries_.begin(), std::move(kept));
    return true;
}

CQB_VemoRecentProjects& CQB_VemoRecentProjects::Assign(const CQB_VemoRecentProjects& other) {
    if (&other == this) {
        return *this;
    }
    Clear();
    limit_ = other.limit_;
    for (const std::unique_ptr<CQB_FilePath>& entry : other.entries_) {
        Add(*entry);
    }
    return *this;
}

bool CQB_VemoRecentProjects::RemoveAt(std::ptrdiff_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return false;
    }
    entries_.erase(entries_.begin() + index);
    return true;
}

void CQB_VemoRecentProjects::RemoveMissingFiles() {
    // A cloud item's path text names no local file; it is kept for its drive to fetch.
    std::erase_if(entries_, [](const std::unique_ptr<CQB_FilePath>& entry) {
        if (entry->GetKind() != CQB_FilePath::kLocal) {
            return false;
        }
        return entry->IsEmpty() || !pf::is_regular_file(entry->GetPathUtf8());
    });
}

bool CQB_VemoRecentProjects::LoadXml() {
    return LoadXmlFrom(RecentProjectsFilePath());
}

bool CQB_VemoRecentProjects::LoadXmlFrom(const CQB_FilePath& file) {
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = file.ReadFile(size, kMaxFileBytes);
    if (!bytes) {
        return false;
    }
    return LoadXmlMemory(bytes.get(), size);
}

bool CQB_VemoRecentProjects::LoadXmlMemory(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size == 0 || size > kMaxFileBytes) {
        return false;
    }
    CQB_XmlReader reader;
    if (!reader.LoadMemory(bytes, size)) {
        return false;
    }
    // Read whole before anything is added, so a refused file leaves the list as it was.
    std::vector<std::unique_ptr<CQB_FilePath>> read;
    _xmlNode* wrapper = reader.GetRootElement();
    for (_xmlNode* list = xml_first_element(wrapper); list != nullptr;
         list = xml_next_element(list)) {
        if (!xml_is_element(list, "recent_projects")) {
            continue;
        }
        for (_xmlNode* item = xml_first_element(list);
             item != nullptr && read.size() < kMaxFileEntries; item = xml_next_element(item)) {
            if (!xml_is_element(item, "recent")) {
                continue;
            }
            auto entry = std::make_unique<CQB_FilePath>();
            if (read_entry(item, *entry)) {
                read.push_back(std::move(entry));
            }
        }
    }
    for (const std::unique_ptr<CQB_FilePath>& entry : read) {
        Add(*entry);
    }
    return true;
}

bool CQB_VemoRecentProjects::SaveXml() {
    const CQB_FilePath file = RecentProjectsFilePath();
    if (file.IsEmpty()) {
        return false;
    }
    CQB_FilePath folder(file.GetFolderText());
    folder.CreateFolder(true);
    return SaveXmlTo(file);
}

bool CQB_VemoRecentProjects::SaveXmlTo(const CQB_FilePath& file) const {
    CQB_XmlWriterMemory writer;
    CQB_XmlWriterOptions options;
    if (!writer.Begin(options)) {
        return false;
    }
    writer.WriteRaw("<recent_projects>\n");
    const std::size_t count = ShownCount();
    for (std::size_t i = 0; i < count; ++i) {
        write_entry(writer, *entries_[entries_.size() - 1 - i]);
    }
    writer.WriteRaw("</recent_projects>\n");
    writer.End();
    // A crash while writing leaves the old list, never half of the new one.
    return pf::replace_file_atomically(file.GetPathUtf8(), writer.Data(), writer.Size());
}

CQB_FilePath RecentProjectsFilePath() {
    CQB_FilePath file;
    const CQB_VemoAppFolders* folders = CurrentAppFolders();
    if (folders == nullptr) {
        folders = GetAppFolders();
    }
    if (folders != nullptr && !folders->paths[CQB_VemoAppFolders::kRecent].IsEmpty()) {
        file.SetInFolder(folders->paths[CQB_VemoAppFolders::kRecent], L"RecentProjects.dat");
    }
    return file;
}

CQB_VemoRecentProjects* SettingsRecentProjects(CQB_AppSettings& settings) {
    if (!settings.recent_projects) {
        settings.recent_projects = std::make_unique<CQB_VemoRecentProjects>();
    }
    return dynamic_cast<CQB_VemoRecentProjects*>(settings.recent_projects.get());
}

CQB_VemoRecentProjectsMenu::CQB_VemoRecentProjectsMenu() : popup_(std::make_unique<CQB_Menu>()) {}

CQB_VemoRecentProjectsMenu::~CQB_VemoRecentProjectsMenu() {
    Release();
}

void CQB_VemoRecentProjectsMenu::Release() {
    if (popup_) {
        // A File menu it hangs on takes it along when the window's menu bar goes.
        if (const ::win::HMENU handle = popup_->GetHandle(); handle && ::win::IsMenu(handle)) {
            ::win::DestroyMenu(handle);
        }
        popup_->SetHandle(::win::HMENU());
        popup_.reset();
    }
    list_.Clear();
}

bool CQB_VemoRecentProjectsMenu::AttachToFileMenu(::win::HMENU file_menu) {
    if (!popup_) {
        return false;
    }
    first_command_ = kFirstCommand;
    if (!popup_->GetHandle()) {
        popup_->SetHandle(::win::CreatePopupMenu());
    }
    ::win::MENUITEMINFOW info;
    info.fMask = ::win::MIIM_SUBMENU | ::win::MIIM_ID;
    info.hSubMenu = popup_->GetHandle();
    info.wID = kPopupItemId;
    return ::win::SetMenuItemInfoW(file_menu, kFileMenuPosition, ::win::TRUE, &info) != 0;
}

int CQB_VemoRecentProjectsMenu::ItemCount() const {
    if (!popup_ || !popup_->GetHandle()) {
        return 0;
    }
    return std::max(0, ::win::GetMenuItemCount(popup_->GetHandle()));
}

bool CQB_VemoRecentProjectsMenu::Rebuild() {
    if (!popup_ || !popup_->GetHandle()) {
        return true;
    }
    popup_->Clear();
    const std::size_t count = list_.ShownCount();
    for (std::size_t i = 0; i < count; ++i) {
        popup_->AppendTextItem(static_cast<unsigned>(first_command_ + static_cast<int>(i)),
                               list_.At(i)->Text().c_str());
    }
    return true;
}

const CQB_FilePath* CQB_VemoRecentProjectsMenu::GetByCommand(int command) const {
    const int index = command - first_command_;
    if (first_command_ == 0 || index < 0 || index >= ItemCount()) {
        return nullptr;
    }
    return list_.At(static_cast<std::size_t>(index));
}

void CQB_VemoRecentProjectsMenu::RemoveByCommand(int command) {
    const int index = command - first_command_;
    if (first_command_ == 0 || index < 0 || index >= ItemCount() || !list_.RemoveAt(index)) {
        return;
    }
    ::win::DeleteMenu(popup_->GetHandle(), static_cast<unsigned>(index), ::win::MF_BYPOSITION);
    Rebuild();
    // The file keeps the settings list's order (newest last), which a copy gives.
    CQB_VemoRecentProjects stored;
    stored.Assign(list_);
    stored.SaveXml();
}
