// The registration marks' barcodes: QR code SVG text from the content record, objects from the
// SVG importer.
#include "ui/dialogs/generators/barcode_services.h"

#include <limits>

#include "document/objects/object.h"
#include "formats/svg/svg_importer.h"
#include "ui/dialogs/generators/qr_code.h"

namespace tarnix::ui {

bool GeneratorBarcodeServices::BuildQRCodeSvg(const CQB_WString& text, std::string& svg) {
    CQB_VemoQRCodeContent content;
    content.kind = CQB_VemoQRCodeContent::kPlainText;
    content.plain_text.Assign(text);
    return ::BuildQRCodeSvg(content, svg);
}

std::unique_ptr<CQB_VemoObject> GeneratorBarcodeServices::ImportSvg(const std::string& svg) {
    if (svg.empty() || svg.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    CQB_VemoObjectImporterSvg importer;
    return importer.ImportFromMemory(svg.data(), static_cast<int>(svg.size()), 0);
}

GeneratorBarcodeServices& generator_barcode_services() {
    static GeneratorBarcodeServices services;
    return services;
}

}  // namespace tarnix::ui
