// PDF functions: reading their dictionaries under bounds and evaluating them.
#include "formats/pdf/pdf_function.h"

#include <algorithm>
#include <cmath>

#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

using tarnix::pdf::dictionary_entry;
using tarnix::pdf::finite_or_zero;
using tarnix::pdf::read_numbers;
using tarnix::pdf::resolve_object;

namespace {

// Pairs of an array into `pairs`; false beyond the cap or for a non-number.
bool read_pairs(PoDoFo::PdfObject* array, PoDoFo::PdfVecObjects* objects,
                std::array<std::array<double, 2>, CQB_PDFParser_Function::kMaxPairs>& pairs,
                std::int32_t& count) {
    std::vector<double> values;
    if (!read_numbers(array, objects, 2 * CQB_PDFParser_Function::kMaxPairs + 1, values) ||
        values.size() / 2 > CQB_PDFParser_Function::kMaxPairs) {
        return false;
    }
    count = static_cast<std::int32_t>(values.size() / 2);
    for (std::int32_t i = 0; i < count; ++i) {
        pairs[i] = {values[2 * i], values[2 * i + 1]};
    }
    return true;
}

}  // namespace

std::unique_ptr<CQB_PDFParser_Function> CQB_PDFParser_Function::Create(
    PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document,
    CQB_PdfImportContext* context) {
    Chain chain;
    try {
        return create(dictionary, document, context, chain);
    } catch (const PoDoFo::PdfError&) {
        return nullptr;
    }
}

std::unique_ptr<CQB_PDFParser_Function> CQB_PDFParser_Function::create(
    PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document, CQB_PdfImportContext* context,
    Chain& chain) {
    object = resolve_object(object, document);
    if (object == nullptr || !object->IsDictionary() ||
        chain.path.size() >= static_cast<std::size_t>(kMaxDepth) ||
        chain.created >= kMaxFunctionsPerTree ||
        std::find(chain.path.begin(), chain.path.end(), object) != chain.path.end()) {
        return nullptr;
    }
    const PoDoFo::PdfObject* type = dictionary_entry(object, "FunctionType", document);
    const std::int64_t kind = type != nullptr && type->IsNumber() ? type->GetNumber() : -1;
    std::unique_ptr<CQB_PDFParser_Function> function;
    switch (kind) {
        case 0:
            function = std::make_unique<CQB_PDFParser_FunctionSampled>(context);
            break;
        case 2:
            function = std::make_unique<CQB_PDFParser_FunctionExponential>(context);
            break;
        case 3:
            function = std::make_unique<CQB_PDFParser_FunctionStitching>(context);
            break;
        case 4:
            function = std::make_unique<CQB_PDFParser_FunctionPostscript>(context);
            break;
        default:
            return nullptr;
    }
    ++chain.created;
    chain.path.push_back(object);
    function->chain_ = &chain;
    const bool loaded = function->Load(object, document);
    function->chain_ = nullptr;
    chain.path.pop_back();
    if (!loaded) {
        return nullptr;
    }
    return function;
}

bool CQB_PDFParser_Function::Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document) {
    // Every input is clamped to the Domain, so a function without one has no defined result.
    if (!read_pairs(dictionary_entry(dictionary, "Domain", document), document, domain,
                    inputCount) ||
        inputCount < 1) {
        return false;
    }
    if (PoDoFo::PdfObject* r = dictionary_entry(dictionary, "Range", document)) {
        if (!read_pairs(r, document, range, rangeCount)) {
            return false;
        }
        hasRange = true;
        outputCount = rangeCount;
    }
    return true;
}

double CQB_PDFParser_Function::clamp_input(double x) const {
    if (!std::isfinite(x)) {
        x = 0;
    }
    if (x < domain[0][0]) {
        return domain[0][0];
    }
    if (x > domain[0][1]) {
        return domain[0][1];
    }
    return x;
}

void CQB_PDFParser_Function::clamp_outputs(std::vector<double>& outputs) const {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        double y = finite_or_zero(outputs[i]);
        if (hasRange && i < static_cast<std::size_t>(rangeCount)) {
            y = std::min(std::max(y, range[i][0]), range[i][1]);
        }
        outputs[i] = y;
    }
}

void CQB_PDFParser_FunctionSampled::Evaluate(const double*, std::vector<double>& outputs) const {
    outputs.clear();
}

bool CQB_PDFParser_FunctionExponential::Load(PoDoFo::PdfObject* dictionary,
                                             PoDoFo::PdfVecObjects* document) {
    if (!CQB_PDFParser_Function::Load(dictionary, document)) {
        return false;
    }
    c0 = {0};
    c1 = {1};
    if (PoDoFo::PdfObject* a = dictionary_entry(dictionary, "C0", document)) {
        if (!read_numbers(a, document, kMaxC, c0)) {
            return false;
        }
    }
    if (PoDoFo::PdfObject* a = dictionary_entry(dictionary, "C1", document)) {
        if (!read_numbers(a, document, kMaxC, c1)) {
            return false;
        }
    }
    const PoDoFo::PdfObject* n = dictionary_entry(dictionary, "N", document);
    if (n == nullptr || !tarnix::pdf::is_number(*n) || !std::isfinite(n->GetReal())) {
        return false;
    }
    exponent = n->GetReal();
    const std::size_t count = std::min(c0.size(), c1.size());
    c0.resize(count);
    c1.resize(count);
    outputCount = static_cast<std::int32_t>(count);
    return true;
}

void CQB_PDFParser_FunctionExponential::Evaluate(const double* input,
                                                 std::vector<double>& outputs) const {
    outputs.clear();
    const double x = clamp_input(input != nullptr ? *input : 0);
    const double p = std::pow(x, exponent);
    for (std::size_t i = 0; i < c0.size(); ++i) {
        outputs.push_back(c0[i] + p * (c1[i] - c0[i]));
    }
    clamp_outputs(outputs);
}

bool CQB_PDFParser_FunctionStitching::Load(PoDoFo::PdfObject* dictionary,
                                           PoDoFo::PdfVecObjects* document) {
    if (!CQB_PDFParser_Function::Load(dictionary, document) || chain_ == nullptr) {
        return false;
    }
    PoDoFo::PdfObject* list = dictionary_entry(dictionary, "Functions", document);
    if (list == nullptr || !list->IsArray() || list->GetArray().empty() ||
        list->GetArray().size() > static_cast<std::size_t>(kMaxFunctionsPerTree)) {
        return false;
    }
    // Copied: resolving an element may load objects and move the array's storage.
    const PoDoFo::PdfArray items = list->GetArray();
    const std::size_t k = items.size();
    for (const PoDoFo::PdfObject& item : items) {
        auto sub = create(const_cast<PoDoFo::PdfObject*>(&item), document, context, *chain_);
        if (sub == nullptr) {
            return false;
        }
        functions.push_back(std::move(sub));
    }
    std::vector<double> inner;
    if (!read_numbers(dictionary_entry(dictionary, "Bounds", document), document, k - 1, inner) ||
        inner.size() != k - 1) {
        return false;
    }
    bounds.clear();
    bounds.push_back(domain[0][0]);
    bounds.insert(bounds.end(), inner.begin(), inner.end());
    bounds.push_back(domain[0][1]);
    if (!read_numbers(dictionary_entry(dictionary, "Encode", document), document, 2 * k, encode) ||
        encode.size() != 2 * k) {
        return false;
    }
    scales.assign(k, 0);
    for (std::size_t i = 0; i < k; ++i) {
        const double width = bounds[i + 1] - bounds[i];
        if (width != 0) {
            scales[i] = finite_or_zero((encode[2 * i + 1] - encode[2 * i]) / width);
        }
    }
    return true;
}

void CQB_PDFParser_FunctionStitching::Evaluate(const double* input,
                                               std::vector<double>& outputs) const {
    outputs.clear();
    if (functions.empty()) {
        return;
    }
    const double x = clamp_input(input != nullptr ? *input : 0);
    const std::size_t k = functions.size();
    std::size_t d = k - 1;
    for (std::size_t i = 0; i + 1 < k; ++i) {
        if (x < bounds[i + 1]) {
            d = i;
            break;
        }
    }
    const double t = finite_or_zero((x - bounds[d]) * scales[d] + encode[2 * d]);
    functions[d]->Evaluate(&t, outputs);
    clamp_outputs(outputs);
}

bool CQB_PDFParser_FunctionPostscript::Load(PoDoFo::PdfObject* dictionary,
                                            PoDoFo::PdfVecObjects* document) {
    if (!CQB_PDFParser_Function::Load(dictionary, document) || !dictionary->HasStream()) {
        return false;
    }
    std::string text;
    if (!tarnix::pdf::decode_stream(*dictionary, text,
                                    tarnix::pdf::PdfCalculator::kMaxProgramBytes)) {
        return false;
    }
    return program.Parse(text);
}

void CQB_PDFParser_FunctionPostscript::Evaluate(const double* input,
                                                std::vector<double>& results) const {
    const double x = clamp_input(input != nullptr ? *input : 0);
    if (!program.Run({x}, results)) {
        results.clear();
        return;
    }
    clamp_outputs(results);
}

bool CQB_PDFParser_FunctionPostscript::RunProgram(PoDoFo::PdfObject* dictionary,
                                                  PoDoFo::PdfVecObjects* document,
                                                  const char* text, std::size_t length,
                                                  double input) {
    if (text == nullptr) {
        return false;
    }
    if (inputCount == 0 && dictionary != nullptr) {
        read_pairs(dictionary_entry(dictionary, "Domain", document), document, domain,
                   inputCount);
    }
    if (inputCount > 0) {
        input = clamp_input(input);
    }
    if (!program.Parse(std::string_view(text, length))) {
        return false;
    }
    std::vector<double> results;
    if (!program.Run({input}, results)) {
        return false;
    }
    outputs.insert(outputs.end(), results.begin(), results.end());
    return true;
}
