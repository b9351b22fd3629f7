// Shape copy: plain shape copies of objects (optionally flattened) inside a new group, for the
// operations that work on plain outlines.
#pragma once

#include <cstdint>
#include <memory>

#include "operations/object_utils_base.h"

struct CQB_VemoShapeCopySettings {
    double tolerance = 0.03;
    double scale = 1.0;
    std::uint8_t close = 0;
    std::uint8_t flatten = 0;
    std::uint8_t folders = 0;
    std::uint8_t keepGroup = 0;
};

class CQB_VemoObjectUtilsShapeCopy : public CQB_VemoObjectUtilsBase {
public:
    CQB_VemoObjectUtilsShapeCopy();
    ~CQB_VemoObjectUtilsShapeCopy() override;

    // The copies of every leaf object: a group, its only child, or null; the caller owns it.
    std::unique_ptr<CQB_VemoObject> Run(const CQB_VemoShapeCopySettings& settings);
    bool CopyObject(CQB_VemoObject* object, CQB_VemoObject* target);
    std::unique_ptr<CQB_VemoObject> CopyShape(CQB_VemoObject* shape);
    std::unique_ptr<CQB_VemoObject> CopyText(CQB_VemoObject* text);

    // Objects that replaced a text on a path in the document during the run.
    ObjectList replaced;
    double tolerance = 0.03;
    double scale = 1.0;
    std::uint8_t close = 0;
    std::uint8_t flatten = 0;
    std::uint8_t folders = 0;
    std::uint8_t keepGroup = 0;
};
