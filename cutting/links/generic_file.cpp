// The file transport.
#include "cutting/links/generic_file.h"

#include <string>

#include "core/files/file_path.h"

bool CQB_VemoDevice_GenericFile::Find(std::int32_t, std::int32_t, const wchar_t*) {
    return true;
}

bool CQB_VemoDevice_GenericFile::Open(const CQB_DeviceCommSettings& settings) {
    commSettings = settings;
    file_.reset();
    CQB_FilePath path;
    path.SetInDesktopFolder(kFileName);
    file_.reset(std::fopen(path.GetPathUtf8().c_str(), "wb"));
    return file_ != nullptr;
}

bool CQB_VemoDevice_GenericFile::Close() {
    file_.reset();
    return true;
}

bool CQB_VemoDevice_GenericFile::Write(const void* bytes, std::uint32_t length,
                                       std::uint32_t& written) {
    written = 0;
    if (!file_) {
        return false;
    }
    std::string text;
    text.reserve(length + length / 8);
    const auto* p = static_cast<const char*>(bytes);
    for (std::uint32_t i = 0; i < length; ++i) {
        if (p[i] == '\n') {
            text.push_back('\r');
        }
        text.push_back(p[i]);
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
                    std::fflush(file_.get()) == 0;
    written = ok ? length : 0;
    return true;
}

bool CQB_VemoDevice_GenericFile::Read(void*, std::uint32_t, std::uint32_t& read) {
    read = 0;
    return false;
}
