// CQB_VemoObjectImporterPdf: one page of a PDF file as a group of design objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/line_style.h"
#include "formats/foreign/object_importer.h"

class CQB_Image;
class CQB_PdfImportContext;
class CQB_PdfImage;
class CQB_PdfTilingPattern;
class CQB_PDFParser_Gradient;
class CQB_VemoGradient;
class CQB_VemoSubPath;

// The importer's graphics state: one per q level.
class CQB_VemoPdfDrawState {
public:
    CQB_VemoPdfDrawState();
    ~CQB_VemoPdfDrawState();
    // A copy for q: dash list and gradient with it.
    std::unique_ptr<CQB_VemoPdfDrawState> Clone() const;
    // matrix := (a b c d e f) × matrix, the new matrix applied first.
    void ConcatMatrix(double a, double b, double c, double d, double e, double f);
    // The point through the matrix.
    void Map(double x, double y, double* ox, double* oy) const;
    // How much the matrix scales a length, translation left out.
    double LengthScale() const;

    // a, b, 0, c, d, 0, e, f, 1.
    std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // 0x00BBGGRR.
    std::int32_t fillColor = 0;
    std::int32_t strokeColor = 0;
    double strokeWidth = 1;
    double strokeOpacity = 1;
    double fillOpacity = 1;
    std::int32_t lineCap = 2;
    std::int32_t lineJoin = 0;
    double miterLimit = 10;
    std::int32_t blendMode = 0;
    std::vector<std::int32_t> dash;
    // Not owned: the pattern lives for one onPatternFill.
    CQB_PdfTilingPattern* pattern = nullptr;
    // The open clip or mask group, and the clip folder waiting for its shape.
    CQB_VemoObject* clipGroup = nullptr;
    CQB_VemoObject* clipFolder = nullptr;
    std::unique_ptr<CQB_VemoGradient> gradient;
    // 0 none, 1 colour, 3 pattern.
    std::int32_t fillKind = 1;
    // 0 none, 1 colour.
    std::int32_t strokeKind = 1;
};

class CQB_VemoObjectImporterPdf : public CQB_VemoObjectImporter {
public:
    enum Flag : std::uint32_t {
        kNoImages = 0x80,
        kRaster = 0x100,
        kSmallImagePreviews = 0x800,
    };
    enum Failure {
        kFailureNone = 0,
        // The reader's own reason is in GetFailureText.
        kFailureNotRead,
        // Raster mode: the page is too large to render at kRasterDpi.
        kFailureTooLargeToFlatten,
    };

    // Bounds taken by MapBlendMode.
    static constexpr std::int32_t kLastBlendMode = 11;
    // Raster mode renders the page at this resolution, into at most this many pixels.
    static constexpr double kRasterDpi = 300;
    static constexpr double kMaxRasterPixels = 64.0 * 1024 * 1024;

    CQB_VemoObjectImporterPdf();
    ~CQB_VemoObjectImporterPdf() override;

    // The page group (internal units, at the origin, y downwards), or null with a reason when the
    // page could not be read and nothing was drawn. A page that failed after drawing gives what
    // was drawn, and the reason stays in the report. With kRaster the group comes back drawn
    // into one picture of its size at kRasterDpi, named after the file.
    std::unique_ptr<CQB_VemoObject> ImportPage(const CQB_FilePath& path, int page,
                                               std::uint32_t flags) override;
    // The file's page count; 0 when it cannot be loaded (the reason in GetFailureText).
    int CountPages(const CQB_FilePath& path);

    // The work one page may take (operators run, and form and cell runs); tests lower it.
    void SetWorkBudget(std::int64_t operators, std::int64_t placedRuns) {
        operatorBudget_ = operators;
        placedRunBudget_ = placedRuns;
    }

    // As the SVG importer: dash styles made on a worker are registered by the caller's thread.
    void SetRegisterLineStylesLater(bool later) { register_later_ = later; }
    void RegisterLineStyles();

    Failure GetFailure() const { return failure_; }
    std::string GetFailureText() const override;
    // What the last run left out and why, one sentence each.
    const std::vector<std::string>& GetReport() const { return report_; }

    // Reader callbacks; public so the callback table can reach them.
    void OnPageBox(const double* box);
    void OnMoveTo(double x, double y);
    void OnLineTo(double x, double y);
    void OnCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void OnRectangle(double x, double y, double width, double height);
    void OnClosePath();
    void OnFinishPath();
    void OnEndPath();
    void Stroke();
    void Fill(std::int32_t evenOdd);
    void FillStroke(std::int32_t evenOdd, bool close);
    void BeginClip(std::int32_t evenOdd);
    void BeginSoftMask();
    // What the mask's own content drew into the mask group goes when the mask ends.
    void SoftMaskContentEnd();
    void EndSoftMask();
    void SetDash(const std::int32_t* lengths, std::int32_t count);
    void SetLineWidth(double width);
    void SaveState();
    void RestoreState();
    // A form's or pattern cell's content: its own state, whatever q and Q it leaves unmatched.
    void BeginPlacedContent();
    void EndPlacedContent();
    void PaintShading(const CQB_PDFParser_Gradient& record);
    void PatternFill(CQB_PdfTilingPattern* pattern);
    void PlaceImage(CQB_PdfImage& record);
    CQB_VemoPdfDrawState* GetDrawState() { return drawState; }

    // 1 to 11 kept, anything else 0.
    static std::int32_t MapBlendMode(std::int32_t mode);

private:
    void attach(CQB_PdfImportContext& context);
    void reset_run();
    bool new_shape();
    void finish_open();
    void finish_shape();
    void place_object(CQB_VemoObject* object);
    void fill_with_pattern();
    // Fill rule, blend mode and fill of the current shape; false when a pattern fill took the
    // shape instead.
    bool apply_fill(std::int32_t evenOdd);
    // A group named "<KIND N>" with the next count; null outside a page or past kMaxClipNesting.
    std::unique_ptr<CQB_VemoObject> new_clip_group(const char* kind);
    // Into the open clip group (at its front) or the page group; it becomes the open one.
    void open_group(std::unique_ptr<CQB_VemoObject> group);
    bool count_object();
    // Marks the page too large and stops the reader; answers false.
    bool stop_too_large();
    bool map_point(double x, double y, double* ox, double* oy);
    // Clears every link of the draw states and the current shape into the subtree at `object`
    // before it is deleted.
    void forget(CQB_VemoObject* object);
    // Takes out the children of `group` wholly outside `shown` (points).
    void drop_outside(CQB_VemoObject& group, const tarnix::geometry::Box& shown);
    void remove_page_size_clip_backgrounds();
    void tidy_page_group();
    void register_dashes();
    // Raster mode: the finished page group replaced by its picture; null when too large.
    std::unique_ptr<CQB_VemoObject> flatten(std::unique_ptr<CQB_VemoObject> group,
                                            const std::wstring& file_name);
    // The group drawn on white at kRasterDpi, its box filling the picture.
    static std::unique_ptr<CQB_Image> render_at_raster_dpi(CQB_VemoObject& group);
    void warn(const std::string& sentence);

    CQB_VemoPdfDrawState* drawState = nullptr;
    std::vector<std::unique_ptr<CQB_VemoPdfDrawState>> drawStates;
    std::unique_ptr<CQB_VemoObject> pageGroupOwned;
    CQB_VemoObject* pageGroup = nullptr;
    CQB_VemoObject* currentShape = nullptr;
    // The shape being built is held here until a painting operator places it.
    std::unique_ptr<CQB_VemoObject> currentShapeOwned;
    // The current shape when a W made it the clip shape.
    CQB_VemoObject* clipShape_ = nullptr;
    std::unique_ptr<CQB_VemoSubPath> openSubPath;
    std::array<double, 4> pageBox{};
    std::wstring name;
    double startX = 0;
    double startY = 0;
    std::int32_t groupCounter = 0;
    std::uint32_t flags_ = 0;
    double scale_ = 1;
    int textCounters_[2] = {0, 0};
    int textRuns_ = 0;
    // Patterns handed over by the page, owned until it ends.
    std::vector<std::unique_ptr<CQB_PdfTilingPattern>> patterns_;
    // The patterns whose cells are being painted, innermost last.
    std::vector<CQB_PdfTilingPattern*> painting_;
    // The draw-state depth at the start of each open form or cell, and the matrix its content's
    // default space maps through (the caller's matrix at Do; a cell's parent's for a cell).
    std::vector<std::size_t> placedLevels_;
    std::vector<std::array<double, 9>> placedBases_;
    // The pattern fills whose cells are being run, innermost last: at the placed depth of the
    // fill, its parent's default space and the group the cells go into.
    struct CellRun {
        std::size_t depth;
        std::array<double, 9> base;
        CQB_VemoObject* tiles;
    };
    std::vector<CellRun> cellRuns_;
    // Per open mask group, the children its mask's content drew.
    std::vector<std::pair<CQB_VemoObject*, std::vector<CQB_VemoObject*>>> maskContent_;

    CQB_PdfImportContext* context_ = nullptr;
    // Below 0: the reader's own bounds.
    std::int64_t operatorBudget_ = -1;
    std::int64_t placedRunBudget_ = -1;
    std::int64_t objects_ = 0;
    std::int64_t points_ = 0;
    bool tooLarge_ = false;
    bool clipsDropped_ = false;
    bool pointsDropped_ = false;
    Failure failure_ = kFailureNone;
    std::string failureText_;
    std::vector<std::string> report_;

    // Dash styles made in the run, handed to the program's line-style set at its end (or kept for
    // RegisterLineStyles).
    bool register_later_ = false;
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> run_styles_;
    std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>> dashes_;
};
