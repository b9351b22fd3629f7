// The shared render, trace and import path of the operations that bring a traced bitmap back
// as objects (blur trace, extrusion), and the private temporary file each trace goes through.
#pragma once

#include <memory>
#include <string>

#include "core/files/file_path.h"

class CQB_Image;
class CQB_VemoObject;
struct CQB_TraceParams;

namespace tarnix::operations {

// Whether a render of width x height pixels may be made: at least one pixel, no side past the
// drawing surface's 32767 and no more pixels than the tracer takes (2^28).
bool render_size_allowed(double width, double height);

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

// Traces the image into a private SVG file with the bitmap tracer, imports that file with the
// installed SVG import service (flags 0x48) at one pixel to one internal unit, and moves the
// result so that the image's top-left pixel lands on (originX, originY) internal units; the
// file is gone on return. Null when no service is installed, or when the trace or the import
// fails. May run on several threads at once.
std::unique_ptr<CQB_VemoObject> TraceImageToObjects(const CQB_Image& image,
                                                    const CQB_TraceParams& params, double originX,
                                                    double originY);

}  // namespace tarnix::operations
