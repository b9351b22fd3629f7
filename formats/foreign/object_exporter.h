// CQB_VemoObjectExporter: the base of every writer of one page into a foreign file, the options
// record they all read, and the steps they share (page size, cut preparation, outline walk).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"

class CQB_DrawContext;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoSubPath;
struct CQB_VemoTilingData_Tile;

// Filled by the caller, read by one export call; `width` and `height` are written back.
struct CQB_VemoObjectExporterOptions {
    enum OutputUnit : std::int32_t { kUnitDots = 0, kUnitInches = 1, kUnitCm = 2, kUnitMm = 3 };
    enum PlotterOrigin : std::int32_t {
        kOriginTopLeft = 0,
        kOriginTopRight = 1,
        kOriginBottomLeft = 2,
        kOriginBottomRight = 3
    };

    // The options the workspace starts from: `dpi` 90 when its SVG resolution setting is 1.
    static CQB_VemoObjectExporterOptions ForSvgDpiSetting(std::int32_t svg_dpi);

    double dpi = 72.0;
    std::uint8_t empty_layers = 0;
    std::uint8_t selection_only = 0;
    std::uint8_t registration_marks = 0;
    // Forces `dpi` to 72 (SVG).
    std::uint8_t design_space_compatible = 0;
    std::uint8_t cut_contour = 0;
    double width = 1.0;   // out, inches
    double height = 1.0;  // out, inches
    double pen_width = 0.35;
    std::uint32_t pen_velocity = 32;
    std::int32_t plotter_units = 1016;
    std::int32_t plotter_origin = kOriginTopLeft;
    std::int32_t curve_resolution = 1;
    std::int32_t output_unit = kUnitDots;
    std::uint32_t feed_rate = 1000;
    double z_up = 2.0;
    double z_down = 2.0;
    std::uint8_t tiled = 0;
    std::vector<CQB_VemoTilingData_Tile*>* tiles = nullptr;  // not owned
};

// The cutting area handed to the cut object processor, inches, with its four steps.
struct ExportCropRecord {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double tolerance = 0.1;
    std::uint8_t simplify = 1;
    std::uint8_t weld = 1;
    std::uint8_t crop = 1;
    std::uint8_t dash = 1;
};

// One run of the cut object processor; what it made lives as long as the run.
class ExportCutRun {
public:
    virtual ~ExportCutRun() = default;
    // The processed objects in source order.
    virtual const std::vector<CQB_VemoObject*>& Outputs() const = 0;
};

// What exporters need of the cutting layer, which they may not link; the program hands in an
// implementation at start-up. Without one there are no marks and no processor.
class ExportCutServices {
public:
    virtual ~ExportCutServices() = default;
    // The active cutter's registration marks built for the page, in writing order (the single
    // marks first); empty without an active layout. The objects stay the layout's.
    virtual std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument& document,
                                                                CQB_VemoPage& page) const = 0;
    // The layout's second drawing step after its marks (the guide strokes beside them), on a
    // context already in page units; the marks must have been built for this page first.
    virtual void DrawRegistrationMarkExtras(CQB_DrawContext& ctx,
                                            const CQB_VemoDocument& document) const {}
    // Null when the processor cannot run.
    virtual std::unique_ptr<ExportCutRun> Process(const std::vector<CQB_VemoObject*>& sources,
                                                  const ExportCropRecord& crop) const = 0;
};
void SetExportCutServices(const ExportCutServices* services);
const ExportCutServices* GetExportCutServices();

// Receives the segments of an outline in output coordinates.
class ExportPathSink {
public:
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x, double y) = 0;

protected:
    ~ExportPathSink() = default;
};

// A caller builds an exporter on its stack, fills one options record, calls one export
// operation and destroys it. False is the only failure report; GetFailureText says why.
class CQB_VemoObjectExporter {
public:
    CQB_VemoObjectExporter() = default;
    virtual ~CQB_VemoObjectExporter() = default;
    CQB_VemoObjectExporter(const CQB_VemoObjectExporter&) = delete;
    CQB_VemoObjectExporter& operator=(const CQB_VemoObjectExporter&) = delete;

    // The base writes nothing.
    virtual bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                        CQB_VemoObjectExporterOptions* options);

    // Why the last export answered false; empty after a success.
    const std::string& GetFailureText() const { return failure_; }

    // The media in inches, width and height exchanged in landscape.
    static void GetPageSizeInches(const CQB_VemoDocument& document, double& width,
                                  double& height);
    // The document's cut area for the processor; in landscape the x and y ranges exchanged.
    static ExportCropRecord MakeCropRecord(const CQB_VemoDocument& document);
    // Sub-path walk: leading control nodes skipped, the first point a move, a point a line, a
    // control node with two nodes after it a cubic; a control node with fewer ends the walk.
    // Coordinates are multiplied by `scale`. False when nothing was walked. With `last` the end
    // position and with `start` the move's point are answered.
    static bool WalkSubPath(const CQB_VemoSubPath& sub_path, double scale, ExportPathSink& sink,
                            double* start = nullptr, double* last = nullptr);
    // Whether the object's sub-path is written: blackout styles leave out those lying inside
    // another sub-path.
    static bool IsWrittenSubPath(const CQB_VemoObject& object, const CQB_VemoSubPath& sub_path);
    // An object with ids in its first z-list, or with a child that has, is not written.
    static bool HasZListEntries(const CQB_VemoObject& object);
    // The plot-file walk of one object and its children: hidden, z-listed and image objects are
    // left out, groups walk their children, each written sub-path is walked and a closed one
    // ending away from its start gets a line back to it.
    static void WalkObjectOutline(CQB_VemoObject* object, double scale, ExportPathSink& sink);

protected:
    // The page's cuttable objects through the cut object processor; null, with the failure
    // text set, when no processor is available.
    std::unique_ptr<ExportCutRun> PrepareObjects(CQB_VemoDocument& document, CQB_VemoPage& page);
    // The same with a format's own processor settings.
    std::unique_ptr<ExportCutRun> PrepareObjects(CQB_VemoDocument& document, CQB_VemoPage& page,
                                                 const ExportCropRecord& crop);
    bool fail(std::string reason);
    void clear_failure() { failure_.clear(); }

private:
    std::string failure_;
};
