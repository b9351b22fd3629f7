// The roll cutter drawn around the mat of the cut preview: ends, rail, base and carriage laid
// out for the mat's extents, the document orientation and the cutter's origin corner. The
// layout also decides where the mat starts in the preview (its lead-ins).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_DrawContext;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoSelectionList;

class CQB_VemoControlCutPreview_Cutter {
public:
    virtual ~CQB_VemoControlCutPreview_Cutter() = default;
    virtual bool LayoutFromDocument(CQB_VemoDocument*) { return false; }
    // The mat is a by b, read by the document's orientation as the preview passes them (H, W).
    virtual bool LayoutForMat(CQB_VemoDocument*, double, double) { return false; }
    virtual void Draw(CQB_DrawContext&) {}
    virtual void DrawUnderMat(CQB_DrawContext&) {}
    virtual double GetTotalWidth() const { return 0; }
    virtual double GetBodyHeight() const { return 0; }
    virtual void Reserved() {}
};

// The picture over five design objects; measures in inches. A part that is absent measures 0
// and is neither placed nor drawn.
class CQB_VemoControlCutPreview_Hpgl : public CQB_VemoControlCutPreview_Cutter {
public:
    enum Part { kLeftEnd, kRightEnd, kRail, kBase, kCarriage, kPartCount };
    // The artworks' resource ids, in part order.
    static constexpr int kFirstArtworkId = 582;
    static constexpr double kRailDrop = 0.6;
    static constexpr double kCarriageInset = 1.5;
    static constexpr double kCornerGap = 0.5;
    static constexpr double kRailOpacity = 0.4;
    // With the preview opacity (ends, rail, carriage), and at full opacity (base).
    static constexpr std::uint32_t kPreviewDrawFlags = 38;
    static constexpr std::uint32_t kBaseDrawFlags = 7;

    CQB_VemoControlCutPreview_Hpgl();
    ~CQB_VemoControlCutPreview_Hpgl() override;

    bool LayoutFromDocument(CQB_VemoDocument* document) override;
    bool LayoutForMat(CQB_VemoDocument* document, double a, double b) override;
    void Draw(CQB_DrawContext& context) override;
    void DrawUnderMat(CQB_DrawContext& context) override;
    double GetTotalWidth() const override;
    double GetBodyHeight() const override;
    virtual bool LoadParts(CQB_VemoDocument*) { return false; }

    // The rail for a mat extent: whole feet of media plus one inch, at least 13 inches.
    static double RailLength(double extent);

    double mat_width = 0;
    double mat_height = 0;
    double mat_offset_x = 0;
    double right_end_width = 0;
    double mat_offset_y = 0;
    std::unique_ptr<CQB_VemoObject> parts[kPartCount];
    double rail_start_x = 0;
    double rail_end_x = 0;

protected:
    // Places the parts for a rail of this length, the left end where it stands.
    void PlaceParts(double rail_length);
    double width(Part part) const;
    double height(Part part) const;
    double left(Part part) const;
    double top(Part part) const;

private:
    // The parts present and shown, as one temporary selection.
    void collect(CQB_VemoSelectionList& selection) const;
    // A quarter turn of the whole picture about the centre of its box.
    void turn_quarter(CQB_VemoSelectionList& selection);
    void draw_part(Part part, CQB_DrawContext& context, std::uint32_t flags);
};

// The picture whose parts are the program's artworks: imported once, copied at each layout.
class CQB_VemoControlCutPreview_USCutter : public CQB_VemoControlCutPreview_Hpgl {
public:
    CQB_VemoControlCutPreview_USCutter();
    ~CQB_VemoControlCutPreview_USCutter() override;

    bool LoadParts(CQB_VemoDocument* document) override;
    // How many times the artworks were read and imported.
    int ImportCount() const { return imports_; }

protected:
    // The compressed artwork: the language module's first, then the program's own.
    virtual bool FindArtwork(int id, std::vector<std::uint8_t>* compressed) const;

private:
    void import_artworks();

    std::unique_ptr<CQB_VemoObject> artworks_[kPartCount];
    bool imported_ = false;
    int imports_ = 0;
};

namespace tarnix::ui {

// Inflates gzip bytes into text, refusing output past `limit` bytes; false on any fault.
bool gunzip_bytes(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                  std::vector<std::uint8_t>* out);

}  // namespace tarnix::ui
