// The version-1 page record: mat format, cutting area and the groups of "cricut_data".
#include "formats/legacy/v1/cricut_page.h"

#include <algorithm>
#include <string>

#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/legacy/v1/detail/cricut_edits.h"
#include "formats/project/plyx_xml.h"

using namespace tarnix::formats::element_helpers;

namespace {

// A mat side as the page reads it: the C base prefixes, an empty value 0, a missing one kept.
void read_mat_side(_xmlNode* node, const char* name, std::int32_t& side) {
    std::string scratch;
    const char* text = xml_attribute_text(node, name, scratch);
    if (text == nullptr) {
        return;
    }
    side = 0;
    read_int(node, name, side);
}

bool is_mat(std::int32_t width, std::int32_t height) {
    return (width == 12 && height == 6) || (width == 12 && height == 12) ||
           (width == 24 && height == 12);
}

}  // namespace

CQB_CricutPage::CQB_CricutPage() {
    font.Init();
    Reset();
}

CQB_CricutPage::~CQB_CricutPage() = default;

void CQB_CricutPage::Reset() {
    mat_width = kDefaultMatWidth;
    mat_height = kDefaultMatHeight;
    start_x = kAreaLeft;
    start_y = kAreaTop;
    xmin = kAreaLeft;
    xmax = kDefaultMatWidth - kAreaLeft;
    ymin = kAreaTop;
    ymax = kDefaultMatHeight - 1 - kAreaTop;
    font.Reset();
    objects.clear();
    spare_objects.clear();
    spare_object.reset();
}

void CQB_CricutPage::SetMatSize(std::int32_t width, std::int32_t height) {
    if (!is_mat(width, height) || (width == mat_width && height == mat_height)) {
        return;
    }
    tarnix::formats::detail::count_cricut_change();
    mat_width = width;
    mat_height = height;
    xmax = width - kAreaLeft;
    ymax = height - 1 - kAreaTop;
    const double x = std::clamp(start_x, xmin, xmax);
    const double y = std::clamp(start_y, ymin, ymax);
    if (x != start_x || y != start_y) {
        tarnix::formats::detail::count_cricut_change();
        start_x = x;
        start_y = y;
    }
}

bool CQB_CricutPage::ReadXml(_xmlNode* node) {
    Reset();
    std::int32_t width = mat_width;
    std::int32_t height = mat_height;
    read_mat_side(node, "mat_size_x", width);
    read_mat_side(node, "mat_size_y", height);
    SetMatSize(width, height);
    for (_xmlNode* child = xml_first_element(node); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "group_data")) {
            continue;
        }
        auto group = std::make_unique<CQB_CricutObjectGroup>();
        if (group->ReadXml(child)) {
            objects.push_back(std::move(group));
        }
    }
    return true;
}

void CQB_CricutPage::Destroy() {
    Reset();
    objects.shrink_to_fit();
    spare_objects.shrink_to_fit();
    font.Free();
}
