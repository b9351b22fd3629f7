// CQB_FilePath and CQB_FilePathList over the platform file helpers.
#include "core/files/file_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <limits>

#include "core/files/cloud_drive.h"
#include "core/streams/ofstream.h"
#include "core/text/wstring.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/last_error.h"
#include "platform/sys/trash.h"

namespace {

constexpr wchar_t kSep = L'/';
constexpr std::size_t kMaxExtension = 31;

namespace sys = tarnix::platform;

// Drops the last component; false when nothing can be dropped (the root or an empty text).
bool remove_file_spec(std::wstring& text) {
    if (text.empty()) {
        return false;
    }
    const std::size_t sep = text.find_last_of(kSep);
    if (sep == std::wstring::npos) {
        text.clear();
        return true;
    }
    if (sep == 0) {
        if (text.size() == 1) {
            return false;
        }
        text.resize(1);
        return true;
    }
    text.resize(sep);
    return true;
}

std::wstring last_component(const std::wstring& text) {
    const std::size_t sep = text.find_last_of(kSep);
    return sep == std::wstring::npos ? text : text.substr(sep + 1);
}

// Position of the extension's dot in `name`, npos without one.
std::size_t extension_dot(const std::wstring& name) {
    return name.find_last_of(L'.');
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) {
        return name;
    }
    std::size_t skip = 0;
    while (skip < name.size() && name[skip] == kSep) {
        ++skip;
    }
    std::wstring out = folder;
    if (out.back() != kSep) {
        out += kSep;
    }
    return out + name.substr(skip);
}

std::wstring strip_trailing_separator(std::wstring text) {
    if (text.size() > 1 && text.back() == kSep) {
        text.pop_back();
    }
    return text;
}

bool less_case_insensitive(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
        });
}

// Components of an absolute path, without empty and "." ones.
std::vector<std::wstring> components(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(kSep, start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring part = text.substr(start, end - start);
        if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool is_absolute_text(const std::wstring& text) {
    return !text.empty() && (text[0] == L'/' || text[0] == L'\\' ||
                             (text.size() >= 2 && text[1] == L':' && std::iswalpha(text[0])));
}

}  // namespace

CQB_FilePath::CQB_FilePath() = default;

CQB_FilePath::CQB_FilePath(const wchar_t* text) {
    SetPath(text);
}

CQB_FilePath::CQB_FilePath(const std::wstring& text) : path_(text) {}

CQB_FilePath::CQB_FilePath(const CQB_FilePath& other) {
    Assign(other);
}

CQB_FilePath& CQB_FilePath::operator=(const CQB_FilePath& other) {
    Assign(other);
    return *this;
}

CQB_FilePath::~CQB_FilePath() = default;

void CQB_FilePath::Assign(const CQB_FilePath& other) {
    if (&other == this) {
        return;
    }
    path_ = other.path_;
    if (other.alias_) {
        if (!alias_) {
            alias_ = std::make_unique<CQB_FilePath>();
        }
        alias_->Assign(*other.alias_);
    }
    if (other.display_) {
        SetDisplayText(other.display_->c_str());
    }
    if (other.byte_block_) {
        SetByteBlock(other.byte_block_->data.get(), other.byte_block_->size);
    }
    if (other.dropbox_) {
        if (!dropbox_) {
            dropbox_ = std::make_unique<CQB_DropBoxFileData>();
        }
        dropbox_->Assign(*other.dropbox_);
        google_.reset();
        onedrive_.reset();
    } else if (other.google_) {
        if (!google_) {
            google_ = std::make_unique<CQB_GoogleDriveFileData>();
        }
        google_->AssignExtended(*other.google_);
        dropbox_.reset();
        onedrive_.reset();
    } else if (other.onedrive_) {
        if (!onedrive_) {
            onedrive_ = std::make_unique<CQB_SkyDriveFileData>();
        }
        onedrive_->AssignExtended(*other.onedrive_);
        dropbox_.reset();
        google_.reset();
    }
}

void CQB_FilePath::SetPath(const wchar_t* text) {
    if (text == nullptr) {
        path_.clear();
    } else {
        path_ = text;
    }
}

void CQB_FilePath::SetPath(const std::wstring& text) {
    path_ = text;
}

std::string CQB_FilePath::GetPathUtf8() const {
    return sys::wide_to_utf8(path_);
}

int CQB_FilePath::GetKind() const {
    if (byte_block_) {
        return kByteBlock;
    }
    if (dropbox_) {
        return kDropbox;
    }
    if (google_) {
        return kGoogleDrive;
    }
    if (onedrive_) {
        return kOneDrive;
    }
    return kLocal;
}

void CQB_FilePath::SetByteBlock(const std::uint8_t* data, std::uint32_t size) {
    auto block = std::make_unique<CQB_FileByteBlock>();
    block->data = std::make_unique<std::uint8_t[]>(size);
    if (size > 0 && data != nullptr) {
        std::memcpy(block->data.get(), data, size);
    }
    block->size = size;
    byte_block_ = std::move(block);
}

void CQB_FilePath::SetCloudKind(int kind, const wchar_t* alias_text) {
    if (kind != kDropbox) {
        dropbox_.reset();
    } else if (!dropbox_) {
        dropbox_ = std::make_unique<CQB_DropBoxFileData>();
    }
    if (kind != kGoogleDrive) {
        google_.reset();
    } else if (!google_) {
        google_ = std::make_unique<CQB_GoogleDriveFileData>();
    }
    if (kind != kOneDrive) {
        onedrive_.reset();
    } else if (!onedrive_) {
        onedrive_ = std::make_unique<CQB_SkyDriveFileData>();
    }
    if (kind != 0 && alias_text != nullptr) {
        if (!alias_) {
            alias_ = std::make_unique<CQB_FilePath>();
        }
        alias_->SetPath(alias_text);
    } else {
        alias_.reset();
    }
}

void CQB_FilePath::SetAlias(const wchar_t* text) {
    if (text == nullptr) {
        alias_.reset();
        return;
    }
    if (!alias_) {
        alias_ = std::make_unique<CQB_FilePath>();
    }
    alias_->SetPath(text);
}

void CQB_FilePath::SetDisplayText(const wchar_t* text) {
    if (!display_) {
        display_ = std::make_unique<CQB_WString>();
    }
    display_->Set(text);
}

bool CQB_FilePath::IsSamePath(const CQB_FilePath& other) const {
    auto trimmed = [](const std::wstring& text) {
        return !text.empty() && text.back() == kSep ? text.substr(0, text.size() - 1) : text;
    };
    return trimmed(path_) == trimmed(other.path_);
}

std::wstring CQB_FilePath::GetFolderText(unsigned flags) const {
    std::wstring folder = path_;
    if (!remove_file_spec(folder)) {
        return {};
    }
    if ((flags & kWithSeparator) && !folder.empty() && folder.back() != kSep) {
        folder += kSep;
    }
    return folder;
}

std::wstring CQB_FilePath::GetFileName(unsigned flags) const {
    const int kind = GetKind();
    if (alias_ && (kind == kByteBlock || ((flags & kCloudName) && kind != kLocal))) {
        return alias_->GetFileName(flags & ~kCloudName);
    }
    std::wstring name = last_component(path_);
    if (flags & kNoExtension) {
        const std::size_t dot = extension_dot(name);
        if (dot != std::wstring::npos) {
            name.resize(dot);
        }
    }
    return name;
}

bool CQB_FilePath::GetFileNameTo(CQB_WString& out, unsigned flags) const {
    out.Set(GetFileName(flags).c_str());
    return true;
}

std::wstring CQB_FilePath::GetExtension() const {
    const std::wstring name = last_component(path_);
    const std::size_t dot = extension_dot(name);
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

bool CQB_FilePath::GetExtensionTo(CQB_WString& out) const {
    const std::wstring name = last_component(path_);
    if (extension_dot(name) == std::wstring::npos) {
        out.Set(L"");
        return false;
    }
    out.Set(GetExtension().c_str());
    return true;
}

void CQB_FilePath::SetFileName(const wchar_t* name) {
    const std::wstring new_name = name != nullptr ? name : L"";
    if (path_.empty()) {
        path_ = new_name;
        return;
    }
    std::wstring folder = path_;
    remove_file_spec(folder);
    path_ = join(folder, new_name);
}

void CQB_FilePath::ChangeExtension(const wchar_t* extension) {
    if (path_.empty() || extension == nullptr) {
        return;
    }
    std::wstring ext = extension;
    if (ext.empty() || ext[0] != L'.') {
        ext.insert(ext.begin(), L'.');
    }
    ext.resize(std::min(ext.size(), kMaxExtension));
    const std::size_t name_start = path_.find_last_of(kSep) + 1;  // npos + 1 == 0
    const std::size_t dot = path_.find_last_of(L'.');
    if (dot != std::wstring::npos && dot >= name_start) {
        path_.resize(dot);
    }
    path_ += ext;
}

void CQB_FilePath::SetFolderAndName(const wchar_t* folder, const wchar_t* name) {
    std::wstring text = folder != nullptr ? folder : L"";
    if (text.empty() || text.back() != kSep) {
        text += kSep;
    }
    path_ = text + (name != nullptr ? name : L"");
}

void CQB_FilePath::SetInFolder(const CQB_FilePath& folder, const wchar_t* name) {
    SetFolderAndName(folder.path_.c_str(), name);
}

bool CQB_FilePath::GetParentFolder(CQB_FilePath& parent) const {
    parent.SetPath(strip_trailing_separator(GetFolderText(0)));
    const int kind = GetKind();
    if (!byte_block_ && alias_ && (kind == kDropbox || kind == kGoogleDrive || kind == kOneDrive)) {
        const std::wstring alias_parent = strip_trailing_separator(alias_->GetFolderText(0));
        parent.SetCloudKind(kind, alias_parent.c_str());
    }
    return parent.Exists();
}

std::wstring CQB_FilePath::GetRelativePathOf(const CQB_FilePath& target) const {
    return MakeRelativePath(*this, target);
}

std::wstring CQB_FilePath::MakeRelativePath(const CQB_FilePath& base, const CQB_FilePath& target) {
    const std::wstring base_folder =
        sys::is_directory(base.GetPathUtf8()) ? base.path_ : base.GetFolderText(0);
    if (base_folder.empty() || base_folder[0] != kSep || target.path_.empty() ||
        target.path_[0] != kSep) {
        return target.path_;
    }
    const std::vector<std::wstring> from = components(base_folder);
    const std::vector<std::wstring> to = components(target.path_);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) {
        ++common;
    }
    std::wstring out = common == from.size() ? L"." : L"..";
    for (std::size_t i = common + 1; i < from.size(); ++i) {
        out += L"/..";
    }
    for (std::size_t i = common; i < to.size(); ++i) {
        out += kSep;
        out += to[i];
    }
    return out;
}

std::wstring CQB_FilePath::ResolveRelativePath(const CQB_FilePath& base) const {
    if (path_.empty() || is_absolute_text(path_)) {
        return path_;
    }
    const std::wstring base_folder =
        sys::is_directory(base.GetPathUtf8()) ? base.path_ : base.GetFolderText(0);
    const bool absolute = !base_folder.empty() && base_folder[0] == kSep;
    std::wstring result = absolute ? L"/" : L"";
    auto push = [&](const std::wstring& part) {
        if (part.empty() || part == L".") {
            return;
        }
        if (part == L"..") {
            // Back to the last separator, but never above the root.
            const std::size_t sep = result.find_last_of(kSep);
            if (sep == std::wstring::npos) {
                result.clear();
            } else {
                result.resize(sep == 0 && absolute ? 1 : sep);
            }
            return;
        }
        if (!result.empty() && result.back() != kSep) {
            result += kSep;
        }
        result += part;
    };
    auto split = [&](const std::wstring& text, const wchar_t* separators) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find_first_of(separators, start);
            if (end == std::wstring::npos) {
                end = text.size();
            }
            push(text.substr(start, end - start));
            start = end + 1;
        }
    };
    // Our own base is split at '/' only; the text from the file also at backslashes.
    split(base_folder, L"/");
    split(path_, L"/\\");
    return result;
}

bool CQB_FilePath::Exists() const {
    return !path_.empty() && sys::path_exists(GetPathUtf8());
}

bool CQB_FilePath::CreateEmptyFile(const CQB_FileCreateOptions* options, bool overwrite) const {
    (void)options;  // Nothing of the record changes how a file is made here.
    const std::string path = GetPathUtf8();
    if (!path.empty() && sys::path_exists(path)) {
        if (sys::is_directory(path) && !sys::is_symlink(path)) {
            sys::set_last_file_error(EISDIR);
            return false;
        }
        if (!overwrite) {
            sys::set_last_file_error(EEXIST);
            return false;
        }
        if (!sys::delete_file(path)) {
            return false;
        }
    }
    return sys::create_file_exclusive(path, sys::kFileMode);
}

bool CQB_FilePath::WriteFile(const void* bytes, std::uint32_t count, bool overwrite) const {
    if (!CreateEmptyFile(nullptr, overwrite)) {
        return false;
    }
    CQB_OFStream out;
    if (!out.Open(path_.c_str(), std::ios::binary | std::ios::trunc, CQB_OFStream::kCodePageUtf8)) {
        sys::record_errno();
        return false;
    }
    if (count > 0 && bytes != nullptr) {
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    }
    out.close();
    if (!out) {
        sys::record_errno();
        return false;
    }
    return true;
}

std::unique_ptr<std::uint8_t[]> CQB_FilePath::ReadFile(std::uint32_t& size,
                                                       std::size_t max_bytes) const {
    size = 0;
    if (path_.empty()) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    const std::size_t cap = std::min<std::size_t>(max_bytes, UINT32_MAX);
    if (!sys::read_file(GetPathUtf8(), bytes, cap) || bytes.empty()) {
        return nullptr;
    }
    auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::memcpy(data.get(), bytes.data(), bytes.size());
    size = static_cast<std::uint32_t>(bytes.size());
    return data;
}

bool CQB_FilePath::DeleteFile() const {
    if (!Exists()) {
        return true;
    }
    return sys::delete_file(GetPathUtf8());
}

bool CQB_FilePath::DeleteToRecycleBin() const {
    return sys::move_to_trash(GetPathUtf8());
}

bool CQB_FilePath::CreateFolder(bool private_folder) const {
    if (Exists()) {
        return true;
    }
    return sys::make_directory(GetPathUtf8(),
                               private_folder ? sys::kPrivateFolderMode : sys::kFolderMode);
}

bool CQB_FilePath::RemoveFolder() const {
    return sys::remove_directory(GetPathUtf8());
}

bool CQB_FilePath::ListFolder(CQB_FilePathList& list) const {
    if (!Exists()) {
        return false;
    }
    if (IsShortcut()) {
        CQB_FilePath target;
        if (!ResolveShortcut(target) || target.IsShortcut()) {
            return false;
        }
        return target.ListFolder(list);
    }
    std::vector<std::string> names;
    if (!sys::list_directory(GetPathUtf8(), names)) {
        return false;
    }
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') {
            continue;
        }
        list.Add(CQB_FilePath(join(path_, sys::utf8_or_ansi_to_wide(name))));
    }
    return true;
}

bool CQB_FilePath::DeleteFolderContents(bool recurse) const {
    const std::string self = GetPathUtf8();
    // A link is not a folder: its target's contents are never deleted through it.
    if (path_.empty() || !sys::is_directory(self) || sys::is_symlink(self)) {
        return false;
    }
    CQB_FilePathList entries;
    ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CQB_FilePath& entry = entries[i];
        const std::string path = entry.GetPathUtf8();
        if (sys::is_directory(path) && !sys::is_symlink(path)) {
            if (recurse) {
                entry.DeleteFolderContents(true);
                entry.RemoveFolder();
            }
        } else if (entry.Exists()) {
            sys::delete_file(path);
        }
    }
    return true;
}

bool CQB_FilePath::Move(const CQB_FilePath& destination, bool replace) {
    std::wstring target = destination.path_;
    if (sys::is_directory(destination.GetPathUtf8())) {
        target = join(destination.path_, GetFileName(0));
    }
    if (!replace && sys::path_exists(sys::wide_to_utf8(target))) {
        sys::set_last_file_error(EEXIST);
        return false;
    }
    if (!sys::move_path(GetPathUtf8(), sys::wide_to_utf8(target), replace, true)) {
        return false;
    }
    path_ = target;
    return true;
}

bool CQB_FilePath::Rename(const wchar_t* new_name) {
    const std::wstring name = new_name != nullptr ? new_name : L"";
    if (name.empty() || name == L"." || name == L".." || name.find(kSep) != std::wstring::npos) {
        sys::set_last_file_error(EINVAL);
        return false;
    }
    const std::wstring target = join(GetFolderText(0), name);
    if (!sys::move_path(GetPathUtf8(), sys::wide_to_utf8(target), false, false)) {
        return false;
    }
    path_ = target;
    return true;
}

bool CQB_FilePath::Copy(const CQB_FilePath& destination, const wchar_t* new_name, bool overwrite,
                        CQB_FilePath* out_path) const {
    std::wstring target;
    if (new_name != nullptr) {
        target = destination.path_ + kSep + new_name;
    } else if (sys::is_directory(destination.GetPathUtf8())) {
        target = join(destination.path_, GetFileName(0));
    } else {
        target = destination.path_;
    }
    if (!sys::copy_file(GetPathUtf8(), sys::wide_to_utf8(target), overwrite)) {
        return false;
    }
    if (out_path != nullptr) {
        out_path->SetPath(target);
    }
    return true;
}

bool CQB_FilePath::IsShortcut() const {
    return !path_.empty() && sys::is_symlink(GetPathUtf8());
}

bool CQB_FilePath::ResolveShortcut(CQB_FilePath& target) const {
    std::string raw;
    if (path_.empty() || !sys::read_symlink(GetPathUtf8(), raw) || raw.empty()) {
        return false;
    }
    const std::wstring text = sys::utf8_or_ansi_to_wide(raw);
    if (text[0] == kSep) {
        target.SetPath(text);
    } else {
        // A relative link is relative to its own folder.
        const CQB_FilePath relative(text);
        target.SetPath(relative.ResolveRelativePath(*this));
    }
    return true;
}

bool CQB_FilePath::CreateShortcut(CQB_FilePath& link) const {
    const std::wstring link_text = link.path_ + L".lnk";
    if (path_.empty() || link.path_.empty() ||
        !sys::create_symlink(GetPathUtf8(), sys::wide_to_utf8(link_text))) {
        return false;
    }
    link.SetPath(link_text);
    return true;
}

bool CQB_FilePath::FileNameLess(const CQB_FilePath* a, const CQB_FilePath* b) {
    return less_case_insensitive(a->GetFileName(0), b->GetFileName(0));
}

CQB_FilePathList::CQB_FilePathList() = default;

CQB_FilePathList::~CQB_FilePathList() = default;

void CQB_FilePathList::Add(const CQB_FilePath& path) {
    items_.push_back(std::make_unique<CQB_FilePath>(path));
}

bool CQB_FilePathList::AddUnique(const CQB_FilePath& path) {
    for (const auto& item : items_) {
        if (item->IsSamePath(path)) {
            return false;
        }
    }
    Add(path);
    return true;
}

void CQB_FilePathList::Clear() {
    items_.clear();
}

void CQB_FilePathList::DeleteAll() const {
    for (const auto& item : items_) {
        const std::string path = item->GetPathUtf8();
        if (sys::is_directory(path) && !sys::is_symlink(path)) {
            item->RemoveFolder();
        } else {
            item->DeleteFile();
        }
    }
}

void SortFilePathsByName(CQB_FilePathList& list, std::size_t first, std::size_t last) {
    auto& items = list.items();
    last = std::min(last, items.size());
    if (first >= last) {
        return;
    }
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(first),
              items.begin() + static_cast<std::ptrdiff_t>(last),
              [](const std::unique_ptr<CQB_FilePath>& a, const std::unique_ptr<CQB_FilePath>& b) {
                  return CQB_FilePath::FileNameLess(a.get(), b.get());
              });
}
