// The help of a project: the help package of an html help, and the export of either help kind.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/draw/html_writer.h"
#include "core/streams/bit_reader.h"
#include "core/streams/bit_stream.h"
#include "document/doc/project_info.h"
#include "platform/sys/atomic_file.h"

namespace {

constexpr const char* kIndexStyle =
    "<html><head><style>"
    "body,html {color: #000;font-family: Verdana, Arial, Tahoma, sans-serif;"
    "background-color: #dad8c5;font-size:10px;}"
    "#hint_header {}"
    "#hint_header h3 {margin-bottom:0px}"
    "#hint_header hr {margin-top:2px;margin-bottom:6px;color:#960;}"
    "</style></head><body><div id=\"hint_header\"><h3>";

}  // namespace

bool CQB_VemoProjectInfo::IsPlainHelpFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxHelpNameBytes || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    CQB_WString check;
    return check.SetUtf8(name.c_str());
}

void CQB_VemoProjectInfo::PackHelpFiles(CQB_BitStreamLittleEndian& stream) const {
    const std::size_t count = std::min<std::size_t>(help_files.size(), 0xFFFF);
    stream.WriteUInt16(static_cast<std::uint16_t>(count));
    CQB_BitStreamLittleEndian payload;
    for (std::size_t i = 0; i < count; ++i) {
        const CQB_FilePath* file = help_files[i].get();
        CQB_WString name;
        if (file != nullptr) {
            name.Set(file->GetFileName(0).c_str());
        }
        payload.WriteUtf8String8(name);
        std::uint32_t size = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
        if (file != nullptr && !file->IsEmpty()) {
            bytes = file->ReadFile(size);
        }
        if (!bytes) {
            size = 0;
        }
        payload.WriteUInt32(size);
        payload.WriteBytes(bytes.get(), size);
    }
    stream.WriteUInt32(payload.GetByteCount());
    stream.AppendStream(payload);
}

bool CQB_VemoProjectInfo::UnpackHelpFiles(CQB_BitReaderLittleEndian& reader,
                                          const CQB_FilePath& folder) {
    ClearHelpFiles();
    const std::uint16_t count = reader.ReadUInt16();
    reader.ReadUInt32();
    for (std::uint32_t i = 0; i < count && reader.Remaining() > 0; ++i) {
        const std::uint8_t length = reader.ReadByte();
        std::uint32_t got = 0;
        std::unique_ptr<std::uint8_t[]> raw = reader.ReadBlock(length, got, false);
        const std::string name(reinterpret_cast<const char*>(raw.get()), raw ? got : 0);
        const std::uint32_t size = reader.ReadUInt32();
        std::uint32_t data_size = 0;
        std::unique_ptr<std::uint8_t[]> data = reader.ReadBlock(size, data_size, false);
        if (!data) {
            data_size = 0;
        }
        if (got != length || !IsPlainHelpFileName(name)) {
            continue;
        }
        CQB_WString wide = CQB_WString::FromUtf8(name.c_str());
        CQB_FilePath path;
        path.SetInFolder(folder, wide.c_str());
        if (tarnix::platform::write_new_file(path.GetPathUtf8(), data.get(), data_size)) {
            AddHelpFile(path);
        }
    }
    return true;
}

bool CQB_VemoProjectInfo::ExportHelp(const CQB_FilePath& folder) const {
    if (help_type == kHelpText) {
        CQB_FilePath index;
        index.SetInFolder(folder, L"index.html");
        std::string page = kIndexStyle;
        page += tarnix::core::escape_html(title.c_str());
        page += "</h3><hr/></div>";
        page += tarnix::core::escape_html(help_text.c_str());
        page += "</body></html>";
        return tarnix::platform::write_new_file(index.GetPathUtf8(), page.data(), page.size());
    }
    if (help_type == kHelpHtml) {
        for (const auto& file : help_files) {
            if (file != nullptr) {
                file->Copy(folder, nullptr, true, nullptr);
            }
        }
        return true;
    }
    return false;
}
