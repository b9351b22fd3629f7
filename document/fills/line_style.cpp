// Dash patterns: normalising, previews, the built-in styles and the custom-strokes file.
#include "document/fills/line_style.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/text/c_format.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "document/fills/store_files.h"
#include "platform/gdi/gdi.h"

std::vector<std::unique_ptr<CQB_VemoLineStyleSet>> g_line_style_sets;

namespace {

// A length the dash builder can step by: anything else would never finish a line.
bool is_usable_length(double length) {
    return std::isfinite(length) && length >= CQB_VemoLineStyle::kMinLength;
}

std::unique_ptr<CQB_VemoLineStyle> make_style(std::initializer_list<double> lengths) {
    auto style = std::make_unique<CQB_VemoLineStyle>();
    int i = 0;
    for (const double length : lengths) {
        style->lengths[i++] = length;
    }
    NormalizeDashPattern(*style);
    return style;
}

CQB_FilePath custom_strokes_path(const CQB_VemoLineStyleSet& set) {
    CQB_FilePath path;
    path.SetInFolder(set.folder, tarnix::document::kCustomStrokesFileName);
    return path;
}

// "p0" .. "p9" as doubles; a missing attribute or an empty value reads 0. False when a length
// is negative, not a finite number, or above 0 but shorter than the shortest dash.
bool read_stroke_lengths(xmlNodePtr element, CQB_VemoLineStyle& style) {
    for (int i = 0; i < CQB_VemoLineStyle::kMaxCount; ++i) {
        const std::string name = "p" + std::to_string(i);
        xmlNodePtr attr = tarnix::core::xml_attribute_node(element, name.c_str());
        const double length = attr != nullptr ? CQB_XmlNode(attr).GetDouble(0) : 0;
        if (!std::isfinite(length) || length < 0 ||
            (length > 0 && length < CQB_VemoLineStyle::kMinLength)) {
            return false;
        }
        style.lengths[i] = length;
    }
    return true;
}

}  // namespace

bool CQB_VemoLineStyle::IsSameStyle(const CQB_VemoLineStyle& other) const {
    if (custom != other.custom || count != other.count) {
        return false;
    }
    const int used = count < 0 ? 0 : (count > kMaxLengths ? kMaxLengths : count);
    for (int i = 0; i < used; ++i) {
        if (lengths[i] != other.lengths[i]) {
            return false;
        }
    }
    return true;
}

void NormalizeDashPattern(CQB_VemoLineStyle& style) {
    int count = 0;
    while (count < CQB_VemoLineStyle::kMaxCount && is_usable_length(style.lengths[count])) {
        ++count;
    }
    if (count % 2 != 0) {
        style.lengths[count] = style.lengths[count - 1];
        ++count;
    }
    style.count = count;
}

bool DashStyleFromLengths(const double* lengths, std::size_t count, double min_length,
                          CQB_VemoLineStyle& out) {
    if (lengths == nullptr || count == 0) {
        return false;
    }
    const std::size_t full = count % 2 != 0 ? 2 * count : count;
    const std::size_t kept = std::min<std::size_t>(full, CQB_VemoLineStyle::kMaxCount);
    out = CQB_VemoLineStyle{};
    for (std::size_t i = 0; i < kept; ++i) {
        const double v = lengths[i % count];
        out.lengths[i] = std::isfinite(v) && v >= min_length ? v : min_length;
    }
    out.count = static_cast<std::int32_t>(kept);
    return true;
}

namespace tarnix::document {

std::vector<std::pair<int, int>> line_style_preview_dashes(const CQB_VemoLineStyle& style,
                                                           const win::RECT& rect) {
    std::vector<std::pair<int, int>> dashes;
    const long long start = static_cast<long long>(rect.left) + 4;
    const long long end = static_cast<long long>(rect.right) - 4;
    const int count = style.count < 0 ? 0
                      : style.count > CQB_VemoLineStyle::kMaxLengths
                          ? CQB_VemoLineStyle::kMaxLengths
                          : style.count;
    // Steps are whole pixels; a pattern whose steps all round to nothing would never advance,
    // so it is shown solid.
    auto step_of = [](double length) -> long long {
        if (!(length >= 1)) {
            return 0;
        }
        return length > 1e6 ? 1000000 : static_cast<long long>(length);
    };
    long long cycle = 0;
    for (int i = 0; i < count; ++i) {
        cycle += step_of(style.lengths[i]);
    }
    if (count == 0 || cycle == 0) {
        dashes.emplace_back(static_cast<int>(start), static_cast<int>(end));
        return dashes;
    }
    long long x = start;
    bool dash = true;
    int i = 0;
    while (x < end) {
        const long long next = x + step_of(style.lengths[i]);
        if (dash && next > x) {
            dashes.emplace_back(static_cast<int>(x), static_cast<int>(next));
        }
        dash = !dash;
        i = (i + 1) % count;
        x = next;
    }
    return dashes;
}

bool read_custom_strokes(const void* bytes, std::size_t size,
                         std::vector<std::unique_ptr<CQB_VemoLineStyle>>& styles) {
    CQB_XmlReader reader;
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    for (xmlNodePtr child = xmlFirstElementChild(root); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (!tarnix::core::xml_is_element(child, "custom_stroke")) {
            continue;
        }
        auto style = std::make_unique<CQB_VemoLineStyle>();
        // A damaged length would hang the dash builder: the whole stroke is left out.
        if (!read_stroke_lengths(child, *style)) {
            continue;
        }
        style->custom = 0;
        style->count = 0;
        NormalizeDashPattern(*style);
        style->custom = 1;
        styles.push_back(std::move(style));
    }
    return true;
}

}  // namespace tarnix::document

void DrawPreview(const CQB_VemoLineStyle& style, win::HDC dc, const win::RECT& rect) {
    const int y = rect.top + (rect.bottom - rect.top) / 2;
    for (const auto& [from, to] : tarnix::document::line_style_preview_dashes(style, rect)) {
        win::MoveToEx(dc, from, y, nullptr);
        win::LineTo(dc, to, y);
    }
}

CQB_VemoLineStyleSet* AddLineStyleSet() {
    if (!g_line_style_sets.empty()) {
        return nullptr;
    }
    g_line_style_sets.push_back(std::make_unique<CQB_VemoLineStyleSet>());
    return g_line_style_sets.back().get();
}

CQB_VemoLineStyleSet* GetFreeLineStyleSet() {
    return g_line_style_sets.empty() ? nullptr : g_line_style_sets.front().get();
}

void ClearLineStyleSets() {
    g_line_style_sets.clear();
}

bool LoadBuiltIns(CQB_VemoLineStyleSet& set) {
    set.styles.clear();
    set.styles.push_back(make_style({}));
    set.styles.push_back(make_style({6, 6}));
    set.styles.push_back(make_style({6, 3}));
    set.styles.push_back(make_style({5, 2}));
    set.styles.push_back(make_style({4, 4}));
    set.styles.push_back(make_style({2, 2}));
    return true;
}

const CQB_VemoLineStyle* FindEqual(const CQB_VemoLineStyleSet& set,
                                   const CQB_VemoLineStyle& style) {
    for (const auto& candidate : set.styles) {
        if (candidate->IsSameStyle(style)) {
            return candidate.get();
        }
    }
    return nullptr;
}

bool SaveCustomStrokes(const CQB_VemoLineStyleSet& set) {
    CQB_XmlWriterMemory writer;
    tarnix::document::begin_store_file(writer);
    for (const auto& style : set.styles) {
        if (style->custom == 0) {
            continue;
        }
        const int count = style->count < 0 ? 0
                          : style->count > CQB_VemoLineStyle::kMaxCount
                              ? CQB_VemoLineStyle::kMaxCount
                              : style->count;
        std::string line =
            tarnix::core::format_c("<custom_stroke sz=\"%u\"", static_cast<unsigned>(count));
        for (int i = 0; i < CQB_VemoLineStyle::kMaxCount; ++i) {
            // Lengths past the count are written as 0, so the pattern reads back unchanged.
            const double length = i < count ? style->lengths[i] : 0.0;
            line += tarnix::core::format_c(" p%d=\"%g\"", i, length);
        }
        line += " />\n";
        writer.WriteRaw(line.c_str());
    }
    return tarnix::document::end_store_file(writer, custom_strokes_path(set));
}

bool LoadCustomStrokes(CQB_VemoLineStyleSet& set) {
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = custom_strokes_path(set).ReadFile(size);
    if (!bytes) {
        return false;
    }
    std::vector<std::unique_ptr<CQB_VemoLineStyle>> styles;
    if (!tarnix::document::read_custom_strokes(bytes.get(), size, styles)) {
        return false;
    }
    for (auto& style : styles) {
        set.styles.push_back(std::move(style));
    }
    return true;
}
