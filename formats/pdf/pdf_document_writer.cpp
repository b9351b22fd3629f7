// The PDF document writer: PoDoFo builds the objects and the file; every PdfError it throws is
// caught here and turns the export into a failure.
#include "formats/pdf/pdf_document_writer.h"

#include <podofo/podofo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/draw/image.h"
#include "geometry/kit/matrix.h"
#include "platform/sys/atomic_file.h"

using namespace PoDoFo;

namespace {

// Past this a coordinate is nonsense for a page; it also bounds the written text.
constexpr double kLargestNumber = 1e9;

PdfArray numbers(std::initializer_list<double> values) {
    PdfArray array;
    for (const double v : values) {
        array.push_back(PdfVariant(v));
    }
    return array;
}

std::string error_text(const PdfError& e) {
    const char* name = PdfError::ErrorName(e.GetError());
    return std::string("The PDF library failed: ") + (name != nullptr ? name : "unknown error");
}

}  // namespace

CQB_PdfContent& CQB_PdfContent::Number(double value) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    value = std::clamp(value, -kLargestNumber, kLargestNumber);
    char buffer[48];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (ec != std::errc()) {
        end = buffer;
        *end++ = '0';
    }
    // Trailing zeros and a bare point carry nothing; "-0" reads as 0 but looks odd.
    char* last = end;
    if (std::find(buffer, end, '.') != end) {
        while (last > buffer && last[-1] == '0') {
            --last;
        }
        if (last > buffer && last[-1] == '.') {
            --last;
        }
    }
    char* first = buffer;
    if (last - first == 2 && first[0] == '-' && first[1] == '0') {
        ++first;
    }
    text_.append(first, last);
    text_.push_back(' ');
    return *this;
}

CQB_PdfContent& CQB_PdfContent::Op(const char* op) {
    text_.append(op);
    text_.push_back('\n');
    return *this;
}

CQB_PdfContent& CQB_PdfContent::Name(const std::string& name) {
    text_.push_back('/');
    text_.append(name);
    text_.push_back(' ');
    return *this;
}

struct CQB_PdfDocumentWriter::Library {
    PdfMemDocument document;
    PdfPage* page = nullptr;  // the document's
};

CQB_PdfDocumentWriter::CQB_PdfDocumentWriter() = default;
CQB_PdfDocumentWriter::~CQB_PdfDocumentWriter() = default;

bool CQB_PdfDocumentWriter::fail(std::string reason) {
    if (failure_.empty()) {
        failure_ = std::move(reason);
    }
    return false;
}

bool CQB_PdfDocumentWriter::Begin(const CQB_FilePath& path, double width, double height) {
    failure_.clear();
    content_.text().clear();
    shading_count_ = 0;
    has_separation_ = false;
    opacity_states_.clear();
    path_ = path.GetPathUtf8();
    if (path_.empty()) {
        return fail("There is no file name to write.");
    }
    try {
        library_ = std::make_unique<Library>();
        library_->page = library_->document.CreatePage(PdfRect(0, 0, width, height));
    } catch (const PdfError& e) {
        library_.reset();
        return fail(error_text(e));
    }
    if (library_->page == nullptr) {
        library_.reset();
        return fail("The PDF library made no page.");
    }
    return true;
}

bool CQB_PdfDocumentWriter::Finish() {
    if (library_ == nullptr) {
        return fail("The PDF file was not started.");
    }
    if (!failure_.empty()) {
        library_.reset();
        return false;
    }
    // PoDoFo writes into memory: its file device does not report a failed final flush, and
    // its stream device throws from its destructor when the stream failed.
    PdfRefCountedBuffer bytes;
    std::size_t length = 0;
    try {
        const std::string& text = content_.text();
        library_->page->GetContents()->GetStream()->Set(text.data(),
                                                        static_cast<pdf_long>(text.size()));
        PdfOutputDevice device(&bytes);
        library_->document.Write(&device);
        length = device.GetLength();
    } catch (const PdfError& e) {
        fail(error_text(e));
    }
    library_.reset();
    if (!failure_.empty()) {
        return false;
    }
    if (length == 0 || bytes.GetBuffer() == nullptr) {
        return fail("The PDF library wrote nothing; an existing file was kept.");
    }
    if (!tarnix::platform::replace_file_atomically(path_, bytes.GetBuffer(), length)) {
        return fail("The file " + path_ + " could not be written; an existing file was kept.");
    }
    return true;
}

void CQB_PdfDocumentWriter::WriteSeparationColorSpace(const CQB_PdfSeparationColor& color) {
    if (library_ == nullptr || color.model != 3 || color.alternate_model != 3 ||
        color.name.empty()) {
        return;
    }
    try {
        PdfDictionary tint;
        tint.AddKey("C0", numbers({0, 0, 0, 0}));
        tint.AddKey("C1", numbers({color.c, color.m, color.y, color.k}));
        tint.AddKey("Domain", numbers({0, 1}));
        tint.AddKey("FunctionType", PdfVariant(static_cast<pdf_int64>(2)));
        tint.AddKey("N", PdfVariant(static_cast<pdf_int64>(1)));
        tint.AddKey("Range", numbers({0, 1, 0, 1, 0, 1, 0, 1}));
        PdfArray space;
        space.push_back(PdfName("Separation"));
        space.push_back(PdfName(color.name));
        space.push_back(PdfName("DeviceCMYK"));
        space.push_back(tint);
        PdfObject* object = library_->document.GetObjects().CreateObject(PdfVariant(space));
        library_->page->AddResource(PdfName("CS1"), object->Reference(), PdfName("ColorSpace"));
        has_separation_ = true;
    } catch (const PdfError& e) {
        fail(error_text(e));
    }
}

void CQB_PdfDocumentWriter::SelectSeparationColorSpace() {
    // Without the colour space the name would be undefined; the stroke stays as it was.
    if (has_separation_) {
        content_.Name("CS1").Op("CS").Number(1).Op("SCN");
    }
}

int CQB_PdfDocumentWriter::WriteAxialShading(const CQB_PdfStopList& stops) {
    return write_shading(stops, 2);
}

int CQB_PdfDocumentWriter::WriteRadialShading(const CQB_PdfStopList& stops) {
    return write_shading(stops, 3);
}

int CQB_PdfDocumentWriter::write_shading(const CQB_PdfStopList& list, int type) {
    const auto& stops = list.stops;
    if (library_ == nullptr || stops.size() < 2) {
        return 0;
    }
    try {
        PdfVecObjects& objects = library_->document.GetObjects();
        // n + 1 pieces: constant first colour, one per pair of neighbours, constant last colour.
        const auto piece = [&](const CQB_PdfExportStop& from, const CQB_PdfExportStop& to) {
            PdfObject* f = objects.CreateObject(PdfVariant(PdfDictionary()));
            PdfDictionary& d = f->GetDictionary();
            d.AddKey("C0", numbers({from.red, from.green, from.blue}));
            d.AddKey("C1", numbers({to.red, to.green, to.blue}));
            d.AddKey("Domain", numbers({0, 1}));
            d.AddKey("FunctionType", PdfVariant(static_cast<pdf_int64>(2)));
            d.AddKey("N", PdfVariant(static_cast<pdf_int64>(1)));
            return f->Reference();
        };
        PdfArray functions;
        functions.push_back(piece(stops.front(), stops.front()));
        for (std::size_t i = 1; i < stops.size(); ++i) {
            functions.push_back(piece(stops[i - 1], stops[i]));
        }
        functions.push_back(piece(stops.back(), stops.back()));

        PdfArray bounds;
        PdfArray encode;
        double previous = 0;
        for (const CQB_PdfExportStop& stop : stops) {
            // Bounds must not decrease and stay inside the domain.
            double offset = std::isfinite(stop.offset) ? std::clamp<double>(stop.offset, 0, 1) : 0;
            offset = std::max(offset, previous);
            previous = offset;
            bounds.push_back(PdfVariant(offset));
        }
        for (std::size_t i = 0; i <= stops.size(); ++i) {
            encode.push_back(PdfVariant(0.0));
            encode.push_back(PdfVariant(1.0));
        }
        PdfObject* stitch = objects.CreateObject(PdfVariant(PdfDictionary()));
        PdfDictionary& s = stitch->GetDictionary();
        s.AddKey("Bounds", bounds);
        s.AddKey("Domain", numbers({0, 1}));
        s.AddKey("Encode", encode);
        s.AddKey("FunctionType", PdfVariant(static_cast<pdf_int64>(3)));
        s.AddKey("Functions", functions);

        PdfObject* shading = objects.CreateObject(PdfVariant(PdfDictionary()));
        PdfDictionary& sh = shading->GetDictionary();
        sh.AddKey("ShadingType", PdfVariant(static_cast<pdf_int64>(type)));
        sh.AddKey("AntiAlias", PdfVariant(list.anti_alias != 0));
        sh.AddKey("ColorSpace", PdfName("DeviceRGB"));
        sh.AddKey("Coords", type == 2 ? numbers({0, 0, 1, 0}) : numbers({0, 0, 0, 0, 0, 1}));
        sh.AddKey("Domain", numbers({0, 1}));
        PdfArray extend;
        extend.push_back(PdfVariant(true));
        extend.push_back(PdfVariant(true));
        sh.AddKey("Extend", extend);
        sh.AddKey("Function", stitch->Reference());
        ++shading_count_;
        library_->page->AddResource(PdfName("SH" + std::to_string(shading_count_)),
                                    shading->Reference(), PdfName("Shading"));
        return shading_count_;
    } catch (const PdfError& e) {
        fail(error_text(e));
        return 0;
    }
}

void CQB_PdfDocumentWriter::PaintShading(const std::string& name, const CQB_Matrix3x3& m) {
    content_.Op("q");
    content_.Number(m.m[0]).Number(m.m[1]).Number(m.m[3]).Number(m.m[4]);
    content_.Number(m.m[6]).Number(m.m[7]).Op("cm");
    content_.Name(name).Op("sh").Op("Q");
}

bool CQB_PdfDocumentWriter::PlaceJpegFile(const CQB_FilePath& path, std::string& out_name,
                                          double& width, double& height) {
    if (library_ == nullptr) {
        return false;
    }
    const std::string file = path.GetPathUtf8();
    try {
        PdfImage image(&library_->document, "Im");
        image.LoadFromJpeg(file.c_str());
        const PdfDictionary& d = image.GetObject()->GetDictionary();
        width = static_cast<double>(d.GetKeyAsLong("Width", 0));
        height = static_cast<double>(d.GetKeyAsLong("Height", 0));
        if (width <= 0 || height <= 0) {
            return false;
        }
        library_->page->AddResource(image.GetIdentifier(), image.GetObject()->Reference(),
                                    PdfName("XObject"));
        out_name = image.GetIdentifier().GetName();
        return true;
    } catch (const PdfError&) {
        // An unreadable picture is left out of the page, not a failed export.
        return false;
    }
}

bool CQB_PdfDocumentWriter::PlaceImage(const CQB_Image& image, std::string& out_name) {
    if (library_ == nullptr || image.width == 0 || image.height == 0 || image.pixels == nullptr) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const int depth = image.bits_per_pixel;
    if ((depth != 8 && depth != 24 && depth != 32) || image.byte_size < count * (depth / 8)) {
        return false;
    }
    std::vector<char> rgb(count * 3);
    std::vector<char> alpha;
    bool translucent = false;
    if (depth == 32) {
        alpha.resize(count);
    }
    const std::uint8_t* p = image.pixels.get();
    for (std::size_t i = 0; i < count; ++i) {
        if (depth == 8) {
            std::uint32_t packed = 0;
            image.GetPixel(static_cast<int>(i % image.width), static_cast<int>(i / image.width),
                           packed);
            rgb[i * 3 + 0] = static_cast<char>(packed & 0xFF);
            rgb[i * 3 + 1] = static_cast<char>((packed >> 8) & 0xFF);
            rgb[i * 3 + 2] = static_cast<char>((packed >> 16) & 0xFF);
            continue;
        }
        const std::uint8_t* px = p + i * (depth / 8);
        rgb[i * 3 + 0] = static_cast<char>(px[0]);
        rgb[i * 3 + 1] = static_cast<char>(px[1]);
        rgb[i * 3 + 2] = static_cast<char>(px[2]);
        if (depth == 32) {
            alpha[i] = static_cast<char>(px[3]);
            translucent = translucent || px[3] != 0xFF;
        }
    }
    try {
        PdfImage pdf_image(&library_->document, "Im");
        pdf_image.SetImageColorSpace(ePdfColorSpace_DeviceRGB);
        PdfMemoryInputStream pixels(rgb.data(), static_cast<pdf_long>(rgb.size()));
        pdf_image.SetImageData(image.width, image.height, 8, &pixels);
        if (translucent) {
            PdfImage mask(&library_->document, "Im");
            mask.SetImageColorSpace(ePdfColorSpace_DeviceGray);
            PdfMemoryInputStream alphas(alpha.data(), static_cast<pdf_long>(alpha.size()));
            mask.SetImageData(image.width, image.height, 8, &alphas);
            pdf_image.SetImageSoftmask(&mask);
        }
        library_->page->AddResource(pdf_image.GetIdentifier(), pdf_image.GetObject()->Reference(),
                                    PdfName("XObject"));
        out_name = pdf_image.GetIdentifier().GetName();
        return true;
    } catch (const PdfError& e) {
        return fail(error_text(e));
    }
}

std::string CQB_PdfDocumentWriter::OpacityState(double stroke_alpha, double fill_alpha) {
    const auto clamp01 = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; };
    const std::pair<double, double> key{clamp01(stroke_alpha), clamp01(fill_alpha)};
    if (auto it = opacity_states_.find(key); it != opacity_states_.end()) {
        return it->second;
    }
    if (library_ == nullptr) {
        return {};
    }
    try {
        PdfExtGState state(&library_->document);
        state.SetStrokeOpacity(static_cast<float>(key.first));
        state.SetFillOpacity(static_cast<float>(key.second));
        library_->page->AddResource(state.GetIdentifier(), state.GetObject()->Reference(),
                                    PdfName("ExtGState"));
        std::string name = state.GetIdentifier().GetName();
        opacity_states_.emplace(key, name);
        return name;
    } catch (const PdfError& e) {
        fail(error_text(e));
        return {};
    }
}
