// CQB_PDFParser_Function and its kinds: PDF function dictionaries (sampled, exponential,
// stitching, calculator) read and evaluated at one input.
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_calculator.h"

class CQB_PdfImportContext;

class CQB_PDFParser_Function {
public:
    // Bounds on what a file may state.
    static constexpr int kMaxPairs = 16;
    static constexpr std::size_t kMaxC = 32;
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxFunctionsPerTree = 4096;

    explicit CQB_PDFParser_Function(CQB_PdfImportContext* owner) : context(owner) {}
    virtual ~CQB_PDFParser_Function() = default;
    CQB_PDFParser_Function(const CQB_PDFParser_Function&) = delete;
    CQB_PDFParser_Function& operator=(const CQB_PDFParser_Function&) = delete;

    // Reads a function dictionary (or stream) of type 0, 2, 3 or 4; null for another type, a
    // function that does not load, one nested more than kMaxDepth deep or one that lists
    // itself through its sub-functions.
    static std::unique_ptr<CQB_PDFParser_Function> Create(PoDoFo::PdfObject* dictionary,
                                                          PoDoFo::PdfVecObjects* document,
                                                          CQB_PdfImportContext* context);

    virtual int GetType() const = 0;
    // `outputs` is emptied and refilled; the input is clamped to the first /Domain pair and
    // each output to its /Range pair when there is one.
    virtual void Evaluate(const double* input, std::vector<double>& outputs) const = 0;
    // Reads /Domain (at least one pair) and /Range; false beyond kMaxPairs pairs.
    virtual bool Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document);

    CQB_PdfImportContext* context;
    std::int32_t inputCount = 0;
    std::int32_t outputCount = 0;
    std::array<std::array<double, 2>, kMaxPairs> domain{};
    std::array<std::array<double, 2>, kMaxPairs> range{};
    bool hasRange = false;
    std::int32_t rangeCount = 0;

protected:
    // The objects on the way from the tree's root to the function being read.
    struct Chain {
        std::vector<const PoDoFo::PdfObject*> path;
        int created = 0;
    };
    static std::unique_ptr<CQB_PDFParser_Function> create(PoDoFo::PdfObject* object,
                                                          PoDoFo::PdfVecObjects* document,
                                                          CQB_PdfImportContext* context,
                                                          Chain& chain);
    double clamp_input(double x) const;
    void clamp_outputs(std::vector<double>& outputs) const;

    Chain* chain_ = nullptr;
};

class CQB_PDFParser_FunctionSampled : public CQB_PDFParser_Function {
public:
    using CQB_PDFParser_Function::CQB_PDFParser_Function;
    int GetType() const override { return 0; }
    // Sample tables are not read: no outputs.
    void Evaluate(const double* input, std::vector<double>& outputs) const override;
};

class CQB_PDFParser_FunctionExponential : public CQB_PDFParser_Function {
public:
    using CQB_PDFParser_Function::CQB_PDFParser_Function;
    int GetType() const override { return 2; }
    void Evaluate(const double* input, std::vector<double>& outputs) const override;
    // /C0 and /C1 default to [0] and [1]; more than kMaxC values, or a missing /N, fail.
    // The outputs are as many as the shorter of the two.
    bool Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document) override;

    std::vector<double> c0;
    std::vector<double> c1;
    double exponent = 1;
};

class CQB_PDFParser_FunctionStitching : public CQB_PDFParser_Function {
public:
    using CQB_PDFParser_Function::CQB_PDFParser_Function;
    int GetType() const override { return 3; }
    void Evaluate(const double* input, std::vector<double>& outputs) const override;
    // Fails for an empty /Functions, an entry that is no loadable function, or a /Bounds or
    // /Encode that is missing or of the wrong size.
    bool Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document) override;

    std::vector<std::unique_ptr<CQB_PDFParser_Function>> functions;
    std::vector<double> bounds;
    std::vector<double> encode;
    std::vector<double> scales;
};

class CQB_PDFParser_FunctionPostscript : public CQB_PDFParser_Function {
public:
    using CQB_PDFParser_Function::CQB_PDFParser_Function;
    int GetType() const override { return 4; }
    // Runs the program on the input; a failed run gives no outputs.
    void Evaluate(const double* input, std::vector<double>& outputs) const override;
    // Reads the program from the function's stream; fails when it does not compile.
    bool Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document) override;
    // Compiles `text` and runs it once at `input` (clamped to the /Domain of `dictionary`
    // when it has one), appending the results to `outputs`.
    bool RunProgram(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document,
                    const char* text, std::size_t length, double input = 1);

    std::vector<double> outputs;
    tarnix::pdf::PdfCalculator program;
};
