// CQB_VemoAppearanceStyle: one set of fill and stroke attributes apart from any object, the one
// the drawing tools give new objects and the properties panel edits while nothing is selected.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"

class CQB_VemoGradient;
class CQB_VemoObject;
struct CQB_VemoPatternFill;
struct CQB_VemoPen;

class CQB_VemoAppearanceStyle {
public:
    CQB_VemoAppearanceStyle();
    ~CQB_VemoAppearanceStyle();
    CQB_VemoAppearanceStyle(const CQB_VemoAppearanceStyle&) = delete;
    CQB_VemoAppearanceStyle& operator=(const CQB_VemoAppearanceStyle&) = delete;

    // Every field to its default; the gradient keeps its identity with two default stops.
    void Reset();
    // Frees the pen and the gradient; the record is then only fit for destruction.
    void Release();

    void ApplyFillTo(CQB_VemoObject& object) const;
    void ApplyStrokeTo(CQB_VemoObject& object) const;
    // A gradient fill without a gradient keeps the record's own.
    void StoreFillFrom(const CQB_VemoObject& object);
    void StoreStrokeFrom(const CQB_VemoObject& object);
    void SetFillColor(const CQB_Color& color);
    void SetStrokeColor(const CQB_Color& color);
    // A copy of the pen; null leaves the record without one.
    void SetPen(const CQB_VemoPen* source);
    // A copy of the pattern (sharing its files) when its stored file exists; otherwise none.
    void SetPattern(const CQB_VemoPatternFill* source);
    // Releases the pattern's files and frees it.
    void DeletePatternFill();

    // Only the properties panel reads these.
    std::int32_t panel_value_a = 0;
    std::int32_t panel_value_b = 2;
    std::int32_t panel_value_c = 0;
    std::int32_t fill_type = 1;
    CQB_Color fill_color;
    double fill_alpha = 1.0;
    std::unique_ptr<CQB_VemoPatternFill> pattern;
    std::unique_ptr<CQB_VemoGradient> gradient;
    std::int32_t stroke_type = 1;
    CQB_Color stroke_color;
    double stroke_alpha = 1.0;
    std::unique_ptr<CQB_VemoPen> pen;
    double stroke_width = 1.0;
    std::int32_t stroke_cap = 0;
    std::int32_t stroke_join = 0;
    double stroke_miter = 10.0;
};

// The process-wide record, made on first use and released at exit.
CQB_VemoAppearanceStyle& GetGlobalAppearanceStyle();
