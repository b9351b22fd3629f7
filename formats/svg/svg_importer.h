// CQB_VemoObjectImporterSvg: turns the SVG reader's walk into design objects of the right size.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/fills/line_style.h"
#include "formats/foreign/object_importer.h"
#include "formats/svg/svg_callbacks.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/sub_path.h"

namespace qbsvgparser {
class CQB_SvgParser;
struct SvgElement;
}

// The unit rule of an import run:
//  1. The file's own size wins. When the root svg has a view box and a width and height in
//     absolute units (in, cm, mm, pt at 72 and pc at 6 to the inch), the view box maps onto that
//     size: the run's user units per inch become view box width / width in inches (and the same
//     for y), so a root 100 mm wide with a view box 1000 wide imports 100 mm wide.
//  2. Otherwise a file this program wrote says its own user units per inch (`dpi` on the root
//     in the program's namespace, 1 to 10000), ahead of the flags and the setting.
//     Otherwise the user unit (px or none) follows the caller and the user: flag 0x20 gives 72
//     per inch, flag 0x40 gives 96 (0x20 wins), and without either the `svg_dpi` setting given
//     to the importer (72 until set).
//  3. Percentages resolve against the root view box; a root width or height in percent gives
//     scale 1. A view box of zero, negative or non-finite size is ignored (scale 1).
//  4. The user units per inch belong to the run (this object), never to a global value, so
//     imports on different threads do not race.
//  5. A view box of other proportions than its viewport is scaled the same both ways and
//     aligned as preserveAspectRatio says (xMidYMid meet when absent); "none" stretches it.
//     A root size given on one side only follows the view box's proportions on the other.
class CQB_VemoObjectImporterSvg : public CQB_VemoObjectImporter {
public:
    enum Flag : std::uint32_t {
        kKeepPosition = 0x8,
        kUnits72 = 0x20,
        kUnits96 = 0x40,
        kDeleteRegistrationMarks = 0x200,
        kKeepEmptyGroups = 0x400,
        kWrapTopLevel = 0x2000,
        // Images may link files outside the SVG file's folder (the import dialog asks first).
        kAllowOutsideLinks = 0x4000,
    };
    // Why the last run answered null.
    enum Failure { kFailureNone = 0, kFailureNotParsed, kFailureNoObjects, kFailureTooLarge };

    // The most shapes one run makes; a larger file fails as too large.
    static constexpr std::int64_t kMaxShapes = 2000000;
    // The most nodes one run makes.
    static constexpr std::int64_t kMaxNodes = 50000000;
    // Pattern tiles of one element, and the smallest tile side in internal units; past either
    // the element is filled with the pattern's first colour instead.
    static constexpr double kMaxPatternTiles = 10000;
    static constexpr double kMinPatternTile = 0.01;

    CQB_VemoObjectImporterSvg();
    ~CQB_VemoObjectImporterSvg() override;

    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    bool ProbeFile(const CQB_FilePath& path) override;
    // SVG text held in memory; null text answers null. The result is not named.
    std::unique_ptr<CQB_VemoObject> ImportFromMemory(const char* text, int length,
                                                     std::uint32_t flags);

    // The user's `svg_dpi` choice (72, 90, 96, 100 or 300); other values are refused.
    bool SetSettingUserUnitsPerInch(double value);
    // The user units per inch a run with these flags starts with.
    double RunUserUnitsPerInch(std::uint32_t flags) const;
    // The setting value of an `svg_dpi` setting (a value or the index of one of the choices).
    static double UserUnitsFromSetting(std::int32_t setting);
    // The user's language tag ("en" until set), which picks among a switch's children.
    void SetLanguage(const std::string& tag) { language_ = tag; }

    // For imports on a worker thread, where the program's line-style set must not be touched:
    // a run then leaves the dash styles it made with this importer (its shapes point to them),
    // and the caller's thread calls RegisterLineStyles while the result is still alive.
    void SetRegisterLineStylesLater(bool later) { register_later_ = later; }
    // Hands the dash styles kept back by runs to the program's free line-style set (a new set
    // when there is none), points the shapes at the registered records and forgets them.
    void RegisterLineStyles();

    // What the last run left out and why (bounds met, images not read, patterns not tiled),
    // one sentence each.
    const std::vector<std::string>& GetReport() const { return report_; }
    Failure GetFailure() const { return failure_; }
    // A sentence the caller can show for the last failure; empty when the last run succeeded.
    std::string GetFailureText() const override;
    // Elements dropped because a coordinate was not a finite number.
    int GetDroppedCount() const { return dropped_; }
    // The canvas the last run's file was drawn on (its outermost viewport: the view box, or the
    // root's width and height), in internal units in the result's frame: left, top, right,
    // bottom. False when the file gave no size or the run answered null.
    bool GetCanvasRect(double out[4]) const;
    double GetUserUnitsPerInchX() const { return upi_x_; }
    double GetUserUnitsPerInchY() const { return upi_y_; }
    // The registration-mark group or shape taken out of the last result; null when none.
    CQB_VemoObject* GetRegistrationMarks() const { return regmarks_kept_.get(); }
    std::unique_ptr<CQB_VemoObject> TakeRegistrationMarks() { return std::move(regmarks_kept_); }

    // A length in the run's user units: cm, in, mm, pc and pt by the run's user units per inch,
    // percent as value / 100, anything else unchanged. False for a null length.
    bool ConvertLength(const qbsvgparser::SvgLength* length, double* out) const;
    void RenderCircle(double cx, double cy, double r) { RenderEllipse(cx, cy, r, r); }

    // Reader callbacks; public so the callback table can reach them.
    void BeginGroup(double opacity, const char* name, const qbsvgparser::SvgStyle* style);
    void EndGroup();
    void BeginElement(const char* id, const qbsvgparser::SvgStyle* style);
    void EndElement();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void QuadraticCurveTo(double x1, double y1, double x3, double y3);
    void ArcTo(double rx, double ry, double rotation, int large_arc, int sweep, double x, double y);
    void ClosePath();
    void RenderLine(double x1, double y1, double x2, double y2);
    void RenderEllipse(double cx, double cy, double rx, double ry);
    void RenderRect(const qbsvgparser::SvgLength& x, const qbsvgparser::SvgLength& y,
                    const qbsvgparser::SvgLength& width, const qbsvgparser::SvgLength& height,
                    const qbsvgparser::SvgLength& rx, const qbsvgparser::SvgLength& ry);
    void Transform(double a, double b, double c, double d, double e, double f);
    void SetViewportDimension(const qbsvgparser::SvgLength& width,
                              const qbsvgparser::SvgLength& height);
    void ApplyViewBox(const qbsvgparser::SvgViewBox& box, const qbsvgparser::SvgLength& x,
                      const qbsvgparser::SvgLength& y, const qbsvgparser::SvgLength& width,
                      const qbsvgparser::SvgLength& height);
    void SetFillOpacity(double value);
    void SetFillPaint(const qbsvgparser::SvgPaint& paint);
    void SetStrokeOpacity(double value);
    void SetStrokePaint(const qbsvgparser::SvgPaint& paint);
    void SetStrokeWidth(const qbsvgparser::SvgLength& width);
    void SetStrokeDashArray(const double* values, int count);
    // A decoded picture (R, G, B, A rows) of pixel_width x pixel_height drawn at (x, y) with the
    // given size: an image object of the current group.
    // Text makes no objects: the run counts the runs and says once in its report that text was
    // left out, so the user knows to turn it into outlines first.
    void RenderText(double x, double y, const char* text);
    int GetTextRunCount() const { return text_runs_; }
    void RenderImage(const std::uint8_t* pixels, std::uint32_t pixel_width,
                     std::uint32_t pixel_height, const qbsvgparser::SvgLength& x,
                     const qbsvgparser::SvgLength& y, const qbsvgparser::SvgLength& width,
                     const qbsvgparser::SvgLength& height);
    // The current style's fill, stroke and opacities onto the current element.
    void ApplyStyle();
    // A clipped (mode 1) or masked (mode 2) element gets a container group of its own: the
    // element, then the group of the clip path or mask.
    void BeginClip(const char* id);
    void EndClip();
    void BeginMask(const char* id);
    void EndMask();
    // Clip path (mode 1) or mask (mode 2) content, into the holder of the innermost open
    // container of that mode that has no content yet.
    void BeginClipContent(const char* id, const char* suffix, std::uint32_t mode);
    void EndClipContent();
    void EndDiscard();

private:
    struct Style {
        double fill_opacity = 1.0;
        double stroke_opacity = 1.0;
        qbsvgparser::SvgPaint fill{1, {}, nullptr};  // black until the document says otherwise
        qbsvgparser::SvgPaint stroke;
        qbsvgparser::SvgLength stroke_width{1, qbsvgparser::SvgUnitPx, 0};
        CQB_VemoLineStyle dash;  // count 0: solid
    };
    struct Element {
        // Owned until the element ends, so that building its outline does not refresh the
        // boxes of every sibling; then it joins `group`.
        std::unique_ptr<CQB_VemoObject> owned;
        CQB_VemoObject* shape = nullptr;
        CQB_VemoObject* group = nullptr;
        std::unique_ptr<CQB_VemoSubPath> open;
        double cur_x = 0, cur_y = 0, start_x = 0, start_y = 0;
        bool bad = false;
        // Pattern tiles the element clips (its clip group, clip mode 1), in its own space.
        std::unique_ptr<CQB_VemoObject> tiles;
    };

    std::unique_ptr<CQB_VemoObject> run(qbsvgparser::CQB_SvgParser& parser, bool parsed,
                                        std::uint32_t flags);
    void begin_parse(qbsvgparser::CQB_SvgParser& parser, std::uint32_t flags);
    std::unique_ptr<CQB_VemoObject> finish(std::uint32_t flags);
    void reset_run();
    Element* element();
    bool finite_all(std::initializer_list<double> values);
    void ensure_open(Element& e);
    void finish_open(Element& e);
    void apply_id(CQB_VemoObject& shape, const std::string& id);
    const CQB_VemoLineStyle* run_dash(double dash, double gap);
    const CQB_VemoLineStyle* run_style(const CQB_VemoLineStyle& style);
    void push_matrix(const CQB_Matrix3x3& m);
    CQB_Matrix3x3 pop_matrix();
    void forget(CQB_VemoObject* object);
    void ensure_group();
    void begin_container(const char* id, const char* suffix, const char* inner, std::uint32_t mode);
    void end_container();
    void register_dashes(CQB_VemoObject& result);
    void pattern_fill(const qbsvgparser::SvgElement* pattern);
    double resolve(const qbsvgparser::SvgLength& length, bool vertical) const;
    // One line to the program's debug log, in debug builds and while the log is on.
    void trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void trace_matrix(const char* verb, const CQB_Matrix3x3& m) const;
    // One tab per open group and element.
    std::string indent() const;

    double setting_upi_ = 72.0;
    std::string language_ = "en";
    double run_upi_ = 72.0;
    double upi_x_ = 72.0, upi_y_ = 72.0;
    bool view_box_seen_ = false;
    bool root_view_box_valid_ = false;
    double root_vb_[4] = {0, 0, 0, 0};
    // The outermost viewport in inches while the run reads, then the canvas in the result.
    bool viewport_seen_ = false;
    bool canvas_valid_ = false;
    double canvas_inches_[2] = {0, 0};
    double canvas_[4] = {0, 0, 0, 0};
    bool keep_empty_groups_ = false;
    std::unique_ptr<CQB_VemoObject> root_;
    std::vector<CQB_VemoObject*> groups_;
    std::vector<Element> elements_;
    std::vector<CQB_Matrix3x3> matrices_;
    std::vector<Style> styles_;
    // Holders of clip and mask content that has no clip group to go into; thrown away.
    std::vector<std::unique_ptr<CQB_VemoObject>> discard_;
    // Open clip and mask containers, the groups their content goes into, and the content groups
    // being filled (with whether each went to a discarded holder, and its mode).
    std::vector<CQB_VemoObject*> containers_;
    std::vector<std::pair<CQB_VemoObject*, std::uint32_t>> clip_groups_;
    struct Content {
        CQB_VemoObject* group;
        bool discarded;
        std::uint32_t mode;
    };
    std::vector<Content> contents_;
    CQB_VemoObject* regmarks_ = nullptr;
    std::unique_ptr<CQB_VemoObject> regmarks_kept_;
    // Dash styles made in the run, handed to the program's line-style set when the run ends.
    CQB_VemoLineStyleSet run_styles_;
    std::map<CQB_VemoObject*, const CQB_VemoLineStyle*> pending_dashes_;
    bool register_later_ = false;
    // Styles and shapes kept back for RegisterLineStyles.
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> held_styles_;
    std::vector<std::pair<CQB_VemoObject*, const CQB_VemoLineStyle*>> held_dashes_;
    std::int64_t shapes_ = 0;
    std::int64_t nodes_ = 0;
    bool too_large_ = false;
    int dropped_ = 0;
    Failure failure_ = kFailureNone;
    std::vector<std::string> report_;
    int text_runs_ = 0;
    // The reader of the running import (pattern content is walked through it), and the patterns
    // being walked, so a pattern filling its own content is not walked again.
    qbsvgparser::CQB_SvgParser* parser_ = nullptr;
    std::vector<const qbsvgparser::SvgElement*> active_patterns_;
};
