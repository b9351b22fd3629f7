// The PDF exporter: the page's layers and registration marks as PDF paths, shadings and images in
// two passes (images embedded first, then the page drawn).
#include "formats/pdf/pdf_exporter.h"

#include <cmath>
#include <vector>

#include "core/draw/image.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/pen.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/foreign/detail/export_steps.h"
#include "formats/pdf/pdf_document_writer.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "platform/sys/text_case.h"

namespace {

constexpr std::uint32_t kOutlineFlags =
    CQB_VemoObjectExporterPdf::kFlagClipOutline | CQB_VemoObjectExporterPdf::kFlagMaskOutline;

// Path construction in page coordinates: y up from the page's bottom edge.
class PagePath final : public ExportPathSink {
public:
    PagePath(CQB_PdfContent& content, double scale, double height)
        : content_(content), scale_(scale), height_(height) {}
    void MoveTo(double x, double y) override { point(x, y).Op("m"); }
    void LineTo(double x, double y) override { point(x, y).Op("l"); }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
        point(x1, y1);
        point(x2, y2);
        point(x, y).Op("c");
    }

private:
    CQB_PdfContent& point(double x, double y) {
        return content_.Point(x * scale_, height_ - y * scale_);
    }
    CQB_PdfContent& content_;
    double scale_;
    double height_;
};

bool is_jpeg(const CQB_FilePath& path) {
    const std::wstring ext = tarnix::platform::lower_case(path.GetExtension());
    return ext == L"jpg" || ext == L"jpeg";
}

CQB_PdfExportStop stop_of(float offset, const CQB_Color& colour) {
    return {offset, colour.red, colour.green, colour.blue};
}

}  // namespace

CQB_VemoObjectExporterPdf::CQB_VemoObjectExporterPdf() = default;
CQB_VemoObjectExporterPdf::~CQB_VemoObjectExporterPdf() = default;

bool CQB_VemoObjectExporterPdf::Export(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                       const CQB_FilePath& path,
                                       CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (std::string problem = tarnix::formats::detail::export_argument_problem(doc, pg, path, opts);
        !problem.empty()) {
        return fail(problem);
    }
    document = doc;
    page = pg;
    options = opts;
    image_names.clear();
    shadings_.clear();
    scale = kScale;
    double width = 0;
    double height = 0;
    GetPageSizeInches(*document, width, height);
    options->width = width;
    options->height = height;
    page_width = 72.0 * width;
    page_height = 72.0 * height;

    CQB_PdfDocumentWriter writer;
    if (!writer.Begin(path, page_width, page_height)) {
        return fail(writer.GetFailureText());
    }
    writer_ = &writer;
    if (options->cut_contour != 0) {
        CQB_PdfSeparationColor contour;
        contour.name = "CutContour";
        contour.m = 1;
        writer.WriteSeparationColorSpace(contour);
    }
    std::vector<CQB_VemoObject*> marks;
    if (options->registration_marks != 0) {
        if (const ExportCutServices* services = GetExportCutServices()) {
            marks = services->BuildRegistrationMarks(*document, *page);
        }
    }
    for (pass = 0; pass < 2; ++pass) {
        if (CQB_VemoObjectRoot* root = page->GetRoot()) {
            for (const auto& layer : root->children) {
                write_object(layer.get(), 0);
            }
        }
        for (CQB_VemoObject* mark : marks) {
            write_object(mark, kFlagRegistrationMark);
        }
    }
    writer_ = nullptr;
    if (!writer.Finish()) {
        return fail(writer.GetFailureText());
    }
    return true;
}

void CQB_VemoObjectExporterPdf::write_object(CQB_VemoObject* object, std::uint32_t flags) {
    if (object == nullptr || !object->IsVisible() || HasZListEntries(*object)) {
        return;
    }
    if (!object->children.empty()) {
        std::uint32_t clip_type = 0;
        object->GetClipMode(&clip_type);
        if (clip_type != 1 && clip_type != 2) {
            for (const auto& child : object->children) {
                write_object(child.get(), flags);
            }
            return;
        }
        CQB_VemoObject* outline = object->children.back().get();
        // Inside another clip outline only this group's own outline adds to the path.
        if ((flags & kOutlineFlags) != 0) {
            write_object(outline, flags);
            return;
        }
        CQB_PdfContent& content = writer_->content();
        if (pass == 1) {
            content.Op("q");
        }
        const std::size_t before = content.text().size();
        write_object(outline, flags | (clip_type == 1 ? kFlagClipOutline : kFlagMaskOutline));
        // No outline written (hidden, unselected): nothing to clip to, the children stay whole.
        if (pass == 1 && content.text().size() > before) {
            content.Op("W").Op("n");
        }
        for (std::size_t i = 0; i + 1 < object->children.size(); ++i) {
            write_object(object->children[i].get(), flags);
        }
        if (pass == 1) {
            content.Op("Q");
        }
        return;
    }
    if (options->selection_only != 0 && (flags & kFlagRegistrationMark) == 0 &&
        !object->IsSelected()) {
        return;
    }
    if (object->kind == kKindImage) {
        if (auto* image = dynamic_cast<CQB_VemoObjectImage*>(object)) {
            write_image(image, flags);
        }
        return;
    }
    write_leaf(object, flags);
}

void CQB_VemoObjectExporterPdf::write_leaf(CQB_VemoObject* object, std::uint32_t flags) {
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list == nullptr || list->subPaths.empty() || pass == 0) {
        return;
    }
    CQB_PdfContent& content = writer_->content();
    const std::size_t start = content.text().size();
    const bool outline_only = (flags & kOutlineFlags) != 0;
    std::uint32_t fill_type = kFillNone;
    bool stroked = false;
    const CQB_VemoGradient* gradient = nullptr;
    if (!outline_only) {
        content.Op("q");
        std::uint32_t cut_type = kCut;
        object->GetCutDrawType(&cut_type);
        const bool contour = options->cut_contour != 0 && cut_type == kPrintCutCut;
        std::uint32_t stroke_type = kStrokeNone;
        object->GetStrokeType(&stroke_type);
        if (contour) {
            writer_->SelectSeparationColorSpace();
            stroked = true;
        } else if (stroke_type == kStrokeColor) {
            CQB_Color colour;
            object->GetStrokeColor(&colour);
            content.Number(colour.red).Number(colour.green).Number(colour.blue).Op("RG");
            stroked = true;
        } else if (stroke_type == kStrokePen) {
            CQB_VemoPen* pen = nullptr;
            object->GetPen(&pen);
            if (pen != nullptr) {
                const CQB_Color& colour = pen->color;
                content.Number(colour.red).Number(colour.green).Number(colour.blue).Op("RG");
            }
            stroked = true;
        }
        double stroke_alpha = 1.0;
        double fill_alpha = 1.0;
        object->GetStrokeAlpha(&stroke_alpha);
        object->GetFillAlpha(&fill_alpha);
        if (stroke_alpha != 1.0 || fill_alpha != 1.0) {
            const std::string state = writer_->OpacityState(stroke_alpha, fill_alpha);
            if (!state.empty()) {
                content.Name(state).Op("gs");
            }
        }
        double stroke_width = 0;
        object->GetStrokeWidth(&stroke_width);
        content.Number(stroke_width * scale).Op("w");

        object->GetFillType(&fill_type);
        if (contour) {
            fill_type = kFillNone;
        }
        if (object->GetRhinestoneSettings() != nullptr) {
            fill_type = kFillColor;
        }
        if (object->GetDashStyle() != nullptr) {
            fill_type = kFillNone;
        }
        CQB_Color fill_colour;
        object->GetFillColor(&fill_colour);
        if (fill_type == kFillGradient) {
            CQB_VemoGradient* own = nullptr;
            object->GetGradient(&own);
            gradient = own;
            // Fewer than two stops make no shading: one stop is a plain fill, none no fill.
            if (gradient == nullptr || gradient->stops.empty() ||
                gradient->stops.front() == nullptr) {
                fill_type = kFillNone;
                gradient = nullptr;
            } else if (gradient->stops.size() < 2) {
                fill_type = kFillColor;
                fill_colour = gradient->stops.front()->color;
                gradient = nullptr;
            }
        }
        if (fill_type == kFillColor) {
            content.Number(fill_colour.red)
                .Number(fill_colour.green)
                .Number(fill_colour.blue)
                .Op("rg");
        }
    }

    PagePath sink(content, scale, page_height);
    bool any = false;
    for (const auto& sub_path : list->subPaths) {
        if (sub_path == nullptr || !IsWrittenSubPath(*object, *sub_path)) {
            continue;
        }
        if (WalkSubPath(*sub_path, 1.0, sink)) {
            any = true;
            if (sub_path->closed) {
                content.Op("h");
            }
        }
    }
    // A painting operator needs a path: an object with nothing walked leaves no trace.
    if (!any) {
        content.text().resize(start);
        return;
    }
    if (outline_only) {
        return;
    }
    if (fill_type == kFillGradient && gradient != nullptr) {
        // The outline clips the shading; it is not stroked.
        content.Op("W*").Op("n");
        paint_gradient(*gradient);
    } else if (stroked) {
        content.Op(fill_type != kFillNone ? "B*" : "S");
    } else {
        content.Op(fill_type != kFillNone ? "f*" : "n");
    }
    content.Op("Q");
}

std::string CQB_VemoObjectExporterPdf::shading_for(const CQB_VemoGradient& gradient) {
    if (auto it = shadings_.find(&gradient); it != shadings_.end()) {
        return it->second;
    }
    CQB_PdfStopList list;
    for (const auto& stop : gradient.stops) {
        if (stop != nullptr) {
            list.stops.push_back(stop_of(stop->offset, stop->color));
        }
    }
    const int number = gradient.type == CQB_VemoGradient::kRadial
                           ? writer_->WriteRadialShading(list)
                           : writer_->WriteAxialShading(list);
    std::string name = number > 0 ? "SH" + std::to_string(number) : std::string();
    shadings_.emplace(&gradient, name);
    return name;
}

void CQB_VemoObjectExporterPdf::paint_gradient(const CQB_VemoGradient& gradient) {
    const std::string name = shading_for(gradient);
    if (name.empty()) {
        return;
    }
    // The unit axis (0, 0)-(1, 0) of the shading onto P1-P2: the start and end of a linear
    // gradient, the centre and a point of the outer circle of a radial one.
    const auto& from = gradient.start_drawn;
    const auto& to =
        gradient.type == CQB_VemoGradient::kRadial ? gradient.end_radius_drawn : gradient.end_drawn;
    double d = 0;
    double angle = 0;
    const double x1 = from.x * scale;
    const double y1 = page_height - from.y * scale;
    if (gradient.type == CQB_VemoGradient::kRadial) {
        const auto& centre = gradient.end_drawn;
        d = std::hypot(to.x - centre.x, to.y - centre.y) * scale;
        angle = std::atan2(-(to.y - centre.y), to.x - centre.x);
    } else {
        const double x2 = to.x * scale;
        const double y2 = page_height - to.y * scale;
        d = std::hypot(x2 - x1, y2 - y1);
        angle = std::atan2(y2 - y1, x2 - x1);
    }
    CQB_Matrix3x3 m;
    if (d > 1e-9 && std::isfinite(d)) {
        m.m = {d * std::cos(angle),
               d * std::sin(angle),
               0,
               -d * std::sin(angle),
               d * std::cos(angle),
               0,
               x1,
               y1,
               1};
    } else {
        // No axis length: the extended last colour covers the outline.
        m.m = {1, 0, 0, 0, 1, 0, x1 - 1e6, y1, 1};
    }
    writer_->PaintShading(name, m);
}

void CQB_VemoObjectExporterPdf::write_image(CQB_VemoObjectImage* image, std::uint32_t flags) {
    if ((flags & kOutlineFlags) != 0) {
        return;
    }
    if (pass == 0) {
        if (image_names.count(image) != 0) {
            return;
        }
        CQB_FilePath best;
        image->GetBestSourcePath(best);
        PlacedImage placed;
        bool ok = false;
        if (is_jpeg(best)) {
            ok = writer_->PlaceJpegFile(best, placed.name, placed.width, placed.height);
        } else {
            CQB_Image pixels;
            if (image->LoadSourceBitmap(pixels) && writer_->PlaceImage(pixels, placed.name)) {
                placed.width = pixels.width;
                placed.height = pixels.height;
                ok = true;
            }
        }
        if (ok) {
            image_names.emplace(image, placed);
        }
        return;
    }
    const auto it = image_names.find(image);
    if (it == image_names.end()) {
        return;
    }
    // The unit square of the image XObject, y up, onto the picture's pixels (y down), through
    // the image matrix (pixels to internal units), then to page coordinates.
    const auto& m = image->image_matrix.m;
    const double w = it->second.width;
    const double h = it->second.height;
    CQB_PdfContent& content = writer_->content();
    content.Op("q");
    content.Number(scale * m[0] * w).Number(-scale * m[1] * w);
    content.Number(-scale * m[3] * h).Number(scale * m[4] * h);
    content.Number(scale * (m[3] * h + m[6]));
    content.Number(page_height - scale * (m[4] * h + m[7]));
    content.Op("cm").Name(it->second.name).Op("Do").Op("Q");
}
