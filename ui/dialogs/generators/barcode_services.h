// The program's barcode services for the registration marks: the QR code SVG of the generators
// and the SVG importer.
#pragma once

#include <memory>
#include <string>

#include "cutting/marks/barcode_services.h"

namespace tarnix::ui {

class GeneratorBarcodeServices final : public tarnix::cutting::BarcodeServices {
public:
    // A plain-text QR code of `text`.
    bool BuildQRCodeSvg(const CQB_WString& text, std::string& svg) override;
    // Imported from memory with flags 0.
    std::unique_ptr<CQB_VemoObject> ImportSvg(const std::string& svg) override;
};

// The one the program hands to the marks at start-up.
GeneratorBarcodeServices& generator_barcode_services();

}  // namespace tarnix::ui
