// CQB_CricutPage: the one page of a version-1 project in the legacy model: mat format, cutting
// area, start point, font record and the top-level groups read from "cricut_data".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/legacy/v1/cricut_font.h"
#include "formats/legacy/v1/cricut_object.h"

struct _xmlNode;

class CQB_CricutPage {
public:
    // Lengths in inches.
    static constexpr std::int32_t kDefaultMatWidth = 12;
    static constexpr std::int32_t kDefaultMatHeight = 6;
    static constexpr double kAreaLeft = 0.286;
    static constexpr double kAreaTop = 0.25;

    CQB_CricutPage();
    CQB_CricutPage(const CQB_CricutPage&) = delete;
    CQB_CricutPage& operator=(const CQB_CricutPage&) = delete;
    ~CQB_CricutPage();

    // The defaults, with every object deleted.
    void Reset();
    // Only 12 x 6, 12 x 12 and 24 x 12 are mats; another pair, or the one set, changes nothing.
    void SetMatSize(std::int32_t width, std::int32_t height);
    // "cricut_data": "mat_size_x", "mat_size_y" and its "group_data" children. Never fails.
    bool ReadXml(_xmlNode* node);
    // Reset, and the font record's face freed.
    void Destroy();

    std::int32_t mat_width = kDefaultMatWidth;
    std::int32_t mat_height = kDefaultMatHeight;
    // Two holders the model keeps beside its groups; no reader fills them.
    std::vector<std::unique_ptr<CQB_CricutObject>> spare_objects;
    std::unique_ptr<CQB_CricutObject> spare_object;
    CQB_CricutFont font;
    std::vector<std::unique_ptr<CQB_CricutObject>> objects;
    double start_x = kAreaLeft, start_y = kAreaTop;
    double xmin = kAreaLeft, xmax = 11.714, ymin = kAreaTop, ymax = 4.75;
};
