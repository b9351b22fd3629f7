// The "outlines" element that project versions 1 to 4 share, and the version-1 paths and points
// below it.
#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "document/objects/object.h"
#include "formats/legacy/v1/cricut_xml.h"
#include "formats/legacy/v1/plyx_v1.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::formats::element_helpers;

namespace {

constexpr const char* kOutlineContourWords[] = {"u", "e", "i"};
// "l" and "c" are points, "co" a control point.
constexpr const char* kOutlinePointWords[] = {"l", "c", "co"};
constexpr std::int32_t kOutlinePointKinds[] = {kNodePoint, kNodePoint, kNodeControl};
// The node tags "p", "c", "s" and "y" are the join kinds in that order.
constexpr const char* kOutlineJoinWords[] = {"p", "c", "s", "y"};
// Coordinates beyond this are taken as this: a shape a million inches across is nothing anyone
// drew, and the sums the path code forms from them stay finite.
constexpr double kOutlineCoordinateLimit = 1e8;

double outline_coordinate(_xmlNode* element, const char* name) {
    double v = 0;
    tarnix::formats::read_finite(element, name, v);
    return std::clamp(v, -kOutlineCoordinateLimit, kOutlineCoordinateLimit);
}

}  // namespace

bool CQB_VemoPlyx::ReadOutlines(CQB_VemoObject& object, _xmlNode* element) {
    if (element == nullptr) {
        return false;
    }
    tarnix::formats::read_finite(element, "emw", object.em_width);
    tarnix::formats::read_finite(element, "emh", object.em_height);
    std::uint32_t key = 0;
    read_uint(element, "emx", key);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "path")) {
            ReadOutlinePath(object, child, key);
        }
    }
    return true;
}

bool CQB_VemoPlyxV1::ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t) {
    if (element == nullptr) {
        return false;
    }
    std::uint32_t i = 0;
    std::uint32_t s = 0;
    std::int32_t contour = 0;
    read_uint(element, "i", i);
    read_uint(element, "s", s);
    read_word(element, "t", kOutlineContourWords, contour);
    CQB_VemoPathList* list = object.GetPathList();
    // Control nodes wait for the point that ends their cubic.
    std::vector<std::unique_ptr<CQB_VemoPathNode>> held;
    std::size_t accepted = 0;
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (!xml_is_element(child, "pt")) {
            continue;
        }
        std::unique_ptr<CQB_VemoPathNode> node = ReadOutlinePoint(object, child, 0, s, i);
        if (node == nullptr) {
            continue;
        }
        if (accepted == 0) {
            if (CQB_VemoSubPath* started = list->BeginSubPathWithNode(
                    std::move(node), CQB_VemoPathList::kFinishCloseIfEndsMeet)) {
                started->nestingState = contour;
            }
        } else if (node->kind == kNodeControl) {
            held.push_back(std::move(node));
        } else {
            if (held.empty()) {
                list->AddNode(std::move(node));
            } else if (held.size() == 2 && list->openSubPath != nullptr) {
                list->openSubPath->AppendCubicNodes(std::move(held[0]), std::move(held[1]),
                                                    std::move(node));
            }
            // One control, or more than two, make no segment: the point goes with them.
            held.clear();
        }
        ++accepted;
    }
    if (list->openSubPath != nullptr) {
        list->FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    return true;
}

std::unique_ptr<CQB_VemoPathNode> CQB_VemoPlyxV1::ReadOutlinePoint(CQB_VemoObject&,
                                                                   _xmlNode* element, std::uint32_t,
                                                                   std::uint32_t, std::uint32_t) {
    if (element == nullptr) {
        return nullptr;
    }
    std::int32_t word = 0;
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->kind =
        read_word(element, "t", kOutlinePointWords, word) ? kOutlinePointKinds[word] : kNodePoint;
    std::int32_t join = kJoinCusp;
    read_word(element, "a", kOutlineJoinWords, join);
    node->joinType = join;
    node->PlaceAt(outline_coordinate(element, "x"), outline_coordinate(element, "y"));
    return node;
}
