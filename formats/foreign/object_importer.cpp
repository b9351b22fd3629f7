// CQB_VemoObjectImporter: the base answers that it read nothing and can take no file.
#include "formats/foreign/object_importer.h"

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporter::ImportFile(const CQB_FilePath&,
                                                                   std::uint32_t) {
    return nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporter::ImportPage(const CQB_FilePath&, int,
                                                                   std::uint32_t) {
    return nullptr;
}

bool CQB_VemoObjectImporter::ProbeFile(const CQB_FilePath&) {
    return false;
}

const CQB_FilePath& CQB_VemoObjectImporter::SetSourcePath(const CQB_FilePath& path) {
    source_path_ = path;
    return source_path_;
}
