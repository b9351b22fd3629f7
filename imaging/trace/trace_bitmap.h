// Bitmap tracing on the potrace library: the 1-bit trace bitmap, the bitmap tracer (image to
// flipped SVG), the pixel-row tracer (pixel rows to one shape) and its outline mode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/trace/trace_params.h"

class CQB_FilePath;
class CQB_Image;
class CQB_VemoObjectShape;
class CQB_VemoPathList;
struct potrace_path_s;

// The core's 1-bit bitmap: a row holds (width + 63) / 64 64-bit words; pixel x of a row is bit
// 63 - (x mod 64) of word x / 64; a set bit is ink.
struct TraceBitmapData {
    int width = 0;
    int height = 0;
    int wordsPerRow = 0;
    std::unique_ptr<unsigned long[]> words;

    bool Allocate(int w, int h);
    void Set(int x, int y) { words[static_cast<std::size_t>(y) * wordsPerRow + x / 64] |= bit(x); }
    bool Get(int x, int y) const {
        return (words[static_cast<std::size_t>(y) * wordsPerRow + x / 64] & bit(x)) != 0;
    }

private:
    static unsigned long bit(int x) { return 1UL << (63 - (x % 64)); }
};

// Bitmaps above this many pixels are refused.
inline constexpr std::uint64_t kTraceMaxPixels = std::uint64_t{1} << 28;

// Converts pixel rows into the bitmap, one byte read per pixel (the first byte of wider
// pixels). Only the crop rectangle is converted unless it is empty or the whole image. With
// mask input, 0 is background and any other byte ink (for depths other than 8, 255 is
// background); without it, bytes below 128 are ink. False when the bitmap cannot be allocated,
// the pixels are missing or the rows are shorter than the width.
bool ImageToTraceBitmap(const std::uint8_t* pixels, int width, int height, int bitsPerPixel,
                        int rowBytes, const CQB_TraceParams& params, TraceBitmapData& bitmap);

// Removes near-duplicate outlines. The operations layer implements it and installs it at
// start-up; the trace layer cannot reach that code itself.
class TraceDoubleLineRemover {
public:
    virtual ~TraceDoubleLineRemover() = default;
    // Of two sub-paths whose bounding boxes agree within the tolerance on all four sides, the
    // narrower one is emptied.
    virtual void RemoveDoubleLines(CQB_VemoPathList& paths, double tolerance) = 0;
};
// Installs the remover (null removes it); call before any trace runs.
void SetTraceDoubleLineRemover(TraceDoubleLineRemover* remover);

// Traces an image into an SVG file; its bitmap's row 0 is the image's bottom row, so the SVG is
// written flipped. Touches no global state.
class CQB_TraceBitmap {
public:
    virtual ~CQB_TraceBitmap();
    // 0 when the SVG was written; 1 when the image has no usable pixel buffer; -1 when the core
    // fails; 4 when the SVG cannot be written.
    virtual int Trace(const CQB_Image& image, const CQB_FilePath& svgPath,
                      const CQB_TraceParams& params);

protected:
    double resolution_ = 72.0;
};

// Traces 8-bit pixel rows into one shape, optionally also writing an SVG file. Safe on a
// worker thread: the run builds only a path list; the shape is made when the caller takes it.
class CQB_TraceBitmap4 {
public:
    CQB_TraceBitmap4();
    virtual ~CQB_TraceBitmap4();
    CQB_TraceBitmap4(const CQB_TraceBitmap4&) = delete;
    CQB_TraceBitmap4& operator=(const CQB_TraceBitmap4&) = delete;

    // Traces the image's pixels with a row length of width x bytes per pixel.
    virtual int TraceImage(const CQB_Image& image, const CQB_FilePath& svgPath,
                           const CQB_TraceParams& params);
    // 0 on success (also for null pixels: nothing is done); 2 when the bitmap cannot be made;
    // -1 when the core fails; 4 when the SVG is asked for and cannot be written (the result is
    // kept). The last argument is not read.
    virtual int Trace(const std::uint8_t* pixels, int width, int height, int bitsPerPixel,
                      int rowBytes, const CQB_FilePath& svgPath, const CQB_TraceParams& params,
                      const void* unused = nullptr);

    // The result's outlines; null before a run and after TakeShape.
    const CQB_VemoPathList* ResultPaths() const { return result_.get(); }
    // Hands the result over as a new unfilled, unnamed shape; call on the thread that owns the
    // document (the shape takes its id there). Null when there is no result.
    std::unique_ptr<CQB_VemoObjectShape> TakeShape();
    // True when the last run asked for double-line removal and no remover was installed.
    bool DoubleLinesSkipped() const { return doubleLinesSkipped_; }

protected:
    void BuildOutlineFromPixels(const std::uint8_t* pixels, int width, int height,
                                int bitsPerPixel, int rowBytes);
    void PathTreeToShape(const potrace_path_s* tree);
    // Runs the core on a ready bitmap and keeps its outlines as the result; 0, or -1 when the
    // core fails (the result is then cleared).
    int TraceBitmapToResult(const TraceBitmapData& bitmap, const CQB_TraceParams& params);

    double resolution_ = 72.0;
    std::unique_ptr<CQB_VemoPathList> result_;
    bool doubleLinesSkipped_ = false;
};
