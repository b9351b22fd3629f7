// Sharpen: a filter over the drawing layer's 5 x 5 sharpening.
#include "imaging/filters/sharpen.h"

#include "core/draw/image.h"

CQB_ImageFilterSharpen::CQB_ImageFilterSharpen() : CQB_ImageFilter(L"Sharpen") {}

std::unique_ptr<CQB_ImageFilter> CQB_ImageFilterSharpen::Clone() const {
    return std::make_unique<CQB_ImageFilterSharpen>();
}

bool CQB_ImageFilterSharpen::Apply(CQB_Image& image) {
    SharpenImage5x5(image);
    return true;
}
