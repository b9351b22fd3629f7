// CQB_VemoObjectImporterDxf: DXF drawings as shapes in a layer named after the file, at the
// drawing's scale, with blocks placed where their inserts put them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/foreign/dxf/dxf_records.h"
#include "formats/foreign/object_importer.h"
#include "geometry/path/sub_path.h"

class CQB_DxfReader;

namespace tarnix::formats {

// Blocks inside blocks are placed this deep; deeper inserts are left out.
inline constexpr int kDxfMaxInsertDepth = 16;
// Rows times columns of one INSERT.
inline constexpr std::int64_t kDxfMaxInsertArray = 10'000;
// Block copies and path nodes one import may make, inserts expanded.
inline constexpr std::size_t kDxfMaxInsertCopies = 1'000'000;
inline constexpr std::size_t kDxfMaxImportNodes = 5'000'000;
// Internal units; a point further out (after units and inserts) fails the import.
inline constexpr double kDxfMaxCoordinate = 1e12;

// What the last import left out.
struct DxfImportReport {
    std::size_t texts = 0;    // TEXT and MTEXT entities: they import nothing
    std::size_t skipped = 0;  // other entities and inserts left out, each with a note
    std::vector<std::string> notes;  // the first kDxfMaxReportNotes reasons
};
inline constexpr std::size_t kDxfMaxReportNotes = 100;

// Internal units (96 per inch) per drawing unit of an $INSUNITS code; 0 for unitless and
// unknown codes, whose drawing units are taken as internal units.
double dxf_units_factor(std::int64_t code);

}  // namespace tarnix::formats

class CQB_VemoObjectImporterDxf : public CQB_VemoObjectImporter {
public:
    CQB_VemoObjectImporterDxf();
    ~CQB_VemoObjectImporterDxf() override;

    // The layer of the drawing, or its only object; null with GetFailureText when the file could
    // not be read or holds more than the limits allow.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The same on a drawing held in memory; `name` names the result.
    std::unique_ptr<CQB_VemoObject> ImportBytes(std::string_view bytes, const std::wstring& name,
                                                std::uint32_t flags);
    // DWG drawings are refused with a hint to save them as DXF.
    virtual std::unique_ptr<CQB_VemoObject> ImportDwg(const CQB_FilePath& path,
                                                      std::uint32_t flags);

    virtual void OnHeader(const tarnix::formats::DxfHeaderValue& value);
    virtual void OnBlock(const tarnix::formats::DxfBlock& block);
    virtual void OnEndBlock();
    virtual void OnInsert(const tarnix::formats::DxfInsert& insert);
    virtual void OnText(const tarnix::formats::DxfText& text);
    virtual void OnMText(const tarnix::formats::DxfMText& text);
    virtual void OnLeader(const tarnix::formats::DxfLeader& leader);
    virtual void OnDimStyle(const tarnix::formats::DxfDimStyle& style);
    virtual void BeginPath();
    virtual void EndPath(bool closed);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CubicTo(double x1, double y1, double x2, double y2, double x, double y);
    virtual void AddCircle(double cx, double cy, double r);
    virtual void AddEllipse(const tarnix::formats::DxfEllipse& ellipse);
    // Angles in radians.
    virtual void AddArc(double cx, double cy, double r, double start, double end, bool clockwise,
                        bool finish);

    // The import dialog's unit choice (1 inches, 4 millimetres): the header's code is then not
    // read.
    void SetFixedUnits(int code);
    std::string GetFailureText() const override { return failure_; }
    const tarnix::formats::DxfImportReport& GetReport() const { return report_; }

    struct Affine;

private:
    struct Shape {
        std::vector<std::unique_ptr<CQB_VemoSubPath>> paths;
        bool arrowhead = false;  // filled, not stroked
    };
    // A shape, a leader's group of shapes, or an insert.
    struct Item {
        std::vector<Shape> shapes;
        bool group = false;
        std::unique_ptr<tarnix::formats::DxfInsert> insert;
    };
    struct Block {
        tarnix::formats::DxfPoint base;
        std::vector<Item> items;
    };

    using Read = bool (*)(const void* source, CQB_DxfReader& reader, std::string* error);
    std::unique_ptr<CQB_VemoObject> run(const void* source, Read read, const std::wstring& name,
                                        const CQB_FilePath* path);
    void reset();
    void fail(const std::string& message);
    void skip(const std::string& note);
    Shape& shape();
    void commit_open();
    void end_shape();
    bool place(CQB_VemoObject& parent, const Item& item, const Affine& m, int depth,
               std::vector<const std::wstring*>& chain);
    bool place_insert(CQB_VemoObject& parent, const tarnix::formats::DxfInsert& insert,
                      const Affine& m, int depth, std::vector<const std::wstring*>& chain);
    std::unique_ptr<CQB_VemoObject> make_shape(const Shape& shape, const Affine& m);

    std::vector<Item> items_;
    std::vector<Item>* container_ = &items_;
    std::map<std::wstring, Block> blocks_;
    bool in_block_ = false;
    std::map<std::wstring, double> dim_styles_;  // arrow sizes
    std::unique_ptr<Shape> current_shape_;
    std::unique_ptr<CQB_VemoSubPath> open_;  // the sub-path being drawn
    bool in_path_ = false;
    std::int64_t units_ = 1;
    bool fixed_units_ = false;
    double factor_ = 96;
    CQB_DxfReader* reader_ = nullptr;  // during the walk
    std::size_t walk_nodes_ = 0;
    std::size_t nodes_ = 0;
    std::size_t copies_ = 0;
    bool failed_ = false;
    std::string failure_;
    tarnix::formats::DxfImportReport report_;
};
