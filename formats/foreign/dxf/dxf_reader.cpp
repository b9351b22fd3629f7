// DXF reader: sections, tables, blocks and entities over the group tokenizer.
#include "formats/foreign/dxf/dxf_reader.h"

#include <cstdint>
#include <cwctype>
#include <limits>
#include <vector>

#include "core/text/c_format.h"
#include "formats/foreign/dxf/detail/dxf_text.h"
#include "formats/foreign/dxf/detail/dxf_tokenizer.h"
#include "platform/sys/files.h"

namespace tarnix::formats {
namespace {

using detail::DxfGroup;
using detail::DxfTokenizer;
using detail::DxfValueType;
using tarnix::core::trim_blanks;

// Which of x, y, z a code sets for the point written with codes base, base + 10, base + 20.
int axis_of(int code, int base) {
    if (code == base) {
        return 0;
    }
    if (code == base + 10) {
        return 1;
    }
    return code == base + 20 ? 2 : -1;
}

double& coordinate(DxfPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// One decoded text kept for the next record that repeats its bytes (layer names mostly).
struct TextCache {
    std::string bytes;
    std::wstring text;
    bool valid = false;
};

class Parser {
public:
    Parser(std::string_view data, DxfInterface& sink, DxfReadError& error)
        : tokens_(data), sink_(sink), error_(error) {}

    bool run();

private:
    bool next(DxfGroup& group);
    void unread(const DxfGroup& group);
    // The next field of the record `what`; false at the next record (left unread) or an error.
    bool next_field(DxfGroup& group, std::string_view what);
    template <typename Field>
    bool read_fields(std::string_view what, Field&& field);
    bool skip_fields(std::string_view what);

    bool fail_at(std::size_t line, std::size_t offset, const std::string& message);
    bool fail(const DxfGroup& at, const std::string& message);
    bool fail_tokens();
    bool fail_at_end(const std::string& message);

    bool to_double(const DxfGroup& group, double& value);
    bool to_int(const DxfGroup& group, int& value);
    bool set_point(const DxfGroup& group, int base, DxfPoint& point, bool& used);
    // A new point of a list starts with code `base`; the two after it fill the last one in.
    bool list_point(const DxfGroup& group, int base, std::vector<DxfPoint>& points, std::size_t cap,
                    std::string_view what, bool& used);
    bool entity_field(const DxfGroup& group, DxfEntity& entity);
    void text(std::string_view bytes, std::wstring& out) { decoder_.decode(bytes, out); }
    void cached_text(std::string_view bytes, TextCache& cache, std::wstring& out);

    bool read_header();
    template <typename Read>
    bool read_records_of(std::string_view section, std::string_view record, Read&& read);
    bool read_tables();
    bool read_table();
    bool read_blocks();
    bool read_block();
    bool read_entities();
    bool skip_section(std::string_view name);
    bool read_entity(const DxfGroup& start);

    bool read_line();
    bool read_xline();
    bool read_circle(bool arc);
    bool read_ellipse();
    bool read_lw_polyline();
    bool read_polyline();
    bool read_vertex(DxfPolylineVertex& vertex);
    bool read_spline();
    bool read_insert();
    bool read_text();
    bool read_mtext();
    bool read_leader();

    DxfTokenizer tokens_;
    DxfInterface& sink_;
    DxfReadError& error_;
    detail::DxfTextDecoder decoder_;
    bool failed_ = false;
    bool has_pending_ = false;
    DxfGroup pending_;
    std::size_t entities_ = 0;
    TextCache layer_cache_;
    TextCache linetype_cache_;
    std::string text_bytes_;

    // Reused from entity to entity so that long runs of one kind do not allocate.
    DxfLine line_;
    DxfXLine xline_;
    DxfArc arc_;
    DxfEllipse ellipse_;
    DxfLwPolyline lw_polyline_;
    DxfPolyline polyline_;
    DxfSpline spline_;
    DxfInsert insert_;
    DxfText text_;
    DxfMText mtext_;
    DxfLeader leader_;
};

bool Parser::fail_at(std::size_t line, std::size_t offset, const std::string& message) {
    if (!failed_) {
        failed_ = true;
        error_.line = tokens_.binary() ? 0 : line;
        error_.offset = offset;
        error_.message =
            (tokens_.binary() ? "byte " + std::to_string(offset) : "line " + std::to_string(line)) +
            ": " + message;
    }
    return false;
}

// A bad group is shown by its value line, the one that holds what was wrong.
bool Parser::fail(const DxfGroup& at, const std::string& message) {
    return fail_at(at.line + 1, at.offset, message);
}

bool Parser::fail_tokens() {
    if (!failed_) {
        failed_ = true;
        error_.line = tokens_.error_line();
        error_.offset = tokens_.error_offset();
        error_.message = tokens_.error();
    }
    return false;
}

bool Parser::fail_at_end(const std::string& message) {
    const DxfGroup end = tokens_.here();
    return fail_at(end.line, end.offset, message);
}

bool Parser::next(DxfGroup& group) {
    if (has_pending_) {
        group = pending_;
        has_pending_ = false;
        return true;
    }
    if (tokens_.next(group)) {
        return true;
    }
    if (!tokens_.error().empty()) {
        fail_tokens();
    }
    return false;
}

void Parser::unread(const DxfGroup& group) {
    pending_ = group;
    has_pending_ = true;
}

bool Parser::next_field(DxfGroup& group, std::string_view what) {
    if (!next(group)) {
        if (!failed_) {
            fail_at_end("the file ends inside " + std::string(what));
        }
        return false;
    }
    if (group.code == 0) {
        unread(group);
        return false;
    }
    return true;
}

// Calls `field` for each group of the record; after group 101 (an embedded object whose codes
// mean other things) the rest of the record is passed over.
template <typename Field>
bool Parser::read_fields(std::string_view what, Field&& field) {
    DxfGroup group;
    bool embedded = false;
    while (next_field(group, what)) {
        embedded = embedded || group.code == 101;
        if (!embedded && !field(group)) {
            return false;
        }
    }
    return !failed_;
}

bool Parser::skip_fields(std::string_view what) {
    return read_fields(what, [](const DxfGroup&) { return true; });
}

bool Parser::to_double(const DxfGroup& group, double& value) {
    std::string message;
    return detail::dxf_to_double(group, value, message) || fail(group, message);
}

bool Parser::to_int(const DxfGroup& group, int& value) {
    std::string message;
    std::int64_t wide = 0;
    if (!detail::dxf_to_int(group, wide, message)) {
        return fail(group, message);
    }
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return fail(group,
                    "the integer of group code " + std::to_string(group.code) + " is out of range");
    }
    value = static_cast<int>(wide);
    return true;
}

bool Parser::set_point(const DxfGroup& group, int base, DxfPoint& point, bool& used) {
    const int axis = axis_of(group.code, base);
    used = axis >= 0;
    return !used || to_double(group, coordinate(point, axis));
}

bool Parser::list_point(const DxfGroup& group, int base, std::vector<DxfPoint>& points,
                        std::size_t cap, std::string_view what, bool& used) {
    const int axis = axis_of(group.code, base);
    used = axis >= 0;
    if (!used) {
        return true;
    }
    if (axis == 0) {
        if (points.size() >= cap) {
            return fail(group,
                        std::string(what) + " has more than " + std::to_string(cap) + " points");
        }
        points.emplace_back();
    } else if (points.empty()) {
        return true;  // a y or z before any x has no point to belong to
    }
    return to_double(group, coordinate(points.back(), axis));
}

void Parser::cached_text(std::string_view bytes, TextCache& cache, std::wstring& out) {
    if (!cache.valid || cache.bytes != bytes) {
        cache.bytes.assign(bytes);
        text(bytes, cache.text);
        cache.valid = true;
    }
    out = cache.text;
}

bool Parser::entity_field(const DxfGroup& group, DxfEntity& entity) {
    switch (group.code) {
        case 5:
            entity.handle.assign(group.text);
            return true;
        case 8:
            cached_text(group.text, layer_cache_, entity.layer);
            return true;
        case 6:
            cached_text(group.text, linetype_cache_, entity.linetype);
            return true;
        case 62:
            return to_int(group, entity.color);
        case 67: {
            int space = 0;
            if (!to_int(group, space)) {
                return false;
            }
            entity.paper_space = space != 0;
            return true;
        }
        default: {
            bool used = false;
            return set_point(group, 210, entity.extrusion, used);
        }
    }
}

bool Parser::run() {
    DxfGroup group;
    bool any_section = false;
    bool after_header = false;
    for (;;) {
        if (!next(group)) {
            if (failed_) {
                return false;
            }
            // Some writers stop after the last ENDSEC; a file cut inside a section still fails.
            return any_section || fail_at_end("the file holds no DXF sections");
        }
        // Some writers end the HEADER early and go on with more variables up to a second
        // ENDSEC: those are passed over, as far as that ENDSEC.
        if (after_header && group.code == 9) {
            while (group.code != 0) {
                if (!next(group)) {
                    return failed_ ? false
                                   : fail_at_end("the file ends among header variables");
                }
            }
            if (trim_blanks(group.text) == "ENDSEC") {
                continue;
            }
        }
        after_header = false;
        const std::string_view name = trim_blanks(group.text);
        if (group.code != 0 || (name != "SECTION" && name != "EOF")) {
            return fail(group, "a SECTION was expected");
        }
        if (name == "EOF") {
            return true;
        }
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside a SECTION");
        }
        if (group.code != 2) {
            return fail(group, "a SECTION without a name");
        }
        const std::string_view section = trim_blanks(group.text);
        bool ok = false;
        if (section == "HEADER") {
            ok = read_header();
            after_header = true;
        } else if (section == "TABLES") {
            ok = read_tables();
        } else if (section == "BLOCKS") {
            ok = read_blocks();
        } else if (section == "ENTITIES") {
            ok = read_entities();
        } else {
            ok = skip_section(section);
        }
        if (!ok) {
            return false;
        }
        any_section = true;
    }
}

bool Parser::skip_section(std::string_view name) {
    const std::string what = "section " + std::string(name);
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside " + what);
        }
        if (group.code == 0) {
            const std::string_view record = trim_blanks(group.text);
            if (record == "ENDSEC") {
                return true;
            }
            if (record == "SECTION" || record == "EOF") {
                return fail(group, what + " has no ENDSEC");
            }
        }
    }
}

bool Parser::read_header() {
    // The values are gathered first: the code page they name decodes the texts among them.
    struct Variable {
        DxfGroup name;
        DxfGroup parts[3];
        bool has[3] = {false, false, false};
    };
    std::vector<Variable> variables;
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside the HEADER section");
        }
        if (group.code == 0) {
            if (trim_blanks(group.text) != "ENDSEC") {
                return fail(group, "the HEADER section has no ENDSEC");
            }
            break;
        }
        if (group.code == 9) {
            if (variables.size() >= kDxfMaxHeaderValues) {
                return fail(group,
                            "more than " + std::to_string(kDxfMaxHeaderValues) + " header values");
            }
            variables.emplace_back();
            variables.back().name = group;
            continue;
        }
        if (variables.empty()) {
            continue;
        }
        Variable& variable = variables.back();
        if (!variable.has[0]) {
            variable.parts[0] = group;
            variable.has[0] = true;
        } else if (variable.parts[0].code >= 10 && variable.parts[0].code < 40) {
            const int axis = axis_of(group.code, variable.parts[0].code);
            if (axis > 0 && !variable.has[axis]) {
                variable.parts[axis] = group;
                variable.has[axis] = true;
            }
        }
    }

    std::string_view version;
    std::string_view code_page;
    for (const Variable& variable : variables) {
        const std::string_view name = trim_blanks(variable.name.text);
        if (variable.has[0] && name == "$ACADVER") {
            version = trim_blanks(variable.parts[0].text);
        } else if (variable.has[0] && name == "$DWGCODEPAGE") {
            code_page = trim_blanks(variable.parts[0].text);
        }
    }
    decoder_.configure(version, code_page);

    std::vector<DxfHeaderValue> values;
    values.reserve(variables.size());
    for (const Variable& variable : variables) {
        if (!variable.has[0]) {
            continue;
        }
        DxfHeaderValue value;
        value.name.assign(trim_blanks(variable.name.text));
        const DxfGroup& first = variable.parts[0];
        value.code = first.code;
        DxfValueType type = DxfValueType::Text;
        detail::dxf_value_type(first.code, type);
        if (first.code >= 10 && first.code < 40) {
            value.kind = DxfHeaderValue::Kind::Point;
            for (int axis = 0; axis < 3; ++axis) {
                if (variable.has[axis] &&
                    !to_double(variable.parts[axis], coordinate(value.point, axis))) {
                    return false;
                }
            }
        } else if (type == DxfValueType::Double) {
            value.kind = DxfHeaderValue::Kind::Number;
            if (!to_double(first, value.number)) {
                return false;
            }
        } else if (type == DxfValueType::Text || type == DxfValueType::Chunk) {
            value.kind = DxfHeaderValue::Kind::Text;
            text(first.text, value.text);
        } else {
            value.kind = DxfHeaderValue::Kind::Integer;
            std::string message;
            if (!detail::dxf_to_int(first, value.integer, message)) {
                return fail(first, message);
            }
        }
        values.push_back(std::move(value));
    }
    for (const DxfHeaderValue& value : values) {
        sink_.on_header_value(value);
    }
    sink_.on_header_end();
    return true;
}

// TABLES and BLOCKS hold nothing but records of one kind (`record`) up to their ENDSEC.
template <typename Read>
bool Parser::read_records_of(std::string_view section, std::string_view record, Read&& read) {
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false
                           : fail_at_end("the file ends inside the " + std::string(section) +
                                         " section");
        }
        if (group.code != 0) {
            return fail(group, "group code " + std::to_string(group.code) + " outside a " +
                                   std::string(record));
        }
        const std::string_view name = trim_blanks(group.text);
        if (name == "ENDSEC") {
            return true;
        }
        if (name != record) {
            return fail(group, "a " + std::string(record) + " was expected");
        }
        if (!read()) {
            return false;
        }
    }
}

bool Parser::read_tables() {
    return read_records_of("TABLES", "TABLE", [this] { return read_table(); });
}

bool Parser::read_table() {
    if (!skip_fields("a TABLE")) {
        return false;
    }
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside a TABLE");
        }
        const std::string_view record = trim_blanks(group.text);
        if (record == "ENDTAB") {
            return skip_fields("ENDTAB");
        }
        if (record == "ENDSEC" || record == "TABLE" || record == "SECTION" || record == "EOF") {
            return fail(group, "a TABLE without ENDTAB");
        }
        if (record == "LAYER") {
            DxfLayer layer;
            const bool ok = read_fields("a LAYER", [&](const DxfGroup& g) {
                switch (g.code) {
                    case 2:
                        text(g.text, layer.name);
                        return true;
                    case 6:
                        text(g.text, layer.linetype);
                        return true;
                    case 62:
                        return to_int(g, layer.color);
                    case 70:
                        return to_int(g, layer.flags);
                    default:
                        return true;
                }
            });
            if (!ok) {
                return false;
            }
            sink_.on_layer(layer);
        } else if (record == "DIMSTYLE") {
            DxfDimStyle style;
            const bool ok = read_fields("a DIMSTYLE", [&](const DxfGroup& g) {
                if (g.code == 2) {
                    text(g.text, style.name);
                    return true;
                }
                return g.code != 41 || to_double(g, style.arrow_size);
            });
            if (!ok) {
                return false;
            }
            sink_.on_dim_style(style);
        } else if (!skip_fields("a table entry")) {
            return false;
        }
    }
}

bool Parser::read_blocks() {
    return read_records_of("BLOCKS", "BLOCK", [this] { return read_block(); });
}

bool Parser::read_block() {
    DxfBlock block;
    const bool ok = read_fields("a BLOCK", [&](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 2:
                text(g.text, block.name);
                return true;
            case 8:
                text(g.text, block.layer);
                return true;
            case 70:
                return to_int(g, block.flags);
            default:
                return set_point(g, 10, block.base_point, used);
        }
    });
    if (!ok) {
        return false;
    }
    // Version 12 names the two layout blocks with '$' where later versions use '*'.
    if (block.name.size() > 1 && block.name[0] == L'$') {
        std::wstring rest = block.name.substr(1);
        for (wchar_t& c : rest) {
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        }
        if (rest == L"MODEL_SPACE" || rest == L"PAPER_SPACE") {
            block.name[0] = L'*';
        }
    }
    sink_.on_block(block);
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside a BLOCK");
        }
        const std::string_view record = trim_blanks(group.text);
        if (record == "ENDBLK") {
            if (!skip_fields("ENDBLK")) {
                return false;
            }
            sink_.on_end_block();
            return true;
        }
        if (record == "BLOCK" || record == "ENDSEC" || record == "SECTION" || record == "EOF") {
            return fail(group, "a BLOCK without ENDBLK");
        }
        if (!read_entity(group)) {
            return false;
        }
    }
}

bool Parser::read_entities() {
    DxfGroup group;
    for (;;) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside the ENTITIES section");
        }
        if (group.code != 0) {
            return fail(group, "group code " + std::to_string(group.code) + " outside an entity");
        }
        const std::string_view record = trim_blanks(group.text);
        if (record == "ENDSEC") {
            return true;
        }
        if (record == "SECTION" || record == "EOF") {
            return fail(group, "the ENTITIES section has no ENDSEC");
        }
        if (!read_entity(group)) {
            return false;
        }
    }
}

bool Parser::read_entity(const DxfGroup& start) {
    if (++entities_ > kDxfMaxEntities) {
        return fail(start, "more than " + std::to_string(kDxfMaxEntities) + " entities");
    }
    const std::string_view kind = trim_blanks(start.text);
    if (kind == "LINE") {
        return read_line();
    }
    if (kind == "XLINE") {
        return read_xline();
    }
    if (kind == "ARC") {
        return read_circle(true);
    }
    if (kind == "CIRCLE") {
        return read_circle(false);
    }
    if (kind == "ELLIPSE") {
        return read_ellipse();
    }
    if (kind == "LWPOLYLINE") {
        return read_lw_polyline();
    }
    if (kind == "POLYLINE") {
        return read_polyline();
    }
    if (kind == "SPLINE") {
        return read_spline();
    }
    if (kind == "INSERT") {
        return read_insert();
    }
    if (kind == "TEXT") {
        return read_text();
    }
    if (kind == "MTEXT") {
        return read_mtext();
    }
    if (kind == "LEADER") {
        return read_leader();
    }
    // Kinds the importer does not draw (and the ATTRIB and SEQEND records after an INSERT).
    return skip_fields(kind.empty() ? std::string_view("an entity") : kind);
}

bool Parser::read_line() {
    line_ = DxfLine();
    const bool ok = read_fields("LINE", [this](const DxfGroup& g) {
        bool used = false;
        return set_point(g, 10, line_.start, used) && (used || set_point(g, 11, line_.end, used)) &&
               (used || entity_field(g, line_));
    });
    if (ok) {
        sink_.on_line(line_);
    }
    return ok;
}

bool Parser::read_xline() {
    xline_ = DxfXLine();
    const bool ok = read_fields("XLINE", [this](const DxfGroup& g) {
        bool used = false;
        return set_point(g, 10, xline_.base_point, used) &&
               (used || set_point(g, 11, xline_.direction, used)) &&
               (used || entity_field(g, xline_));
    });
    if (ok) {
        sink_.on_xline(xline_);
    }
    return ok;
}

bool Parser::read_circle(bool arc) {
    arc_ = DxfArc();
    const bool ok = read_fields(arc ? "ARC" : "CIRCLE", [this, arc](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 40:
                return to_double(g, arc_.radius);
            case 50:
                return !arc || to_double(g, arc_.start_angle);
            case 51:
                return !arc || to_double(g, arc_.end_angle);
            default:
                return set_point(g, 10, arc_.center, used) && (used || entity_field(g, arc_));
        }
    });
    if (ok && arc) {
        sink_.on_arc(arc_);
    } else if (ok) {
        sink_.on_circle(arc_);
    }
    return ok;
}

bool Parser::read_ellipse() {
    ellipse_ = DxfEllipse();
    const bool ok = read_fields("ELLIPSE", [this](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 40:
                return to_double(g, ellipse_.ratio);
            case 41:
                return to_double(g, ellipse_.start_param);
            case 42:
                return to_double(g, ellipse_.end_param);
            default:
                return set_point(g, 10, ellipse_.center, used) &&
                       (used || set_point(g, 11, ellipse_.major_axis, used)) &&
                       (used || entity_field(g, ellipse_));
        }
    });
    if (ok) {
        sink_.on_ellipse(ellipse_);
    }
    return ok;
}

bool Parser::read_lw_polyline() {
    DxfLwPolyline& poly = lw_polyline_;
    poly.vertices.clear();
    static_cast<DxfEntity&>(poly) = DxfEntity();
    poly.flags = 0;
    poly.constant_width = 0;
    poly.elevation = 0;
    const bool ok = read_fields("LWPOLYLINE", [this, &poly](const DxfGroup& g) {
        auto last = [&poly]() { return poly.vertices.empty() ? nullptr : &poly.vertices.back(); };
        switch (g.code) {
            case 10:
                if (poly.vertices.size() >= kDxfMaxPolylineVertices) {
                    return fail(g, "LWPOLYLINE has more than " +
                                       std::to_string(kDxfMaxPolylineVertices) + " vertices");
                }
                poly.vertices.emplace_back();
                return to_double(g, poly.vertices.back().point.x);
            case 20:
                return !last() || to_double(g, last()->point.y);
            case 40:
                return !last() || to_double(g, last()->start_width);
            case 41:
                return !last() || to_double(g, last()->end_width);
            case 42:
                return !last() || to_double(g, last()->bulge);
            case 70:
                return to_int(g, poly.flags);
            case 43:
                return to_double(g, poly.constant_width);
            case 38:
                return to_double(g, poly.elevation);
            default:
                return entity_field(g, poly);
        }
    });
    if (ok) {
        for (DxfPolylineVertex& vertex : poly.vertices) {
            vertex.point.z = poly.elevation;
        }
        sink_.on_lw_polyline(poly);
    }
    return ok;
}

bool Parser::read_vertex(DxfPolylineVertex& vertex) {
    return read_fields("VERTEX", [this, &vertex](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 40:
                return to_double(g, vertex.start_width);
            case 41:
                return to_double(g, vertex.end_width);
            case 42:
                return to_double(g, vertex.bulge);
            case 70:
                return to_int(g, vertex.flags);
            default:
                return set_point(g, 10, vertex.point, used);
        }
    });
}

bool Parser::read_polyline() {
    DxfPolyline& poly = polyline_;
    poly.vertices.clear();
    static_cast<DxfEntity&>(poly) = DxfEntity();
    poly.flags = 0;
    poly.default_start_width = 0;
    poly.default_end_width = 0;
    poly.elevation = DxfPoint();
    bool ok = read_fields("POLYLINE", [this, &poly](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 70:
                return to_int(g, poly.flags);
            case 40:
                return to_double(g, poly.default_start_width);
            case 41:
                return to_double(g, poly.default_end_width);
            default:
                return set_point(g, 10, poly.elevation, used) && (used || entity_field(g, poly));
        }
    });
    DxfGroup group;
    while (ok) {
        if (!next(group)) {
            return failed_ ? false : fail_at_end("the file ends inside POLYLINE");
        }
        const std::string_view record = trim_blanks(group.text);
        if (record == "SEQEND") {
            if (!skip_fields("SEQEND")) {
                return false;
            }
            sink_.on_polyline(poly);
            return true;
        }
        if (record != "VERTEX") {
            return fail(group, "a POLYLINE without SEQEND");
        }
        if (poly.vertices.size() >= kDxfMaxPolylineVertices) {
            return fail(group, "POLYLINE has more than " + std::to_string(kDxfMaxPolylineVertices) +
                                   " vertices");
        }
        poly.vertices.emplace_back();
        poly.vertices.back().start_width = poly.default_start_width;
        poly.vertices.back().end_width = poly.default_end_width;
        ok = read_vertex(poly.vertices.back());
    }
    return false;
}

bool Parser::read_spline() {
    DxfSpline& spline = spline_;
    static_cast<DxfEntity&>(spline) = DxfEntity();
    spline.flags = 0;
    spline.degree = 0;
    spline.knots.clear();
    spline.weights.clear();
    spline.control_points.clear();
    spline.fit_points.clear();
    const bool ok = read_fields("SPLINE", [this, &spline](const DxfGroup& g) {
        auto add = [&](std::vector<double>& values, const char* what) {
            if (values.size() >= kDxfMaxSplinePoints) {
                return fail(
                    g, "SPLINE has more than " + std::to_string(kDxfMaxSplinePoints) + " " + what);
            }
            values.emplace_back();
            return to_double(g, values.back());
        };
        bool used = false;
        switch (g.code) {
            case 70:
                return to_int(g, spline.flags);
            case 71:
                return to_int(g, spline.degree);
            case 40:
                return add(spline.knots, "knots");
            case 41:
                return add(spline.weights, "weights");
            default:
                return list_point(g, 10, spline.control_points, kDxfMaxSplinePoints, "SPLINE",
                                  used) &&
                       (used || list_point(g, 11, spline.fit_points, kDxfMaxSplinePoints, "SPLINE",
                                           used)) &&
                       (used || entity_field(g, spline));
        }
    });
    if (ok) {
        sink_.on_spline(spline);
    }
    return ok;
}

bool Parser::read_insert() {
    insert_ = DxfInsert();
    const bool ok = read_fields("INSERT", [this](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 2:
                text(g.text, insert_.block_name);
                return true;
            case 41:
                return to_double(g, insert_.scale.x);
            case 42:
                return to_double(g, insert_.scale.y);
            case 43:
                return to_double(g, insert_.scale.z);
            case 50:
                return to_double(g, insert_.rotation);
            case 70:
                return to_int(g, insert_.column_count);
            case 71:
                return to_int(g, insert_.row_count);
            case 44:
                return to_double(g, insert_.column_spacing);
            case 45:
                return to_double(g, insert_.row_spacing);
            default:
                return set_point(g, 10, insert_.insertion_point, used) &&
                       (used || entity_field(g, insert_));
        }
    });
    if (ok) {
        sink_.on_insert(insert_);
    }
    return ok;
}

bool Parser::read_text() {
    text_ = DxfText();
    const bool ok = read_fields("TEXT", [this](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 1:
                text(g.text, text_.text);
                return true;
            case 7:
                text(g.text, text_.style);
                return true;
            case 40:
                return to_double(g, text_.height);
            case 41:
                return to_double(g, text_.width_factor);
            case 50:
                return to_double(g, text_.rotation);
            case 51:
                return to_double(g, text_.oblique);
            case 71:
                return to_int(g, text_.generation_flags);
            case 72:
                return to_int(g, text_.horizontal_alignment);
            case 73:
                return to_int(g, text_.vertical_alignment);
            default:
                return set_point(g, 10, text_.insertion_point, used) &&
                       (used || set_point(g, 11, text_.alignment_point, used)) &&
                       (used || entity_field(g, text_));
        }
    });
    if (ok) {
        sink_.on_text(text_);
    }
    return ok;
}

bool Parser::read_mtext() {
    mtext_ = DxfMText();
    text_bytes_.clear();
    const bool ok = read_fields("MTEXT", [this](const DxfGroup& g) {
        bool used = false;
        switch (g.code) {
            case 1:
            case 3:
                // Chunks are joined before decoding: a character may straddle two of them.
                if (text_bytes_.size() + g.text.size() > kDxfMaxTextBytes) {
                    return fail(g,
                                "MTEXT longer than " + std::to_string(kDxfMaxTextBytes) + " bytes");
                }
                text_bytes_.append(g.text);
                return true;
            case 7:
                text(g.text, mtext_.style);
                return true;
            case 40:
                return to_double(g, mtext_.height);
            case 41:
                return to_double(g, mtext_.reference_width);
            case 44:
                return to_double(g, mtext_.line_spacing);
            case 50:
                return to_double(g, mtext_.rotation);
            case 71:
                return to_int(g, mtext_.attachment);
            case 72:
                return to_int(g, mtext_.drawing_direction);
            default:
                return set_point(g, 10, mtext_.insertion_point, used) &&
                       (used || set_point(g, 11, mtext_.direction, used)) &&
                       (used || entity_field(g, mtext_));
        }
    });
    if (ok) {
        text(text_bytes_, mtext_.text);
        sink_.on_mtext(mtext_);
    }
    return ok;
}

bool Parser::read_leader() {
    static_cast<DxfEntity&>(leader_) = DxfEntity();
    leader_.dim_style.clear();
    leader_.has_arrowhead = true;
    leader_.path_type = 0;
    leader_.creation_flag = 3;
    leader_.vertices.clear();
    const bool ok = read_fields("LEADER", [this](const DxfGroup& g) {
        bool used = false;
        int flag = 0;
        switch (g.code) {
            case 3:
                text(g.text, leader_.dim_style);
                return true;
            case 71:
                if (!to_int(g, flag)) {
                    return false;
                }
                leader_.has_arrowhead = flag != 0;
                return true;
            case 72:
                return to_int(g, leader_.path_type);
            case 73:
                return to_int(g, leader_.creation_flag);
            default:
                return list_point(g, 10, leader_.vertices, kDxfMaxPolylineVertices, "LEADER",
                                  used) &&
                       (used || entity_field(g, leader_));
        }
    });
    if (ok) {
        sink_.on_leader(leader_);
    }
    return ok;
}

}  // namespace

bool read_dxf(std::string_view bytes, DxfInterface& sink, DxfReadError& error) {
    error = DxfReadError();
    if (bytes.size() > kDxfMaxFileBytes) {
        error.message =
            "byte 0: the file is larger than " + std::to_string(kDxfMaxFileBytes >> 20) + " MiB";
        return false;
    }
    Parser parser(bytes, sink, error);
    return parser.run();
}

bool read_dxf_file(const std::string& path, DxfInterface& sink, DxfReadError& error) {
    error = DxfReadError();
    std::vector<std::uint8_t> bytes;
    if (!platform::read_file(path, bytes, kDxfMaxFileBytes)) {
        error.message = "the file cannot be read or is larger than " +
                        std::to_string(kDxfMaxFileBytes >> 20) + " MiB";
        return false;
    }
    return read_dxf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    sink, error);
}

}  // namespace tarnix::formats
