// The element objects of the SVG writer: paints, paths and their commands, containers, images.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/svg/svg_document.h"
#include "core/text/wstring.h"

class CQB_Image;

namespace svgtk {

class CQB_SvgGradient;

// The presentation of one shape, written as one style attribute.
class CQB_SvgStyle : public CQB_SvgObj {
public:
    static constexpr std::int32_t kFill = 0x1;
    static constexpr std::int32_t kStroke = 0x2;
    static constexpr std::int32_t kStrokeWidth = 0x4;
    static constexpr std::int32_t kFontFamily = 0x8;
    static constexpr std::int32_t kFontSize = 0x10;
    static constexpr std::int32_t kDashArray = 0x20;
    static constexpr std::int32_t kGradientFill = 0x40;
    static constexpr std::int32_t kFillOpacity = 0x80;
    static constexpr std::int32_t kStrokeOpacity = 0x100;

    struct Rgb {
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
    };

    void Write(CQB_SvgDocument& document) override;

    std::int32_t flags = 0;
    Rgb fillColor{255, 255, 255};
    Rgb strokeColor{0, 0, 0};
    double strokeWidth = 1.0;
    CQB_SvgGradient* gradient = nullptr;  // not owned
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    CQB_WString fontFamily;
    std::vector<double> dashArray;
    std::int32_t fontSize = 24;
};

// x' = a x + c y + e, y' = b x + d y + f with rows (a, b, 0), (c, d, 0), (e, f, 1).
class CQB_SvgTransform : public CQB_SvgObj {
public:
    // Writes the transform attribute, no blank before or after.
    void Write(CQB_SvgDocument& document) override;

    double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

class CQB_SvgGradient : public CQB_SvgObj {
public:
    static constexpr std::int32_t kLinear = 0;
    static constexpr std::int32_t kRadial = 1;

    struct Stop {
        double offset = 0;
        std::int32_t color = 0;  // 0x00BBGGRR
        double opacity = 1.0;
    };

    void AddStop(double offset, std::int32_t color, double opacity);
    void Write(CQB_SvgDocument& document) override;
    void SetNumber(std::int32_t value) override { number = value; }

    std::int32_t kind = kLinear;
    std::int32_t number = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    std::vector<std::unique_ptr<Stop>> stops;
    double cx = 0;
    double cy = 0;
    double r = 0;
};

// A clip path or a mask: children inside one element that others refer to by its id. Each
// kind takes its ids from a process-wide counter of its own ("CLIP1", "MASK1", ... in a run,
// never reset), so ids do not repeat across the files of one run.
class CQB_SvgReferencedContainer : public CQB_SvgObj {
public:
    void Write(CQB_SvgDocument& document) override;
    void AddChild(std::unique_ptr<CQB_SvgObj> child) override;
    const CQB_WString* ReferenceId() const override { return &id; }

    CQB_WString id;
    std::vector<std::unique_ptr<CQB_SvgObj>> children;

protected:
    // `tag` is the element's name; the id is `id_format` with the counter's next value.
    CQB_SvgReferencedContainer(const char* tag, const wchar_t* id_format,
                               std::atomic<std::int32_t>& counter);

private:
    const char* tag_;
};

class CQB_SvgClipPath : public CQB_SvgReferencedContainer {
public:
    CQB_SvgClipPath();

private:
    static std::atomic<std::int32_t> counter_;
};

class CQB_SvgMask : public CQB_SvgReferencedContainer {
public:
    CQB_SvgMask();

private:
    static std::atomic<std::int32_t> counter_;
};

// A raster image, embedded as PNG data or referred to by `href`.
class CQB_SvgImage : public CQB_SvgObj {
public:
    // Takes the image's pixel size and its PNG encoding; false, and no data, when the encoding
    // fails.
    bool SetImage(const CQB_Image& image);
    void Write(CQB_SvgDocument& document) override;

    double x = 0;
    double y = 0;
    double width = 100;
    double height = 100;
    CQB_WString href;
    std::unique_ptr<std::uint8_t[]> pngData;
    std::uint32_t pngSize = 0;
    std::unique_ptr<CQB_SvgTransform> transform;
};

// An id and a style; writes nothing itself.
class CQB_SvgBasicShape : public CQB_SvgObj {
public:
    void SetStyle(std::unique_ptr<CQB_SvgStyle> new_style) { style = std::move(new_style); }

    CQB_WString id;
    std::unique_ptr<CQB_SvgStyle> style;
};

// Base of the path commands.
class CQB_SvgPathCommand {
public:
    static constexpr std::int32_t kMoveTo = 1;
    static constexpr std::int32_t kClosePath = 2;
    static constexpr std::int32_t kLineTo = 3;
    static constexpr std::int32_t kCubicCurve = 6;

    virtual ~CQB_SvgPathCommand() = default;
    virtual void Write(CQB_SvgDocument& document) = 0;
    virtual std::int32_t Kind() const = 0;

    bool absolute = true;
};

// A command to one point: its letter, then the point.
class CQB_SvgPathCommandToPoint : public CQB_SvgPathCommand {
public:
    void Write(CQB_SvgDocument& document) override;

    double x;
    double y;

protected:
    CQB_SvgPathCommandToPoint(double x_, double y_, const char* absoluteLetter,
                              const char* relativeLetter)
        : x(x_), y(y_), absolute_letter_(absoluteLetter), relative_letter_(relativeLetter) {}

private:
    const char* absolute_letter_;
    const char* relative_letter_;
};

class CQB_SvgPathCommandMoveTo : public CQB_SvgPathCommandToPoint {
public:
    CQB_SvgPathCommandMoveTo(double x_, double y_)
        : CQB_SvgPathCommandToPoint(x_, y_, "M ", "m ") {}
    std::int32_t Kind() const override { return kMoveTo; }
};

class CQB_SvgPathCommandClosePath : public CQB_SvgPathCommand {
public:
    void Write(CQB_SvgDocument& document) override;
    std::int32_t Kind() const override { return kClosePath; }
};

class CQB_SvgPathCommandLineTo : public CQB_SvgPathCommandToPoint {
public:
    CQB_SvgPathCommandLineTo(double x_, double y_)
        : CQB_SvgPathCommandToPoint(x_, y_, "L ", "l ") {}
    std::int32_t Kind() const override { return kLineTo; }
};

// Two control points, then the end point.
class CQB_SvgPathCommandCubicCurve : public CQB_SvgPathCommand {
public:
    CQB_SvgPathCommandCubicCurve(double x1_, double y1_, double x2_, double y2_, double x_,
                                 double y_)
        : x1(x1_), y1(y1_), x2(x2_), y2(y2_), x(x_), y(y_) {}
    void Write(CQB_SvgDocument& document) override;
    std::int32_t Kind() const override { return kCubicCurve; }

    double x1;
    double y1;
    double x2;
    double y2;
    double x;
    double y;
};

using CQB_SvgPathCommandList = std::vector<std::unique_ptr<CQB_SvgPathCommand>>;

// Appends with the path rules: a move replaces a move before it, a line to the point of the
// move before it is dropped, a close drops a move before it and does not repeat a close.
void AppendSvgPathCommand(CQB_SvgPathCommandList& commands,
                          std::unique_ptr<CQB_SvgPathCommand> command);

class CQB_SvgPath : public CQB_SvgBasicShape {
public:
    void AddCommand(std::unique_ptr<CQB_SvgPathCommand> command);
    void Write(CQB_SvgDocument& document) override;

    CQB_SvgPathCommandList commands;
};

// A group's id is made a unique XML name within its file; a changed name is kept in
// `data-name`.
class CQB_SvgGroup : public CQB_SvgObj {
public:
    void SetId(const wchar_t* text) { id.Set(text); }
    void Write(CQB_SvgDocument& document) override;
    void AddChild(std::unique_ptr<CQB_SvgObj> child) override;

    CQB_WString id;
    std::vector<std::unique_ptr<CQB_SvgObj>> children;
};

class CQB_SvgDefs : public CQB_SvgObj {
public:
    void Write(CQB_SvgDocument& document) override;
    void AddChild(std::unique_ptr<CQB_SvgObj> child) override;

    std::vector<std::unique_ptr<CQB_SvgObj>> children;
};

}  // namespace svgtk
