// CQB_FileWriter.
#include "core/files/file_writer.h"

#include "core/files/file_path.h"

CQB_FileWriter::CQB_FileWriter() : stream_(CQB_OFStream::kCodePageUtf8) {}

CQB_FileWriter::~CQB_FileWriter() {
    CQB_FileWriter::Close();
}

bool CQB_FileWriter::Open(const CQB_FilePath& path, const CQB_FileCreateOptions* options,
                          bool overwrite) {
    const CQB_FileCreateOptions defaults;
    if (!path.CreateEmptyFile(options != nullptr ? options : &defaults, overwrite)) {
        return false;
    }
    return stream_.Open(path.Text().c_str(), std::ios::out, CQB_OFStream::kCodePageUtf8);
}

bool CQB_FileWriter::Close() {
    if (stream_.is_open()) {
        stream_.close();
    }
    return true;
}
