// Axial and radial shadings: their geometry and colour stops taken from their functions.
#include "formats/pdf/pdf_shading.h"

#include <cmath>

#include "core/text/color.h"
#include "formats/pdf/pdf_values.h"

namespace {

using PoDoFo::PdfName;
using tarnix::pdf::is_number;
using tarnix::pdf::resolve_object;

}  // namespace

CQB_PDFParser_Gradient::CQB_PDFParser_Gradient(CQB_PdfImportContext* owner)
    : colorSpace(owner, CQB_PdfColorSpace::kUsageFill), context(owner) {}

CQB_PDFParser_Gradient::~CQB_PDFParser_Gradient() = default;

void CQB_PDFParser_Gradient::AddStop(std::unique_ptr<CQB_PdfGradientStop> stop) {
    if (stop != nullptr) {
        stops.push_back(std::move(stop));
    }
}

bool CQB_PDFParser_Gradient::Load(PoDoFo::PdfObject* dictionary,
                                  PoDoFo::PdfVecObjects* document) {
    dictionary = resolve_object(dictionary, document);
    if (dictionary == nullptr || !dictionary->IsDictionary()) {
        return false;
    }
    PoDoFo::PdfObject* space = dictionary->GetDictionary().GetKey(PdfName("ColorSpace"));
    if (space == nullptr || !colorSpace.Load(space, document)) {
        return false;
    }
    const PoDoFo::PdfObject* type =
        resolve_object(dictionary->GetDictionary().GetKey(PdfName("ShadingType")), document);
    if (type == nullptr || !type->IsNumber()) {
        return false;
    }
    shadingType = static_cast<std::int32_t>(type->GetNumber());
    if (shadingType == 2) {
        return LoadAxial(dictionary, document);
    }
    if (shadingType == 3) {
        return LoadRadial(dictionary, document);
    }
    return true;
}

bool CQB_PDFParser_Gradient::LoadAxial(PoDoFo::PdfObject* dictionary,
                                       PoDoFo::PdfVecObjects* document) {
    return load_geometry(dictionary, document, axialCoords.data(), axialCoords.size());
}

bool CQB_PDFParser_Gradient::LoadRadial(PoDoFo::PdfObject* dictionary,
                                        PoDoFo::PdfVecObjects* document) {
    return load_geometry(dictionary, document, radialCoords.data(), radialCoords.size());
}

bool CQB_PDFParser_Gradient::load_geometry(PoDoFo::PdfObject* dictionary,
                                           PoDoFo::PdfVecObjects* document, double* coords,
                                           std::size_t count) {
    dictionary = resolve_object(dictionary, document);
    if (dictionary == nullptr || !dictionary->IsDictionary()) {
        return false;
    }
    PoDoFo::PdfDictionary& entries = dictionary->GetDictionary();
    const PoDoFo::PdfObject* given = resolve_object(entries.GetKey(PdfName("Coords")), document);
    if (given == nullptr || !given->IsArray() || given->GetArray().size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!is_number(given->GetArray()[i])) {
            return false;
        }
        coords[i] = given->GetArray()[i].GetReal();
    }
    const PoDoFo::PdfObject* domain = resolve_object(entries.GetKey(PdfName("Domain")), document);
    if (domain != nullptr && domain->IsArray() && domain->GetArray().size() >= 2 &&
        is_number(domain->GetArray()[0]) && is_number(domain->GetArray()[1])) {
        t0 = domain->GetArray()[0].GetReal();
        t1 = domain->GetArray()[1].GetReal();
    }
    PoDoFo::PdfObject* function = entries.GetKey(PdfName("Function"));
    if (function == nullptr) {
        return false;
    }
    PoDoFo::PdfObject* target = resolve_object(function, document);
    if (target != nullptr && target->IsArray()) {
        // One single-output function per colour component.
        if (target->GetArray().size() <= kMaxFunctions) {
            for (PoDoFo::PdfObject& item : target->GetArray()) {
                auto made = CQB_PDFParser_Function::Create(&item, document, context);
                if (made == nullptr) {
                    functions.clear();
                    break;
                }
                functions.push_back(std::move(made));
            }
        }
    } else if (target != nullptr) {
        auto made = CQB_PDFParser_Function::Create(function, document, context);
        if (made != nullptr) {
            functions.push_back(std::move(made));
        }
    }
    make_stops();
    return true;
}

void CQB_PDFParser_Gradient::make_stops() {
    if (functions.empty()) {
        return;
    }
    const CQB_PDFParser_Function& first = *functions.front();
    if (functions.size() == 1 && first.GetType() == 3) {
        // The stitching function keeps its domain's ends around its bounds.
        for (const double bound : static_cast<const CQB_PDFParser_FunctionStitching&>(first).bounds) {
            add_stop_at(bound);
        }
        return;
    }
    if (functions.size() == 1 && first.GetType() == 2 &&
        static_cast<const CQB_PDFParser_FunctionExponential&>(first).exponent == 1) {
        add_stop_at(first.domain[0][0]);
        add_stop_at(first.domain[0][1]);
        return;
    }
    // Curved or sampled colour runs, and per-component arrays, are sampled evenly.
    const double from = functions.size() == 1 ? first.domain[0][0] : t0;
    const double to = functions.size() == 1 ? first.domain[0][1] : t1;
    for (int i = 0; i < kSampledStops; ++i) {
        add_stop_at(from + (to - from) * i / (kSampledStops - 1));
    }
}

void CQB_PDFParser_Gradient::add_stop_at(double t) {
    if (!std::isfinite(t)) {
        return;
    }
    colorSpace.color.SetRgb(0, 0, 0);
    CQB_Color& color = colorSpace.color;
    color.cyan = color.magenta = color.yellow = color.black = 0;
    CmykToRgb(0, 0, 0, 0, color.red, color.green, color.blue);
    auto stop = std::make_unique<CQB_PdfGradientStop>();
    stop->position = t;
    stop->opacity = 1.0;
    std::vector<double> outputs;
    std::int32_t index = 0;
    for (const auto& function : functions) {
        function->Evaluate(&t, outputs);
        for (const double value : outputs) {
            colorSpace.SetComponent(value, index++);
        }
    }
    stop->color = colorSpace.color.ToColorRef();
    AddStop(std::move(stop));
}
