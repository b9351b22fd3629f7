// Undo items of pen drawing and the point-list text of their records.
#include "document/undo/draw_undo_items.h"

#include <charconv>
#include <cmath>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/undo_codec.h"
#include "geometry/path/path_list.h"
#include "geometry/path/point_text.h"
#include "geometry/path/sub_path.h"

using tarnix::core::xml_element_name;
using tarnix::core::xml_first_element;
using tarnix::core::xml_next_element;

using tarnix::document::read_record_int;
using tarnix::document::UndoItemKind;
using tarnix::geometry::make_tagged_node;

namespace tarnix::document {
namespace {

void append_tag(const CQB_VemoPathNode& node, std::string& out) {
    if (node.joinType >= 0 && node.joinType < 4) {
        out.push_back(tarnix::geometry::kNodeTagLetters[node.joinType]);
    }
}

// The shortest fixed-notation digits that read back to the same double; a value whose fixed
// form would pass the reader's limit takes the shortest form with an exponent.
void append_number(double value, std::string& out) {
    if (!std::isfinite(value) || value == 0) {
        out.push_back('0');
        return;
    }
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc() ||
        static_cast<std::size_t>(result.ptr - buffer) > kMaxPointListNumberChars) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (result.ec != std::errc()) {
            out.push_back('0');
            return;
        }
    }
    out.append(buffer, result.ptr);
}

void append_point(const CQB_VemoPathNode& node, std::string& out) {
    append_number(node.x0, out);
    out.push_back(',');
    append_number(node.y0, out);
}

class PointListReader : public tarnix::geometry::PointTextCursor {
public:
    using PointTextCursor::PointTextCursor;

    bool read_pair(double& x, double& y) {
        skip_space();
        return read_number(x) && read_number(y);
    }

private:
    // One run of number characters, which "," or white space must end.
    bool read_number(double& value) {
        std::size_t length = 0;
        while (!done() && is_number_char(text_[pos_])) {
            if (length == kMaxPointListNumberChars) {
                return false;
            }
            buffer_[length++] = take();
        }
        if (done()) {
            return false;
        }
        const char end = take();
        if (end != ',' && !is_space(end)) {
            return false;
        }
        // As the C conversion: the longest prefix that is a number, else 0.
        const char* first = buffer_;
        if (length > 0 && *first == '+') {
            ++first;
        }
        value = 0;
        double parsed = 0;
        const auto result = std::from_chars(first, buffer_ + length, parsed);
        if (result.ec == std::errc()) {
            value = parsed;
        }
        return true;
    }

    char buffer_[kMaxPointListNumberChars + 1] = {};
};

}  // namespace

void WritePointList(const CQB_VemoSubPath* sub_path, std::string& out) {
    if (sub_path == nullptr || sub_path->nodes.empty()) {
        return;
    }
    const auto& nodes = sub_path->nodes;
    out.push_back('M');
    append_tag(*nodes[0], out);
    out.push_back(':');
    append_point(*nodes[0], out);
    std::size_t k = 1;
    while (k < nodes.size()) {
        const CQB_VemoPathNode& node = *nodes[k];
        if (node.IsControl()) {
            // A cubic that lacks its last nodes ends the text.
            if (k + 2 >= nodes.size()) {
                break;
            }
            out.append(" C");
            append_tag(*nodes[k + 2], out);
            out.push_back(':');
            for (std::size_t j = 0; j < 3; ++j) {
                if (j > 0) {
                    out.push_back(',');
                }
                append_point(*nodes[k + j], out);
            }
            k += 3;
        } else {
            out.append(" L");
            append_tag(node, out);
            out.push_back(':');
            append_point(node, out);
            ++k;
        }
    }
    out.append(sub_path->closed != 0 ? " Z;" : " ;");
}

std::unique_ptr<CQB_VemoSubPath> ParsePointList(std::string_view text) {
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    PointListReader reader(text);
    int tag = 0;
    while (!reader.done()) {
        reader.skip_space();
        if (reader.done()) {
            break;
        }
        const char command = reader.take();
        if (command == ';') {
            return sub_path;
        }
        if (command == 'Z') {
            // One cleaning of the end can leave repeats that the next would remove (a dropped
            // trailing cubic uncovers repeated points), so the text written from the result
            // would read back with fewer nodes; cleaning until nothing changes keeps it stable.
            if (sub_path->CloseIfEndsMeet()) {
                std::size_t count = 0;
                do {
                    count = sub_path->nodes.size();
                } while (sub_path->CloseIfEndsMeet() && sub_path->nodes.size() != count);
                sub_path->closed = 1;
            }
            return sub_path;
        }
        if (command != 'M' && command != 'L' && command != 'C') {
            continue;
        }
        if (!reader.done()) {
            tag = tarnix::geometry::node_tag_of(reader.take());
            if (tag < 0) {
                return nullptr;
            }
        }
        if (!reader.skip_to_colon()) {
            return nullptr;
        }
        double x = 0, y = 0;
        if (command == 'M') {
            if (!reader.read_pair(x, y)) {
                return nullptr;
            }
            auto node = make_tagged_node(x, y, kNodePoint, tag);
            sub_path->AppendNode(std::move(node));
            sub_path->exactBox = sub_path->nodeBox;
        } else if (command == 'L') {
            if (!reader.read_pair(x, y)) {
                return nullptr;
            }
            sub_path->AppendNodeWithBounds(make_tagged_node(x, y, kNodePoint, tag));
        } else {
            double c1x = 0, c1y = 0, c2x = 0, c2y = 0;
            if (!reader.read_pair(c1x, c1y) || !reader.read_pair(c2x, c2y) ||
                !reader.read_pair(x, y)) {
                return nullptr;
            }
            sub_path->AppendCubicNodes(make_tagged_node(c1x, c1y, kNodeControl, 0),
                                       make_tagged_node(c2x, c2y, kNodeControl, 0),
                                       make_tagged_node(x, y, kNodePoint, tag));
        }
    }
    return sub_path;
}

}  // namespace tarnix::document

// Kinds 16 and 17.

CQB_UndoActionItem_Vemo_DrawBezierPath::CQB_UndoActionItem_Vemo_DrawBezierPath()
    : CQB_UndoActionItem_Vemo(UndoItemKind::kDrawBezierPath) {
    // An object id the record leaves out reads as 0.
    object_id = 0;
}

CQB_UndoActionItem_Vemo_DrawBezierPath::CQB_UndoActionItem_Vemo_DrawBezierPath(Kind_t item_kind)
    : CQB_UndoActionItem_Vemo(item_kind) {
    object_id = 0;
}

CQB_UndoActionItem_Vemo_DrawBezierPath::CQB_UndoActionItem_Vemo_DrawBezierPath(
    CQB_VemoObject* drawn)
    : CQB_UndoActionItem_Vemo(UndoItemKind::kDrawBezierPath), object(drawn) {
    if (drawn == nullptr) {
        return;
    }
    page_id = PageIdOf(drawn);
    object_id = static_cast<std::int32_t>(drawn->GetId());
    const CQB_VemoPathList& list = drawn->path_list;
    if (!list.subPaths.empty() && list.subPaths.front() != nullptr) {
        before = list.subPaths.front()->CloneFromBaseCoordinates();
    }
}

CQB_UndoActionItem_Vemo_DrawBezierPath::~CQB_UndoActionItem_Vemo_DrawBezierPath() = default;

void CQB_UndoActionItem_Vemo_DrawBezierPath::ReleaseObject() {
    before.reset();
    after.reset();
}

void CQB_UndoActionItem_Vemo_DrawBezierPath::WriteXml(CQB_XmlWriter& writer, Pass& pass) {
    write_head_start(writer);
    write_int_attribute(writer, "pg", page_id);
    write_int_attribute(writer, "oid", object_id);
    write_head_end(writer);
    std::string points;
    tarnix::document::WritePointList(before.get(), points);
    writer.WriteRaw("<path0 pts=\"").WriteRaw(points.c_str()).WriteRaw("\" />\n");
    // The object as it is now, found by id: the pointer kept since recording may be stale.
    points.clear();
    CQB_VemoObject* live = pass.document != nullptr ? find_object(*pass.document, pass) : nullptr;
    if (live != nullptr && !live->path_list.subPaths.empty()) {
        tarnix::document::WritePointList(live->path_list.subPaths.front().get(), points);
    }
    writer.WriteRaw("<path1 pts=\"").WriteRaw(points.c_str()).WriteRaw("\" />\n");
    write_end(writer);
}

std::unique_ptr<CQB_VemoSubPath> CQB_UndoActionItem_Vemo_DrawBezierPath::ReadPointList(
    _xmlNode* element) {
    std::string text;
    if (!tarnix::core::xml_attribute(element, "pts", text)) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoSubPath> sub_path = tarnix::document::ParsePointList(text);
    if (sub_path == nullptr || sub_path->nodes.empty()) {
        return nullptr;
    }
    return sub_path;
}

bool CQB_UndoActionItem_Vemo_DrawBezierPath::ReadXml(_xmlNode* element, Pass& /*pass*/) {
    page_id = read_record_int(element, "pg", -1, -1);
    object_id = read_record_int(element, "oid", 0, -1);
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        const std::string name = xml_element_name(child);
        std::unique_ptr<CQB_VemoSubPath>* slot =
            name == "path0" ? &before : name == "path1" ? &after : nullptr;
        if (slot == nullptr) {
            continue;
        }
        *slot = ReadPointList(child);
        // The record ends with the segment to the floating pen point; drawing adds it back.
        if (*slot != nullptr) {
            (*slot)->RemoveLastSegment();
        }
    }
    return true;
}

CQB_VemoObject* CQB_UndoActionItem_Vemo_DrawBezierPath::put_back(
    CQB_VemoDocument& document, Pass& pass, std::unique_ptr<CQB_VemoSubPath>& sub_path) {
    CQB_VemoObject* live = find_object(document, pass);
    if (live == nullptr || sub_path == nullptr) {
        return nullptr;
    }
    live->path_list.Clear();
    live->path_list.AddSubPath(std::move(sub_path));
    live->RefreshGeometry(0);
    live->MarkModified();
    document.tool_data.drawing_object = live;
    return live;
}

void CQB_UndoActionItem_Vemo_DrawBezierPath::continue_from(CQB_VemoDocument& document, Pass& pass,
                                                           std::unique_ptr<CQB_VemoSubPath>& side) {
    if (CQB_VemoObject* live = put_back(document, pass, side)) {
        document.tool_data.continue_drawing = 1;
        CQB_VemoSubPath* first = live->path_list.subPaths.front().get();
        if (CQB_VemoPathNode* last = first->LastNode()) {
            live->path_list.ContinueFromNode(last, true);
        }
    }
}

void CQB_UndoActionItem_Vemo_DrawBezierPath::Undo(CQB_VemoDocument& document, Pass& pass) {
    continue_from(document, pass, before);
}

void CQB_UndoActionItem_Vemo_DrawBezierPath::Redo(CQB_VemoDocument& document, Pass& pass) {
    continue_from(document, pass, after);
}

CQB_UndoActionItem_Vemo_DrawBezierPathEdit::CQB_UndoActionItem_Vemo_DrawBezierPathEdit()
    : CQB_UndoActionItem_Vemo_DrawBezierPath(UndoItemKind::kDrawBezierPathEdit) {}

CQB_UndoActionItem_Vemo_DrawBezierPathEdit::CQB_UndoActionItem_Vemo_DrawBezierPathEdit(
    CQB_VemoObject* drawn)
    : CQB_UndoActionItem_Vemo_DrawBezierPath(drawn) {
    kind = UndoItemKind::kDrawBezierPathEdit;
}

// Kinds 18 and 19.

CQB_UndoActionItem_Vemo_DrawBezierSmoothPath::CQB_UndoActionItem_Vemo_DrawBezierSmoothPath()
    : CQB_UndoActionItem_Vemo_DrawBezierPath(UndoItemKind::kDrawBezierSmoothPath) {}

CQB_UndoActionItem_Vemo_DrawBezierSmoothPath::CQB_UndoActionItem_Vemo_DrawBezierSmoothPath(
    Kind_t item_kind)
    : CQB_UndoActionItem_Vemo_DrawBezierPath(item_kind) {}

void CQB_UndoActionItem_Vemo_DrawBezierSmoothPath::Undo(CQB_VemoDocument& document, Pass& pass) {
    CQB_VemoObject* live = put_back(document, pass, before);
    if (live == nullptr) {
        return;
    }
    document.tool_data.continue_drawing = 1;
    CQB_VemoPathNode* last = live->path_list.subPaths.front()->LastNode();
    if (last == nullptr) {
        return;
    }
    live->path_list.ContinueFromEnd(last);
    if (CQB_VemoPathNode* following = last->next) {
        following->TakePositionOf(*last);
    }
}

void CQB_UndoActionItem_Vemo_DrawBezierSmoothPath::Redo(CQB_VemoDocument& document, Pass& pass) {
    CQB_VemoObject* live = put_back(document, pass, after);
    if (live == nullptr) {
        return;
    }
    if (CQB_VemoPathNode* last = live->path_list.subPaths.front()->LastNode()) {
        live->path_list.ContinueFromEnd(last);
    }
}

CQB_UndoActionItem_Vemo_DrawBezierSmoothPathEdit::
    CQB_UndoActionItem_Vemo_DrawBezierSmoothPathEdit()
    : CQB_UndoActionItem_Vemo_DrawBezierSmoothPath(UndoItemKind::kDrawBezierSmoothPathEdit) {}
