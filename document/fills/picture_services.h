// The services that pictures and freehand strokes need of the layers above the object model:
// the imaging layer decodes picture files and traces dab rasters, the operations layer fits
// freehand curves. Each is installed at start-up; without one the operation that needs it fails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/point.h"

class CQB_FilePath;
class CQB_Image;
class CQB_VemoObject;
struct CQB_VemoSubPath;

// A part of a picture in its pixels: columns left to right - 1, rows top to bottom - 1.
struct ImageCropRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

namespace tarnix::document {

class PictureFiles {
public:
    virtual ~PictureFiles() = default;
    // Frame 0 of the file at 32 bits per pixel through the importer found by extension, then by
    // probing. A crop is first clipped to the picture (written back); an empty one fails.
    virtual bool LoadFrame(const CQB_FilePath& path, CQB_Image& image, ImageCropRect* crop) = 0;
    // A JPEG file through the JPEG decoder (colour profile and orientation applied).
    virtual bool LoadJpeg(const CQB_FilePath& path, CQB_Image& image) = 0;
};

class DabTracer {
public:
    virtual ~DabTracer() = default;
    // Traces one-byte pixels (ink where not zero) with the default parameters, one pixel per
    // internal unit, the raster's top-left corner at the origin; null when nothing was traced.
    virtual std::unique_ptr<CQB_VemoObject> Trace(const std::uint8_t* pixels, int width,
                                                  int height, int stride) = 0;
};

class FreehandFitter {
public:
    virtual ~FreehandFitter() = default;
    // Cubic segments through the points within the squared error bound; null without points.
    virtual std::unique_ptr<CQB_VemoSubPath> Fit(const std::vector<CQB_Point<double>>& points,
                                                 double error) = 0;
};

// Null until installed; installing null removes the service.
void set_picture_files(PictureFiles* service);
PictureFiles* picture_files();
void set_dab_tracer(DabTracer* service);
DabTracer* dab_tracer();
void set_freehand_fitter(FreehandFitter* service);
FreehandFitter* freehand_fitter();

}  // namespace tarnix::document
