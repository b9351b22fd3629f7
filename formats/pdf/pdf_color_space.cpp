// Colour spaces of a page being read.
#include "formats/pdf/pdf_color_space.h"

CQB_PdfColorSpace::CQB_PdfColorSpace(CQB_PdfImportContext* owner, std::int32_t use)
    : usage(use), context(owner) {}

CQB_PdfColorSpace& CQB_PdfColorSpace::CopyFrom(const CQB_PdfColorSpace& other) {
    family = other.family;
    deviceModel = other.deviceModel;
    color = other.color;
    return *this;
}

void CQB_PdfColorSpace::SetDeviceRgb(double r, double g, double b) {
    family = kFamilyDevice;
    deviceModel = kModelRgb;
    color.SetRgb(r, g, b);
}
