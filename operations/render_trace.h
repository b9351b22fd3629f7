// The shared render, trace and import path of the operations that bring a traced bitmap back
// as objects (blur trace, extrusion), and the private temporary file each trace goes through.
#pragma once

#include <memory>
#include <string>

#include "core/files/file_path.h"

class CQB_DrawContext;
class CQB_Image;
class CQB_VemoObject;
class CQB_VemoObjectImage;
struct CQB_TraceParams;

namespace tarnix::operations {

// Whether a render of width x height pixels may be made: at least one pixel, no side past the
// drawing surface's 32767 and no more pixels than the tracer takes (2^28).
bool render_size_allowed(double width, double height);
// A new image surface of width x height pixels in `ctx`; false when render_size_allowed refuses
// the size or no surface can be made.
bool create_render_surface(CQB_DrawContext& ctx, double width, double height);

// Draws the picture as the page shows it (turned, flipped, cropped) into a new opaque white
// surface of `ctx` at the picture's own resolution: its dots per inch (72 when unknown) times
// its size in inches, truncated. The surface keeps that resolution for a PNG written from it.
// False when that size is not allowed or no surface can be made.
bool RenderAtOwnResolution(CQB_VemoObjectImage& image, CQB_DrawContext& ctx);

// A file of its own, made with mkstemp in the program's private temporary folder (0700, this
// user's) and removed when this goes, whatever happened in between.
class PrivateTempFile {
public:
    // `stem` and `suffix` frame the random part: "fx-XXXXXX.svg".
    PrivateTempFile(const char* stem, const char* suffix);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    bool ok() const { return !name_.empty(); }
    const CQB_FilePath& path() const { return path_; }

private:
    std::string name_;
    CQB_FilePath path_;
};

// A trace waiting to come back as objects: the image traced into a private SVG file, and the
// page position of its top-left pixel. Object ids and change counters belong to the
// document's thread, so the worker that traces makes no object; TakeObjects makes them on the
// document's thread. The file goes with this.
class TracedImage {
public:
    TracedImage(const TracedImage&) = delete;
    TracedImage& operator=(const TracedImage&) = delete;

    // Imports the trace with the installed SVG import service (flags 0x48) at one pixel to one
    // internal unit and moves the result so that the image's top-left pixel lands on the
    // origin, in internal units. Null when no service is installed, the import fails, or on a
    // second call. Call on the document's thread.
    std::unique_ptr<CQB_VemoObject> TakeObjects();

private:
    friend std::unique_ptr<TracedImage> TraceImage(const CQB_Image& image,
                                                   const CQB_TraceParams& params, double originX,
                                                   double originY);
    TracedImage(double originX, double originY);

    PrivateTempFile svg_;
    double originX_;
    double originY_;
    bool taken_ = false;
};

// Traces the image into a private SVG file with the bitmap tracer. Makes no document object,
// so it may run on any thread, several at once. Null when no import service is installed or
// the trace fails.
std::unique_ptr<TracedImage> TraceImage(const CQB_Image& image, const CQB_TraceParams& params,
                                        double originX, double originY);

// TraceImage and TakeObjects in one call, on the document's thread.
std::unique_ptr<CQB_VemoObject> TraceImageToObjects(const CQB_Image& image,
                                                    const CQB_TraceParams& params, double originX,
                                                    double originY);

}  // namespace tarnix::operations
