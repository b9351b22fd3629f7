// The SVG import service: a fresh importer per call, so traces on two threads never share one.
#include "formats/svg/svg_import_service.h"

#include "core/settings/app_settings.h"
#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "operations/svg_import.h"

namespace tarnix::formats {

namespace {

class ImporterService final : public tarnix::operations::SvgImportService {
public:
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override {
        CQB_VemoObjectImporterSvg importer;
        // Files without absolute units follow the user's choice unless the flags name a unit.
        importer.SetSettingUserUnitsPerInch(
            CQB_VemoObjectImporterSvg::UserUnitsFromSetting(GetAppSettings().svg_dpi));
        return importer.ImportFile(path, flags);
    }
};

}  // namespace

void install_svg_import_service() {
    static ImporterService service;
    tarnix::operations::SetSvgImportService(&service);
}

}  // namespace tarnix::formats
