// Gradient stops, placement, transforms, previews and the ".grad" preset files.
#include "document/fills/gradient.h"

#include <cairo.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "core/draw/draw_context.h"
#include "core/text/c_format.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "document/fills/store_files.h"
#include "document/objects/length_units.h"
#include "platform/sys/text_case.h"

std::uint32_t g_next_gradient_id = 0;
std::vector<std::unique_ptr<CQB_VemoGradientPresetSet>> g_gradient_preset_sets;

namespace {

using Point = CQB_VemoGradient::Point;

// trunc(value) as a 32-bit integer; values beyond the range (or not numbers) saturate.
std::int32_t trunc_to_int32(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

Point map_point(const CQB_Matrix3x3& m, const Point& p) {
    return Point{p.x * m.m[0] + p.y * m.m[3] + m.m[6], p.x * m.m[1] + p.y * m.m[4] + m.m[7]};
}

// The twelve points in their fixed order.
std::array<Point*, 12> points_of(CQB_VemoGradient& g) {
    return {&g.start,        &g.end,        &g.start_drawn,        &g.end_drawn,
            &g.start_radius, &g.end_radius, &g.start_radius_drawn, &g.end_radius_drawn,
            &g.base_start,   &g.base_end,   &g.base_start_radius,  &g.base_end_radius};
}

// An opaque RGB colour from a packed 0x00BBGGRR value, CMYK left at 0; interpolated stops
// divide in single precision, file colours in double.
CQB_Color rgb_from_packed(std::uint32_t packed, bool single_precision) {
    CQB_Color color;
    double* channels[3] = {&color.red, &color.green, &color.blue};
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t value = (packed >> (8 * c)) & 0xFF;
        *channels[c] = single_precision ? static_cast<double>(static_cast<float>(value) / 255.0f)
                                        : value / 255.0;
    }
    return color;
}

bool is_float_value(double value) {
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

struct FileStop {
    double offset;
    std::uint32_t color;
    double opacity;
};

// Stops stay sorted by offset; one of equal offset goes after those already there.
CQB_VemoGradientStop* add_in_order(std::vector<std::unique_ptr<CQB_VemoGradientStop>>& stops,
                                   std::unique_ptr<CQB_VemoGradientStop> stop) {
    CQB_VemoGradientStop* added = stop.get();
    stops.push_back(std::move(stop));
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a->offset < b->offset; });
    return added;
}

// The current and drawn points from the base ones, untransformed.
void place_at_base(CQB_VemoGradient& g) {
    g.start = g.start_drawn = g.base_start;
    g.end = g.end_drawn = g.base_end;
    g.end_radius = g.end_radius_drawn = g.base_end_radius;
    g.start_radius = g.start_radius_drawn = g.base_start_radius;
    g.matrix = CQB_Matrix3x3{};
}

}  // namespace

CQB_VemoGradient::CQB_VemoGradient(bool built_in_flag)
    : id(++g_next_gradient_id), built_in(built_in_flag ? 1 : 0) {
    SetStop(0, CQB_Color(), 1);
    SetStop(1, CQB_Color::White(), 1);
}

CQB_VemoGradient::~CQB_VemoGradient() = default;

void CQB_VemoGradient::ClearStops() {
    stops.clear();
}

void CQB_VemoGradient::Assign(const CQB_VemoGradient& other) {
    if (&other == this) {
        return;
    }
    ClearStops();
    type = other.type;
    start = other.start;
    end = other.end;
    start_drawn = other.start_drawn;
    end_drawn = other.end_drawn;
    start_radius = other.start_radius;
    end_radius = other.end_radius;
    start_radius_drawn = other.start_radius_drawn;
    end_radius_drawn = other.end_radius_drawn;
    base_start = other.base_start;
    base_end = other.base_end;
    base_start_radius = other.base_start_radius;
    base_end_radius = other.base_end_radius;
    id = other.id;
    name.Assign(other.name);
    file_path.Assign(other.file_path);
    built_in = other.built_in;
    matrix = other.matrix;
    matrix2 = other.matrix2;
    for (const auto& stop : other.stops) {
        SetStop(stop->offset, stop->color, stop->opacity);
    }
}

bool CQB_VemoGradient::Equals(const CQB_VemoGradient& other) const {
    if (stops.size() != other.stops.size() || type != other.type ||
        PointsDiffer(base_start, other.base_start) || PointsDiffer(base_end, other.base_end)) {
        return false;
    }
    if (type == kRadial && (PointsDiffer(base_start_radius, other.base_start_radius) ||
                            PointsDiffer(base_end_radius, other.base_end_radius))) {
        return false;
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const CQB_VemoGradientStop& a = *stops[i];
        const CQB_VemoGradientStop& b = *other.stops[i];
        if (a.offset != b.offset || a.color.model != b.color.model ||
            a.color.IsDifferent(b.color) || a.opacity != b.opacity) {
            return false;
        }
    }
    return true;
}

CQB_VemoGradientStop* CQB_VemoGradient::SetStop(float offset, const CQB_Color& color,
                                                float opacity) {
    // A stop that is not a number would break the ordering of the list.
    if (!std::isfinite(offset) || !std::isfinite(opacity)) {
        return nullptr;
    }
    for (const auto& stop : stops) {
        if (stop->offset == offset) {
            stop->color = color;
            stop->opacity = opacity;
            return stop.get();
        }
    }
    auto stop = std::make_unique<CQB_VemoGradientStop>();
    stop->offset = offset;
    stop->color = color;
    stop->opacity = opacity;
    return add_in_order(stops, std::move(stop));
}

CQB_VemoGradientStop* CQB_VemoGradient::InsertStopAt(float position) {
    if (!std::isfinite(position)) {
        return nullptr;
    }
    auto stop = std::make_unique<CQB_VemoGradientStop>();
    stop->offset = position;
    stop->opacity = 1.0f;
    if (!stops.empty()) {
        const CQB_VemoGradientStop& first = *stops.front();
        const CQB_VemoGradientStop& last = *stops.back();
        if (position <= first.offset) {
            stop->color = first.color;
        } else if (position >= last.offset) {
            stop->color = last.color;
        } else {
            std::size_t n = 0;
            while (stops[n]->offset < position) {
                ++n;
            }
            const CQB_VemoGradientStop& prev = *stops[n - 1];
            const CQB_VemoGradientStop& next = *stops[n];
            CQB_Color prev_color = prev.color;
            CQB_Color next_color = next.color;
            const std::uint32_t p = prev_color.ToColorRef();
            const std::uint32_t q = next_color.ToColorRef();
            int pc[3];
            int d[3];
            int s = 0;
            for (int c = 0; c < 3; ++c) {
                pc[c] = static_cast<int>((p >> (8 * c)) & 0xFF);
                d[c] = static_cast<int>((q >> (8 * c)) & 0xFF) - pc[c];
                s = std::max(s, std::abs(d[c]));
            }
            if (s == 0) {
                stop->color = rgb_from_packed(p, true);
            } else {
                const float t =
                    (position - prev.offset) / (next.offset - prev.offset) * static_cast<float>(s);
                std::uint32_t packed = 0;
                for (int c = 0; c < 3; ++c) {
                    const float step = static_cast<float>(d[c]) / static_cast<float>(s) * t;
                    const int channel = (pc[c] + static_cast<int>(std::trunc(step))) & 0xFF;
                    packed |= static_cast<std::uint32_t>(channel) << (8 * c);
                }
                stop->color = rgb_from_packed(packed, true);
            }
        }
    }
    return add_in_order(stops, std::move(stop));
}

CQB_VemoGradientStop* CQB_VemoGradient::RemoveStop(const CQB_VemoGradientStop* stop) {
    if (stops.empty()) {
        return nullptr;
    }
    if (stops.size() <= 2) {
        return stops.front().get();
    }
    const auto it =
        std::find_if(stops.begin(), stops.end(), [stop](const auto& s) { return s.get() == stop; });
    if (it == stops.end()) {
        return stops.front().get();
    }
    const auto index = static_cast<std::size_t>(it - stops.begin());
    stops.erase(it);
    return stops[index > 0 ? index - 1 : 0].get();
}

void CQB_VemoGradient::Reverse() {
    std::reverse(stops.begin(), stops.end());
    for (const auto& stop : stops) {
        stop->offset = 1.0f - stop->offset;
    }
}

void CQB_VemoGradient::SetEndpointsAndRadii(double x1, double y1, double r1, double x2, double y2,
                                            double r2) {
    start = start_drawn = base_start = Point{x1, y1};
    base_start_radius = start_radius = start_radius_drawn = Point{x1 + r1, y1};
    end = end_drawn = base_end = Point{x2, y2};
    base_end_radius = end_radius = end_radius_drawn = Point{x2 + r2, y2};
}

void CQB_VemoGradient::FitToBounds(double x1, double y1, double x2, double y2) {
    const std::int32_t hh = trunc_to_int32(y2 - y1) >> 1;
    const std::int32_t hw = trunc_to_int32(x2 - x1) >> 1;
    if (type == kRadial) {
        base_start = base_end = Point{x1 + hw, y1 + hh};
        base_end_radius = Point{x2, y1 + hh};
        base_start_radius = base_start;
    } else {
        base_start = Point{x1, y1 + hh};
        base_end = Point{x2, y1 + hh};
    }
    place_at_base(*this);
}

void CQB_VemoGradient::FitToIntRect(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2) {
    // Differences in 64 bits: a rectangle spanning the whole range must not overflow.
    const auto hh = static_cast<std::int32_t>((static_cast<std::int64_t>(y2) - y1) >> 1);
    const auto hw = static_cast<std::int32_t>((static_cast<std::int64_t>(x2) - x1) >> 1);
    const double cy = static_cast<double>(static_cast<std::int64_t>(y1) + hh);
    if (type == kRadial) {
        const double cx = static_cast<double>(static_cast<std::int64_t>(x1) + hw);
        base_start = base_end = Point{cx, cy};
        base_end_radius = Point{static_cast<double>(x2), cy};
        base_start_radius = base_start;
    } else {
        base_start = Point{static_cast<double>(x1), cy};
        base_end = Point{static_cast<double>(x2), cy};
    }
    place_at_base(*this);
}

void CQB_VemoGradient::SetAxis(double x1, double y1, double x2, double y2) {
    const Point a{x1 * kInternalUnitsPerInch, y1 * kInternalUnitsPerInch};
    const Point b{x2 * kInternalUnitsPerInch, y2 * kInternalUnitsPerInch};
    if (type == kRadial) {
        start_radius_drawn = a;
        end_radius_drawn = b;
        start_drawn = start = base_start = a;
        end_drawn = end = base_end = a;
        start_radius = base_start_radius = a;
        end_radius = base_end_radius = b;
    } else {
        start_drawn = start = base_start = a;
        end_drawn = end = base_end = b;
    }
    matrix = CQB_Matrix3x3{};
}

void CQB_VemoGradient::Transform(const CQB_Matrix3x3& m, std::uint32_t flags) {
    CQB_Matrix3x3 n = matrix;
    n.Multiply(m);
    start_drawn = map_point(m, start);
    end_drawn = map_point(m, end);
    start_radius_drawn = map_point(m, start_radius);
    end_radius_drawn = map_point(m, end_radius);
    if (flags & kTransformCommit) {
        matrix = n;
        start = start_drawn;
        end = end_drawn;
        start_radius = start_radius_drawn;
        end_radius = end_radius_drawn;
    }
}

void CQB_VemoGradient::SyncControlPoints() {
    start = start_drawn;
    base_start = start;
    end = end_drawn;
    base_end = end;
    start_radius = start_radius_drawn;
    base_start_radius = start_radius;
    end_radius = end_radius_drawn;
    base_end_radius = end_radius;
    matrix = CQB_Matrix3x3{};
}

void CQB_VemoGradient::SavePlacement() {
    saved_matrix = matrix;
    const auto points = points_of(*this);
    for (std::size_t i = 0; i < points.size(); ++i) {
        saved_points[i] = *points[i];
    }
}

void CQB_VemoGradient::RestoreSavedPlacement() {
    matrix = saved_matrix;
    base_start = saved_points[8];
    base_end = saved_points[9];
    base_start_radius = saved_points[10];
    base_end_radius = saved_points[11];
    start = start_drawn = map_point(matrix, base_start);
    end = end_drawn = map_point(matrix, base_end);
    start_radius = start_radius_drawn = map_point(matrix, base_start_radius);
    end_radius = end_radius_drawn = map_point(matrix, base_end_radius);
}

void CQB_VemoGradient::to_draw_gradient(tarnix::core::DrawGradient& out) const {
    out.type = type;
    out.start_x = start_drawn.x;
    out.start_y = start_drawn.y;
    out.end_x = end_drawn.x;
    out.end_y = end_drawn.y;
    out.start_handle_x = start_radius_drawn.x;
    out.start_handle_y = start_radius_drawn.y;
    out.end_handle_x = end_radius_drawn.x;
    out.end_handle_y = end_radius_drawn.y;
    out.stops.clear();
    out.stops.reserve(stops.size());
    for (const auto& stop : stops) {
        out.stops.push_back({stop->offset, stop->color, stop->opacity});
    }
}

void CQB_VemoGradient::Draw(CQB_DrawContext& context, const win::RECT& rect) {
    if (context.cr == nullptr) {
        return;
    }
    const auto points = points_of(*this);
    Point kept[12];
    for (std::size_t i = 0; i < points.size(); ++i) {
        kept[i] = *points[i];
    }
    const CQB_Matrix3x3 kept_matrix = matrix;
    const CQB_Matrix3x3 kept_matrix2 = matrix2;

    FitToIntRect(rect.left, rect.top, rect.right, rect.bottom);
    cairo_rectangle(context.cr, rect.left, rect.top, static_cast<double>(rect.right) - rect.left,
                    static_cast<double>(rect.bottom) - rect.top);
    tarnix::core::DrawGradient fill;
    to_draw_gradient(fill);
    context.FillGradient(fill, 1.0, 0);

    for (std::size_t i = 0; i < points.size(); ++i) {
        *points[i] = kept[i];
    }
    matrix = kept_matrix;
    matrix2 = kept_matrix2;
}

bool CQB_VemoGradient::LoadFromFile(const CQB_FilePath& path) {
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = path.ReadFile(size);
    if (!bytes || !tarnix::document::read_gradient_preset(bytes.get(), size, *this)) {
        return false;
    }
    file_path.Assign(path);
    return true;
}

bool CQB_VemoGradient::SaveToFile(const CQB_FilePath* path) {
    return tarnix::document::write_store_file(path, file_path, [this](CQB_XmlWriterMemory& writer) {
        writer.WriteRaw("<gradient name=\"");
        writer.WriteEscapedUtf8(name.ToUtf8StdString().c_str(), true);
        writer.WriteRaw("\" type=\"");
        writer.WriteRaw(type == kLinear ? "linear" : type == kRadial ? "radial" : "");
        writer.WriteRaw("\" >\n");
        for (const auto& stop : stops) {
            CQB_Color color = stop->color;
            const std::string line = tarnix::core::format_c(
                "<stop offset=\"%g\" color=\"%u\" opacity=\"%g\" />\n",
                static_cast<double>(stop->offset), static_cast<unsigned>(color.ToColorRef()),
                static_cast<double>(stop->opacity));
            writer.WriteRaw(line.c_str());
        }
        writer.WriteRaw("</gradient>\n");
    });
}

CQB_VemoGradientPresetSet* CQB_VemoGradientPresetSet::CreateDefault() {
    if (GetDefault() != nullptr) {
        return nullptr;
    }
    g_gradient_preset_sets.push_back(std::make_unique<CQB_VemoGradientPresetSet>());
    return g_gradient_preset_sets.back().get();
}

CQB_VemoGradientPresetSet* CQB_VemoGradientPresetSet::GetDefault() {
    for (const auto& set : g_gradient_preset_sets) {
        if (set->flag == 0) {
            return set.get();
        }
    }
    return nullptr;
}

void CQB_VemoGradientPresetSet::AddBuiltIns() {
    auto linear = std::make_unique<CQB_VemoGradient>(true);
    linear->name.Set(L"BW Linear");
    current = linear.get();
    gradients.push_back(std::move(linear));
    auto radial = std::make_unique<CQB_VemoGradient>(true);
    radial->name.Set(L"BW Radial");
    radial->type = CQB_VemoGradient::kRadial;
    gradients.push_back(std::move(radial));
}

bool CQB_VemoGradientPresetSet::LoadFromFolder(const CQB_FilePath& folder) {
    tarnix::document::for_each_store_file(
        folder, tarnix::document::kGradientFileExtension, [&](const CQB_FilePath& entry) {
            auto gradient = std::make_unique<CQB_VemoGradient>(false);
            if (gradient->LoadFromFile(entry)) {
                gradients.push_back(std::move(gradient));
            }
        });
    return true;
}

namespace {

// Files that another preset (or anything else) holds already are never overwritten: the name
// takes "-2", "-3", ... before its extension until a file name is free.
constexpr int kMaxPresetFileTries = 1000;

bool free_preset_path(const CQB_FilePath& folder, const std::wstring& name, CQB_FilePath& path) {
    for (int n = 1; n <= kMaxPresetFileTries; ++n) {
        const std::wstring tried = n == 1 ? name : name + L'-' + std::to_wstring(n);
        CQB_FilePath candidate;
        if (!tarnix::document::store_file_path(folder, tried,
                                               tarnix::document::kGradientFileExtension,
                                               candidate)) {
            return false;
        }
        if (!candidate.Exists()) {
            path = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace tarnix::document {

bool read_gradient_preset(const void* bytes, std::size_t size, CQB_VemoGradient& gradient) {
    CQB_XmlReader reader;
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    // Everything is read first, so that a refused file leaves the gradient as it was.
    bool has_name = false;
    CQB_WString read_name;
    std::int32_t read_type = gradient.type;
    std::vector<FileStop> file_stops;
    for (xmlNodePtr element = xmlFirstElementChild(root); element != nullptr;
         element = xmlNextElementSibling(element)) {
        if (!tarnix::core::xml_is_element(element, "gradient")) {
            continue;
        }
        if (tarnix::core::xml_attribute(element, "name", read_name)) {
            has_name = true;
        }
        if (xmlNodePtr attr = tarnix::core::xml_attribute_node(element, "type")) {
            CQB_WString type_text;
            CQB_XmlNode(attr).GetText(type_text);
            const std::string text = type_text.ToUtf8StdString();
            if (tarnix::platform::equal_ignoring_ascii_case(text, "linear")) {
                read_type = CQB_VemoGradient::kLinear;
            } else if (tarnix::platform::equal_ignoring_ascii_case(text, "radial")) {
                read_type = CQB_VemoGradient::kRadial;
            }
        }
        for (xmlNodePtr child = xmlFirstElementChild(element); child != nullptr;
             child = xmlNextElementSibling(child)) {
            if (!tarnix::core::xml_is_element(child, "stop")) {
                continue;
            }
            if (file_stops.size() >= CQB_VemoGradient::kMaxFileStops) {
                return false;
            }
            FileStop stop{};
            xmlNodePtr offset = tarnix::core::xml_attribute_node(child, "offset");
            stop.offset = offset != nullptr ? CQB_XmlNode(offset).GetDouble(0) : 0.0;
            xmlNodePtr color = tarnix::core::xml_attribute_node(child, "color");
            stop.color = color != nullptr ? CQB_XmlNode(color).GetUInt() : 0;
            xmlNodePtr opacity = tarnix::core::xml_attribute_node(child, "opacity");
            stop.opacity = opacity != nullptr ? CQB_XmlNode(opacity).GetDouble(0) : 1.0;
            // A stop that is not a number cannot be placed on the gradient: it is left out.
            if (is_float_value(stop.offset) && is_float_value(stop.opacity)) {
                file_stops.push_back(stop);
            }
        }
    }
    gradient.ClearStops();
    if (has_name) {
        gradient.name.Assign(read_name);
    }
    gradient.type = read_type;
    for (const FileStop& stop : file_stops) {
        gradient.SetStop(static_cast<float>(stop.offset), rgb_from_packed(stop.color, false),
                         static_cast<float>(stop.opacity));
    }
    return true;
}

UserPresetResult add_user_gradient_preset(CQB_VemoGradientPresetSet& set,
                                          const CQB_VemoGradient& edited, const CQB_WString& name,
                                          const CQB_FilePath& folder) {
    if (name.IsEmpty()) {
        return UserPresetResult::kEmptyName;
    }
    for (const auto& preset : set.gradients) {
        if (preset->built_in == 0 && preset->name.Equals(name.c_str(), false)) {
            return UserPresetResult::kNameTaken;
        }
    }
    CQB_FilePath path;
    if (!free_preset_path(folder, name.ToStdWString(), path)) {
        return UserPresetResult::kNotSaved;
    }
    auto preset = std::make_unique<CQB_VemoGradient>(false);
    preset->Assign(edited);
    preset->built_in = 0;
    preset->name.Assign(name);
    if (!preset->SaveToFile(&path)) {
        return UserPresetResult::kNotSaved;
    }
    set.gradients.push_back(std::move(preset));
    return UserPresetResult::kAdded;
}

}  // namespace tarnix::document
