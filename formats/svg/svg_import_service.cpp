// The SVG import service: a fresh importer per call, so traces on two threads never share one.
#include "formats/svg/svg_import_service.h"

#include <string>

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "operations/svg_import.h"

namespace tarnix::formats {

namespace {

// The program's language code ("EN", "PT-BR") as a lower-case tag; "en" when there is none.
std::string language_tag(const CQB_WString& code) {
    std::string tag;
    for (const wchar_t* c = code.c_str(); c != nullptr && *c != 0 && tag.size() < 16; ++c) {
        if ((*c >= L'a' && *c <= L'z') || *c == L'-') {
            tag += char(*c);
        } else if (*c >= L'A' && *c <= L'Z') {
            tag += char(*c - L'A' + L'a');
        } else if (*c == L'_') {
            tag += '-';
        }
    }
    return tag.empty() ? "en" : tag;
}

class ImporterService final : public tarnix::operations::SvgImportService {
public:
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override {
        CQB_VemoObjectImporterSvg importer;
        // Files without absolute units follow the user's choice unless the flags name a unit.
        importer.SetSettingUserUnitsPerInch(
            CQB_VemoObjectImporterSvg::UserUnitsFromSetting(GetAppSettings().svg_dpi));
        importer.SetLanguage(language_tag(GetAppSettings().lang_code));
        return importer.ImportFile(path, flags);
    }
};

}  // namespace

void install_svg_import_service() {
    static ImporterService service;
    tarnix::operations::SetSvgImportService(&service);
}

}  // namespace tarnix::formats
