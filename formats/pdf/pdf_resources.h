// CQB_PdfResourceStack, CQB_PdfXObject and CQB_PdfForm: how names in content streams find
// their resources, and the form XObjects that Do draws.
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_color_space.h"

class CQB_PdfImportContext;

class CQB_PdfResourceStack {
public:
    explicit CQB_PdfResourceStack(CQB_PdfImportContext* owner = nullptr) : context(owner) {}

    // Each lookup searches its own category stack from the top, then the category dictionary
    // of every resource dictionary from the top; the entry comes back as stored (often a
    // reference), null when no dictionary holds the name.
    PoDoFo::PdfObject* FindShading(const PoDoFo::PdfName& name, PoDoFo::PdfVecObjects* objects);
    PoDoFo::PdfObject* FindExtGState(const PoDoFo::PdfName& name, PoDoFo::PdfVecObjects* objects);
    PoDoFo::PdfObject* FindXObject(const PoDoFo::PdfName& name, PoDoFo::PdfVecObjects* objects);
    PoDoFo::PdfObject* FindFont(const PoDoFo::PdfName& name, PoDoFo::PdfVecObjects* objects);
    PoDoFo::PdfObject* FindColorSpace(const PoDoFo::PdfName& name,
                                      PoDoFo::PdfVecObjects* objects);
    PoDoFo::PdfObject* FindPattern(const PoDoFo::PdfName& name, PoDoFo::PdfVecObjects* objects);

    // Pushes a resources dictionary unless it is null, no dictionary or already on the stack.
    bool PushUnique(PoDoFo::PdfObject* object);
    void Clear();

    std::vector<PoDoFo::PdfObject*> resources;
    std::vector<PoDoFo::PdfObject*> shadings;
    std::vector<PoDoFo::PdfObject*> extGStates;
    std::vector<PoDoFo::PdfObject*> xobjects;
    std::vector<PoDoFo::PdfObject*> fonts;
    CQB_PdfImportContext* context;

private:
    PoDoFo::PdfObject* find(const std::vector<PoDoFo::PdfObject*>* own, const char* category,
                            bool category_by_reference, const PoDoFo::PdfName& name,
                            PoDoFo::PdfVecObjects* objects);
};

class CQB_PdfForm;

// One XObject met by Do: what kind it is, and the record that draws it.
class CQB_PdfXObject {
public:
    static constexpr std::int32_t kOther = 0;
    static constexpr std::int32_t kImage = 1;
    static constexpr std::int32_t kForm = 2;

    explicit CQB_PdfXObject(CQB_PdfImportContext* owner) : context(owner) {}

    // False when `object` is no dictionary; a Form subtype yields `form` (with the space of a
    // direct one-entry ColorSpace dictionary pre-loaded), other subtypes nothing.
    bool Classify(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects);

    CQB_PdfImportContext* context;
    bool isXObject = false;
    std::int32_t kind = kOther;
    std::unique_ptr<CQB_PdfForm> form;
};

class CQB_PdfForm {
public:
    explicit CQB_PdfForm(CQB_PdfImportContext* owner) : context(owner) {}
    ~CQB_PdfForm();

    // Reads the form's entries, pushes its resources and decodes its content. False without
    // a BBox, without content, or when the content passes the stream bound.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects);
    // Pops what Load pushed on the category stacks.
    void Finish();

    CQB_PdfImportContext* context;
    std::int32_t formType = 1;
    std::array<double, 4> bbox{};
    std::unique_ptr<std::array<double, 9>> matrix;
    std::string content;
    bool hasGroup = false;
    std::string subtype;
    PoDoFo::PdfObject* resourcesObject = nullptr;
    CQB_PdfNamedColorSpaces colorSpaces;
    PoDoFo::PdfObject* resources = nullptr;
    // XObject, ExtGState, Font, Shading: which category stacks Load pushed.
    std::array<bool, 4> pushed{};
};

// A tiling pattern chosen by scn, handed to the client with onPatternFill; the client paints
// its cells over the area it fills while the page runs.
class CQB_PdfTilingPattern {
public:
    // Cells painted by one PaintCells at most.
    static constexpr std::int64_t kMaxCells = 10000;

    explicit CQB_PdfTilingPattern(CQB_PdfImportContext* owner);
    ~CQB_PdfTilingPattern();

    // Reads a pattern dictionary and decodes its cell content. False when a required entry is
    // missing, the content is empty or passes the stream bound.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document);
    // Runs the cell content at each place of the pattern's grid whose cell reaches into the box
    // x1, y1, x2, y2 (at least once each way). The box is in the default space of the content
    // being run (a page's, or a form's as placed); it is taken back through the pattern's matrix
    // on that space, and the cells land through it.
    // Steps of 0 or less draw nothing; at most kMaxCells cells; a set stop flag ends the loop.
    // Answers true. Only while the page runs: the content's names resolve in its document.
    bool PaintCells(const double* box);

    CQB_PdfColorSpace colorSpace;
    std::int32_t patternType = 0;
    std::int32_t paintType = 0;
    std::int32_t tilingType = 0;
    double xStep = 0;
    double yStep = 0;
    std::array<double, 4> bbox{};
    std::unique_ptr<std::array<double, 9>> matrix;
    std::string content;
    std::int32_t contentLength = 0;
    CQB_PdfImportContext* context;
    // The pattern's object and resources, for the cells' names and the nesting chain.
    PoDoFo::PdfObject* object = nullptr;
    PoDoFo::PdfObject* resources = nullptr;
};
