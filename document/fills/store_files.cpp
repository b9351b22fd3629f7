// Escaped store file names and the write-then-rename replacement of store files.
#include "document/fills/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "core/xml/xml_writer.h"
#include "platform/sys/code_page.h"
#include "platform/sys/hex_digit.h"
#include "platform/sys/text_case.h"

namespace tarnix::document {
namespace {

// The longest file name (in UTF-8 bytes) that the common file systems take.
constexpr std::size_t kMaxFileNameBytes = 255;

bool needs_escape(wchar_t c) {
    if (c < 0x20 || c == 0x7F) {
        return true;
    }
    switch (c) {
        case L'%':
        case L'/':
        case L'\\':
        case L':':
        case L'*':
        case L'?':
        case L'"':
        case L'<':
        case L'>':
        case L'|':
            return true;
        default:
            return false;
    }
}

void append_escaped(std::wstring& out, wchar_t c) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    const auto code = static_cast<unsigned>(c) & 0xFF;
    out += L'%';
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
}

// Windows refuses these device names as file names, with or without an extension.
bool is_reserved_device_name(const std::wstring& name) {
    const std::wstring base = tarnix::platform::upper_ascii(name.substr(0, name.find(L'.')));
    if (base == L"CON" || base == L"PRN" || base == L"AUX" || base == L"NUL") {
        return true;
    }
    return base.size() == 4 &&
           (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           base[3] >= L'1' && base[3] <= L'9';
}

}  // namespace

std::wstring escape_file_name(const std::wstring& name) {
    std::wstring out;
    const std::size_t n = name.size();
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t c = name[i];
        const bool first = i == 0;
        const bool last = i + 1 == n;
        if (needs_escape(c) || (first && c == L'.') || (last && (c == L'.' || c == L' ')) ||
            (first && is_reserved_device_name(name))) {
            append_escaped(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring unescape_file_name(const std::wstring& file_name) {
    std::wstring out;
    const std::size_t n = file_name.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (file_name[i] == L'%' && i + 2 < n) {
            const int hi = tarnix::platform::hex_digit_value(file_name[i + 1]);
            const int lo = tarnix::platform::hex_digit_value(file_name[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<wchar_t>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += file_name[i];
    }
    return out;
}

bool store_file_path(const CQB_FilePath& folder, const std::wstring& name, const wchar_t* extension,
                     CQB_FilePath& path) {
    if (name.empty()) {
        return false;
    }
    std::wstring file_name = escape_file_name(name);
    file_name += L'.';
    file_name += extension != nullptr ? extension : L"";
    std::string utf8;
    tarnix::platform::wide_to_utf8(file_name, utf8);
    if (utf8.size() > kMaxFileNameBytes) {
        return false;
    }
    path.SetInFolder(folder, file_name.c_str());
    return true;
}

void for_each_store_file(const CQB_FilePath& folder, const wchar_t* extension,
                         const std::function<void(const CQB_FilePath&)>& visit) {
    CQB_FilePathList entries;
    folder.ListFolder(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CQB_FilePath& entry = entries[i];
        CQB_WString found;
        found.Set(entry.GetExtension().c_str());
        if (found.Equals(extension, false)) {
            visit(entry);
        }
    }
}

bool replace_file_contents(const CQB_FilePath& path, const void* bytes, std::size_t size) {
    const std::string target = path.GetPathUtf8();
    if (target.empty() || (bytes == nullptr && size != 0)) {
        return false;
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A hidden name: folder listings skip it, so a leftover is never loaded as a store file.
    std::string temp = folder + "." + name.substr(0, 200) + ".XXXXXX";
    std::vector<char> buffer(temp.begin(), temp.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        return false;
    }
    temp.assign(buffer.data());
    bool ok = fchmod(fd, 0644) == 0;
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t left = size;
    while (ok && left > 0) {
        const ssize_t written = write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
    }
    return ok;
}

void begin_store_file(CQB_XmlWriterMemory& writer) {
    CQB_XmlWriterOptions options;
    options.relative_paths = 0;
    options.standard_declaration = 0;
    options.header = 1;
    writer.Begin(options);
}

bool end_store_file(CQB_XmlWriterMemory& writer, const CQB_FilePath& path) {
    writer.End();
    return replace_file_contents(path, writer.Data(), writer.Size());
}

bool write_store_file(const CQB_FilePath* path, CQB_FilePath& file_path,
                      const std::function<void(CQB_XmlWriterMemory&)>& body) {
    if (path != nullptr) {
        file_path.Assign(*path);
    }
    if (file_path.IsEmpty()) {
        return false;
    }
    CQB_XmlWriterMemory writer;
    begin_store_file(writer);
    body(writer);
    return end_store_file(writer, file_path);
}

}  // namespace tarnix::document
