// Guide lines: horizontal and vertical reference lines a page keeps for lining up objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "core/text/wstring.h"

class CQB_VemoGuideline {
public:
    CQB_VemoGuideline();
    virtual ~CQB_VemoGuideline();

    std::int32_t orientation = 0;  // 0 horizontal ("h"), 1 vertical ("v")
    double x = 0;                  // where the line was placed, inches
    double y = 0;
    double a = 0;  // carried through the project file
    CQB_Color color;
    CQB_WString name;
    std::uint8_t locked = 0;
    std::uint8_t visible = 1;
};

struct CQB_VemoGuidelineList {
    // Takes the line unless one of the same orientation already stands at the same point; a
    // refused line stays the caller's.
    bool Add(std::unique_ptr<CQB_VemoGuideline>& line);
    // Deletes that very line; false when it is not listed.
    bool Remove(const CQB_VemoGuideline* line);
    void ClearVertical();
    void ClearHorizontal();

    std::vector<std::unique_ptr<CQB_VemoGuideline>> horizontal;
    std::vector<std::unique_ptr<CQB_VemoGuideline>> vertical;
    // Whether the page shows each kind of line.
    std::uint8_t show_horizontal = 1;
    std::uint8_t show_vertical = 1;
};
