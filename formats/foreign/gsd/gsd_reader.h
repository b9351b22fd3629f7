// The GSD reader: the header, the tagged record stream and the shape records that report each
// drawn object to a table of callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"

class CQB_BitReader;
struct CQB_FileGraphtecGsd_Text;
struct CQB_FileGraphtecGsd_Image;

// What the reader reports, with `user` handed back to every entry; a null entry is skipped.
// Coordinates are millimetres with y downwards, except an image record's position (inches).
struct CQB_FileGraphtecGsd_Callbacks {
    void* user = nullptr;
    void (*NewShape)(void* user) = nullptr;
    void (*EndSubPath)(void* user) = nullptr;
    void (*SetFillColor)(void* user, std::uint32_t color) = nullptr;
    void (*SetStrokeColor)(void* user, std::uint32_t color) = nullptr;
    void (*MoveTo)(void* user, double x, double y) = nullptr;
    void (*LineTo)(void* user, double x, double y) = nullptr;
    void (*CurveTo)(void* user, double x1, double y1, double x2, double y2, double x3,
                    double y3) = nullptr;
    void (*AddEllipse)(void* user, double cx, double cy, double rx, double ry) = nullptr;
    void (*AddArc)(void* user, double cx, double cy, double rx, double ry, double a0, double a1,
                   double ratio) = nullptr;
    void (*AddText)(void* user, const CQB_FileGraphtecGsd_Text& text) = nullptr;
    void (*AddImage)(void* user, const CQB_FileGraphtecGsd_Image& image) = nullptr;
    void (*ClosePath)(void* user) = nullptr;
};

struct CQB_FileGraphtecGsd_Point {
    double x = 0;
    double y = 0;
};

// The page state: its size, the lists of the last value read and the read's bounds. Field
// handlers take values from the front of the lists, 0 once a list is used up.
class CQB_FileGraphtecGsd_Page {
public:
    // Millimetres; a number read beyond this ends the read.
    static constexpr double kMaxNumber = 1.0e6;
    static constexpr std::int64_t kMaxPoints = 1'000'000;
    // Points handed to the callbacks: a line reports its whole list again with each point.
    static constexpr std::int64_t kMaxReportedPoints = 10'000'000;
    static constexpr std::size_t kMaxNotes = 32;

    explicit CQB_FileGraphtecGsd_Page(CQB_BitReader& reader,
                                      const CQB_FileGraphtecGsd_Callbacks& callbacks)
        : reader_(reader), callbacks_(callbacks) {}

    std::int64_t NextInt();
    double NextDouble();
    // x, then y turned to run downwards from the top of the page.
    CQB_FileGraphtecGsd_Point NextPoint();
    // Two doubles taken as read.
    CQB_FileGraphtecGsd_Point NextRawPoint();
    const std::wstring& Text() const { return text_; }

    // The value after a field code and record kind; false ends the read.
    bool ReadValue();

    // Reports, counted against kMaxReportedPoints.
    void NewShape();
    void EndSubPath();
    void ClosePath();
    void SetFillColor(std::int64_t color);
    void SetStrokeColor(std::int64_t color);
    void MoveTo(CQB_FileGraphtecGsd_Point p);
    void LineTo(CQB_FileGraphtecGsd_Point p);
    void CurveTo(CQB_FileGraphtecGsd_Point a, CQB_FileGraphtecGsd_Point b,
                 CQB_FileGraphtecGsd_Point c);
    void AddEllipse(double cx, double cy, double rx, double ry);
    void AddArc(double cx, double cy, double rx, double ry, double a0, double a1, double ratio);
    void AddText(const CQB_FileGraphtecGsd_Text& text);
    void AddImage(const CQB_FileGraphtecGsd_Image& image);

    // A point the file adds to a record; false (and the read ended) past kMaxPoints.
    bool CountPoint();
    // Whether `records` records of at least `bytes_each` bytes still fit in the data.
    bool Fits(std::uint64_t records, std::uint64_t bytes_each) const;
    // Ends the read with a reason; the first reason given stays.
    void Stop(std::string reason);
    // Something skipped; the read goes on.
    void Note(std::string reason);
    bool Stopped() const { return stopped_; }

    CQB_BitReader& Reader() { return reader_; }
    const std::vector<std::string>& Notes() const { return notes_; }

    double width = 1.0;
    double height = 1.0;
    std::int64_t page_code = 0;

private:
    bool report(std::int64_t points);

    CQB_BitReader& reader_;
    const CQB_FileGraphtecGsd_Callbacks& callbacks_;
    std::vector<std::int64_t> ints_;
    std::vector<double> doubles_;
    std::size_t next_int_ = 0;
    std::size_t next_double_ = 0;
    std::wstring text_;
    std::int64_t points_ = 0;
    std::int64_t reported_ = 0;
    bool stopped_ = false;
    std::vector<std::string> notes_;
};

// The base of every shape record: its points, four corners, closed flag and point counter.
struct CQB_FileGraphtecGsd_Shape {
    virtual ~CQB_FileGraphtecGsd_Shape() = default;
    virtual void Reset();
    // True when the code was the record's.
    virtual bool ReadField(int code, CQB_FileGraphtecGsd_Page& page);
    // An image takes every object field until it is closed.
    virtual bool IsImage() const { return false; }

    std::vector<CQB_FileGraphtecGsd_Point> points;
    CQB_FileGraphtecGsd_Point corners[4];
    std::uint8_t closed = 0;
    std::int32_t counter = 0;
};

struct CQB_FileGraphtecGsd_Line : CQB_FileGraphtecGsd_Shape {
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
};

struct CQB_FileGraphtecGsd_Polyline : CQB_FileGraphtecGsd_Shape {
    void Reset() override;
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
    std::int64_t announced = 0;
};

struct CQB_FileGraphtecGsd_Rect : CQB_FileGraphtecGsd_Shape {
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
};

// Its rounding is not read.
struct CQB_FileGraphtecGsd_RoundedRect : CQB_FileGraphtecGsd_Rect {};

struct CQB_FileGraphtecGsd_Arc : CQB_FileGraphtecGsd_Shape {
    void Reset() override;
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
    CQB_FileGraphtecGsd_Point centre;
    CQB_FileGraphtecGsd_Point radii;
    int points_read = 0;
    std::vector<double> angles;
    // A missing ratio leaves ry as it is.
    double ratio = 1.0;
};

struct CQB_FileGraphtecGsd_Spline : CQB_FileGraphtecGsd_Shape {
    void Reset() override;
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
    std::vector<CQB_FileGraphtecGsd_Point> control;
    std::vector<double> knots;
    std::int64_t knot_count = 0;
    std::int64_t kept[2] = {0, 0};

private:
    void draw(CQB_FileGraphtecGsd_Page& page) const;
};

struct CQB_FileGraphtecGsd_Text : CQB_FileGraphtecGsd_Shape {
    void Reset() override;
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
    CQB_FileGraphtecGsd_Point position;
    double height = 0;  // millimetres
    std::wstring text;
    std::wstring font_name;
    std::int64_t kept[4] = {0, 0, 0, 0};
};

struct CQB_FileGraphtecGsd_Image : CQB_FileGraphtecGsd_Shape {
    static constexpr std::uint32_t kMaxSide = 32767;
    static constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 28;

    void Reset() override;
    bool ReadField(int code, CQB_FileGraphtecGsd_Page& page) override;
    bool IsImage() const override { return true; }

    double x = 0, y = 0;            // inches, y downwards: the picture's lower left corner
    double width = 0, height = 0;   // millimetres
    std::int64_t kept = 0;
    std::unique_ptr<CQB_Image> raster;

private:
    // The pixel block after the code-50 value; true with `raster` set when it was read.
    bool read_pixels(CQB_FileGraphtecGsd_Page& page);
};

// Reads one file's records, reporting as it goes; keeps nothing but the shape being read.
class CQB_FileGraphtecGsd {
public:
    static constexpr char kMagic[] = "GRAPHTEC PRT&CUT";
    static constexpr std::uint32_t kHeaderBytes = 128;
    static constexpr std::int64_t kMaxRecords = 1'000'000;

    // False, with nothing reported, when the header is wrong. A read that ends early keeps
    // what it reported and says why in GetNotes.
    bool Read(CQB_BitReader& reader, const CQB_FileGraphtecGsd_Callbacks& callbacks);
    // Why the read ended early or skipped something, in order.
    const std::vector<std::string>& GetNotes() const { return notes_; }

private:
    void object_field(int code, CQB_FileGraphtecGsd_Page& page);

    std::unique_ptr<CQB_FileGraphtecGsd_Shape> shape_;
    std::vector<std::string> notes_;
};
