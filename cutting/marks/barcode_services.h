// What the registration marks need from higher layers to build their barcode: the QR code SVG
// builder of the generator dialogs and the SVG importer of the foreign formats.
#pragma once

#include <memory>
#include <string>

class CQB_VemoObject;
class CQB_WString;

namespace tarnix::cutting {

class BarcodeServices {
public:
    virtual ~BarcodeServices() = default;
    // The SVG text of a QR code holding `text` as a plain-text payload; false (and `svg` empty)
    // when no symbol results.
    virtual bool BuildQRCodeSvg(const CQB_WString& text, std::string& svg) = 0;
    // The SVG text as a new group whose children follow the SVG's elements in order; null when
    // the text cannot be imported.
    virtual std::unique_ptr<CQB_VemoObject> ImportSvg(const std::string& svg) = 0;
};

// The program hands in its services at start-up; without them no barcode is built.
void set_barcode_services(BarcodeServices* services);
BarcodeServices* barcode_services();

}  // namespace tarnix::cutting
