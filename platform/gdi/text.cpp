// Fonts and text through Pango: LOGFONT to font descriptions, text output, DrawText layout,
// extents and metrics. Text is laid out in device pixels so measuring and drawing agree.
#include "platform/gdi/detail/gdi_state.h"
#include "platform/gdi/font_resources.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace tarnix::platform::gdi_detail {

namespace {

// One Pango context per thread for measuring and laying out, with fixed font options so that
// extents do not depend on the surface drawn on.
class TextContext {
public:
    TextContext() {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context_, 96);
        pango_context_set_language(context_, pango_language_from_string("en"));
    }
    ~TextContext() { g_object_unref(context_); }
    PangoContext* get() const { return context_; }

private:
    PangoContext* context_;
};

PangoContext* text_context() {
    thread_local TextContext context;
    return context.get();
}

bool is_generic(const char* family) {
    return !strcasecmp(family, "sans-serif") || !strcasecmp(family, "serif") ||
           !strcasecmp(family, "monospace") || !strcasecmp(family, "sans") ||
           !strcasecmp(family, "mono");
}

// The installed family a face name stands for: itself, or what fontconfig's aliases name for it
// ("Arial" to an Arial-metric font); any other face becomes DejaVu Sans.
struct ResolvedFaces {
    std::mutex mutex;
    std::map<std::string, std::string> cache;
};

// Forgotten whenever the set of fonts changes. Never destroyed: font lists that are themselves
// static change the font set while the program exits.
ResolvedFaces& resolved_faces() {
    static ResolvedFaces& faces = *new ResolvedFaces;
    return faces;
}

std::string resolve_face(const std::string& face) {
    std::lock_guard lock(resolved_faces().mutex);
    std::map<std::string, std::string>& cache = resolved_faces().cache;
    if (auto it = cache.find(face); it != cache.end()) {
        return it->second;
    }
    std::string resolved = "DejaVu Sans";
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* matched = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            const char* f = reinterpret_cast<const char*>(family);
            if (is_generic(f)) {
                break;
            }
            if (!strcasecmp(f, reinterpret_cast<const char*>(matched))) {
                resolved = f;
                break;
            }
        }
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    cache.emplace(face, resolved);
    return resolved;
}

struct FontDesc {
    PangoFontDescription* desc;
    explicit FontDesc(PangoFontDescription* d) : desc(d) {}
    ~FontDesc() { pango_font_description_free(desc); }
    FontDesc(const FontDesc&) = delete;
    FontDesc& operator=(const FontDesc&) = delete;
};

// The em size in device pixels: a negative height is the character height, a positive one the
// cell height (ascent plus descent), zero a default.
FontDesc font_description(const win::LOGFONTW& lf, double sy) {
    PangoFontDescription* d = pango_font_description_new();
    std::string face = to_utf8(lf.lfFaceName, int(wcsnlen(lf.lfFaceName, win::LF_FACESIZE)));
    face = resolve_face(face);
    pango_font_description_set_family(d, face.c_str());
    int weight = lf.lfWeight <= 0 ? 400 : std::clamp(int(lf.lfWeight), 100, 1000);
    pango_font_description_set_weight(d, PangoWeight(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    double scale = std::fabs(sy);
    double em = 12 * scale;
    if (lf.lfHeight < 0) {
        em = -double(lf.lfHeight) * scale;
    } else if (lf.lfHeight > 0) {
        pango_font_description_set_absolute_size(d, 1000.0 * PANGO_SCALE);
        PangoFontMetrics* m = pango_context_get_metrics(text_context(), d, nullptr);
        double cell = double(pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) /
                      PANGO_SCALE;
        pango_font_metrics_unref(m);
        em = cell > 0 ? lf.lfHeight * scale * 1000.0 / cell : lf.lfHeight * scale;
    }
    pango_font_description_set_absolute_size(d, std::max(em, 1.0) * PANGO_SCALE);
    return FontDesc(d);
}

class Layout {
public:
    Layout(const win::LOGFONTW& lf, double sy, const std::string& utf8) {
        layout_ = pango_layout_new(text_context());
        FontDesc desc = font_description(lf, sy);
        pango_layout_set_font_description(layout_, desc.desc);
        pango_layout_set_text(layout_, utf8.data(), int(utf8.size()));
        if (lf.lfUnderline || lf.lfStrikeOut) {
            PangoAttrList* attrs = pango_attr_list_new();
            if (lf.lfUnderline) {
                pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            }
            if (lf.lfStrikeOut) {
                pango_attr_list_insert(attrs, pango_attr_strikethrough_new(1));
            }
            pango_layout_set_attributes(layout_, attrs);
            pango_attr_list_unref(attrs);
        }
    }
    ~Layout() { g_object_unref(layout_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    PangoLayout* get() const { return layout_; }
    PangoRectangle logical() const {
        PangoRectangle r;
        pango_layout_get_pixel_extents(layout_, nullptr, &r);
        return r;
    }
    double baseline() const { return double(pango_layout_get_baseline(layout_)) / PANGO_SCALE; }

private:
    PangoLayout* layout_;
};

void set_color(cairo_t* cr, win::COLORREF c) {
    cairo_set_source_rgb(cr, win::GetRValue(c) / 255.0, win::GetGValue(c) / 255.0,
                         win::GetBValue(c) / 255.0);
}

void show(cairo_t* cr, PangoLayout* layout, double x, double y, win::COLORREF color) {
    set_color(cr, color);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

std::wstring wide(const wchar_t* text, int length) {
    if (!text) {
        return {};
    }
    return length < 0 ? std::wstring(text) : std::wstring(text, std::size_t(length));
}

// Draws a text at a logical point under the DC's text alignment; answers its device width.
bool text_out(Dc& d, int x, int y, win::UINT options, const win::RECT* rect,
              const std::wstring& text, const win::INT* dx) {
    DcState& s = d.state;
    const win::LOGFONTW& lf = current_font(d);
    double sy = scale_y(s);
    Layout layout(lf, sy, to_utf8(text.data(), int(text.size())));
    PangoRectangle ext = layout.logical();
    double width = ext.width;
    if (dx) {
        width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            width += dx[i] * std::fabs(scale_x(s));
        }
    }
    bool update_cp = (s.text_align & win::TA_UPDATECP) != 0;
    win::POINT start = update_cp ? s.position : win::POINT{x, y};
    double px, py;
    to_device(s, start.x, start.y, px, py);
    if ((s.text_align & win::TA_CENTER) == win::TA_CENTER) {
        px -= width / 2;
    } else if (s.text_align & win::TA_RIGHT) {
        px -= width;
    }
    if ((s.text_align & win::TA_BASELINE) == win::TA_BASELINE) {
        py -= layout.baseline();
    } else if (s.text_align & win::TA_BOTTOM) {
        py -= ext.height;
    }
    if (update_cp) {
        double lx, ly;
        to_logical(s, (s.text_align & win::TA_RIGHT) ? px : px + width, 0, lx, ly);
        s.position.x = win::LONG(std::lround(lx));
    }
    Target t(d);
    if (!t.ok()) {
        return true;
    }
    cairo_t* cr = t.cr();
    if (rect && (options & (win::ETO_OPAQUE | win::ETO_CLIPPED))) {
        win::RECT r = to_device_rect(s, *rect);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (options & win::ETO_OPAQUE) {
            set_color(cr, s.bk_color);
            cairo_fill_preserve(cr);
        }
        if (options & win::ETO_CLIPPED) {
            cairo_clip(cr);
        }
        cairo_new_path(cr);
    }
    if (s.bk_mode == win::OPAQUE) {
        set_color(cr, s.bk_color);
        cairo_rectangle(cr, std::round(px), std::round(py), std::round(width), ext.height);
        cairo_fill(cr);
    }
    if (!dx) {
        show(cr, layout.get(), px, py, s.text_color);
        return true;
    }
    double pen = px;
    for (std::size_t i = 0; i < text.size(); ++i) {
        Layout glyph(lf, sy, to_utf8(&text[i], 1));
        show(cr, glyph.get(), pen, py, s.text_color);
        pen += dx[i] * std::fabs(scale_x(s));
    }
    return true;
}

}  // namespace

}  // namespace tarnix::platform::gdi_detail

namespace win {

using namespace tarnix::platform::gdi_detail;

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
    Dc* d = dc(hdc);
    if (!d || length < 0 || (length && !text)) {
        return 0;
    }
    return text_out(*d, x, y, 0, nullptr, wide(text, length), nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const INT* dx) {
    Dc* d = dc(hdc);
    if (!d || (length && !text) || length > 0x7FFFFFFF) {
        return 0;
    }
    return text_out(*d, x, y, options, rect, wide(text, int(length)), dx);
}

int DrawTextW(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format) {
    Dc* d = dc(hdc);
    if (!d || !rect || (length && !text)) {
        return 0;
    }
    DcState& s = d->state;
    std::wstring source = wide(text, length);
    // Mnemonic prefixes: "&x" underlines x, "&&" shows one ampersand.
    std::wstring shown;
    std::size_t underline = std::wstring::npos;
    for (std::size_t i = 0; i < source.size(); ++i) {
        wchar_t c = source[i];
        if (!(format & DT_NOPREFIX) && c == L'&' && i + 1 < source.size()) {
            c = source[++i];
            if (c != L'&' && underline == std::wstring::npos) {
                underline = shown.size();
            }
        }
        if ((format & DT_SINGLELINE) && (c == L'\r' || c == L'\n')) {
            c = L' ';
        }
        shown += c;
    }
    const LOGFONTW& lf = current_font(*d);
    Layout layout(lf, scale_y(s), to_utf8(shown.data(), int(shown.size())));
    PangoLayout* pl = layout.get();
    if (underline != std::wstring::npos) {
        std::size_t start = to_utf8(shown.data(), int(underline)).size();
        std::size_t end = to_utf8(shown.data(), int(underline + 1)).size();
        PangoAttrList* attrs = pango_layout_get_attributes(pl);
        attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = unsigned(start);
        a->end_index = unsigned(end);
        pango_attr_list_insert(attrs, a);
        pango_layout_set_attributes(pl, attrs);
        pango_attr_list_unref(attrs);
    }
    RECT dr = to_device_rect(s, *rect);
    int rw = dr.right - dr.left, rh = dr.bottom - dr.top;
    bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    if (wrap || (format & DT_END_ELLIPSIS)) {
        pango_layout_set_width(pl, std::max(rw, 0) * PANGO_SCALE);
        if (wrap) {
            pango_layout_set_wrap(pl, PANGO_WRAP_WORD);
        }
        if (format & DT_END_ELLIPSIS) {
            pango_layout_set_ellipsize(pl, PANGO_ELLIPSIZE_END);
            if (!wrap) {
                pango_layout_set_single_paragraph_mode(pl, 1);
            }
        }
    }
    PangoAlignment align = (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                           : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                 : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(pl, align);
    PangoRectangle ext = layout.logical();
    double sy = std::fabs(scale_y(s)), sx = std::fabs(scale_x(s));
    int height = int(std::lround(ext.height / sy));
    if (format & DT_CALCRECT) {
        int w = ext.width;
        if (pango_layout_get_width(pl) >= 0) {
            w = std::min(ext.x + ext.width, rw) - std::max(ext.x, 0);
        }
        rect->right = rect->left + int(std::lround(w / sx));
        rect->bottom = rect->top + height;
        return height;
    }
    // Where the layout's own box goes: Pango aligns inside a set width, we align otherwise.
    double x = dr.left;
    if (pango_layout_get_width(pl) < 0) {
        if (align == PANGO_ALIGN_CENTER) {
            x = dr.left + (rw - ext.width) / 2.0;
        } else if (align == PANGO_ALIGN_RIGHT) {
            x = dr.right - ext.width;
        }
        x -= ext.x;
    }
    double y = dr.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            y = dr.top + std::floor((rh - ext.height) / 2.0);
        } else if (format & DT_BOTTOM) {
            y = dr.bottom - ext.height;
        }
    }
    Target t(*d);
    if (!t.ok()) {
        return height;
    }
    cairo_t* cr = t.cr();
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, dr.left, dr.top, rw, rh);
        cairo_clip(cr);
    }
    if (s.bk_mode == OPAQUE) {
        set_color(cr, s.bk_color);
        cairo_rectangle(cr, std::round(x + ext.x), std::round(y), ext.width, ext.height);
        cairo_fill(cr);
    }
    show(cr, pl, x, y, s.text_color);
    return height;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size) {
    Dc* d = dc(hdc);
    if (!d || !size || length < 0 || (length && !text)) {
        return 0;
    }
    const DcState& s = d->state;
    Layout layout(current_font(*d), scale_y(s), to_utf8(text, length));
    PangoRectangle ext = layout.logical();
    size->cx = LONG(std::lround(ext.width / std::fabs(scale_x(s))));
    size->cy = LONG(std::lround(ext.height / std::fabs(scale_y(s))));
    return 1;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
    Dc* d = dc(hdc);
    if (!d || !tm) {
        return 0;
    }
    const DcState& s = d->state;
    const LOGFONTW& lf = current_font(*d);
    double sy = std::fabs(scale_y(s)), sx = std::fabs(scale_x(s));
    FontDesc desc = font_description(lf, scale_y(s));
    PangoFontMetrics* m = pango_context_get_metrics(text_context(), desc.desc, nullptr);
    double ascent = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    double descent = double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
    double average = double(pango_font_metrics_get_approximate_char_width(m)) / PANGO_SCALE;
    pango_font_metrics_unref(m);
    double em = double(pango_font_description_get_size(desc.desc)) / PANGO_SCALE;
    *tm = TEXTMETRICW{};
    tm->tmAscent = LONG(std::lround(ascent / sy));
    tm->tmDescent = LONG(std::lround(descent / sy));
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - LONG(std::lround(em / sy)));
    tm->tmAveCharWidth = LONG(std::lround(average / sx));
    SIZE w;
    GetTextExtentPoint32W(hdc, L"W", 1, &w);
    tm->tmMaxCharWidth = std::max(w.cx, tm->tmAveCharWidth);
    tm->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmCharSet = lf.lfCharSet;
    tm->tmPitchAndFamily = lf.lfPitchAndFamily;
    tm->tmDigitizedAspectX = screen_dpi_x();
    tm->tmDigitizedAspectY = screen_dpi_y();
    return 1;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR name) {
    Dc* d = dc(hdc);
    if (!d) {
        return 0;
    }
    const LOGFONTW& lf = current_font(*d);
    int n = int(wcsnlen(lf.lfFaceName, LF_FACESIZE));
    if (!name) {
        return n + 1;
    }
    if (count <= 0) {
        return 0;
    }
    int copied = std::min(n, count - 1);
    std::wmemcpy(name, lf.lfFaceName, std::size_t(copied));
    name[copied] = 0;
    return copied;
}

namespace {

// Private font files and how often each was added. fontconfig drops application fonts only all
// at once, so removing one adds the others back.
struct PrivateFonts {
    std::mutex mutex;
    std::map<std::string, int> counts;
};

// Never destroyed, as resolved_faces().
PrivateFonts& private_fonts() {
    static PrivateFonts& fonts = *new PrivateFonts;
    return fonts;
}

void font_set_changed() {
    {
        std::lock_guard lock(resolved_faces().mutex);
        resolved_faces().cache.clear();
    }
    // The thread's font map reads the configuration again; its faces so far stay valid.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) {
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    }
}

}  // namespace

int AddFontResourceExW(LPCWSTR name, DWORD flags, void* reserved) {
    if (!name || reserved || !(flags & FR_PRIVATE)) {
        return 0;
    }
    const std::string path = to_utf8(name, int(std::wcslen(name)));
    {
        std::lock_guard lock(private_fonts().mutex);
        int& count = private_fonts().counts[path];
        if (count == 0 &&
            !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
            private_fonts().counts.erase(path);
            return 0;
        }
        ++count;
    }
    font_set_changed();
    return 1;
}

BOOL RemoveFontResourceExW(LPCWSTR name, DWORD flags, void* reserved) {
    if (!name || reserved || !(flags & FR_PRIVATE)) {
        return 0;
    }
    const std::string path = to_utf8(name, int(std::wcslen(name)));
    {
        std::lock_guard lock(private_fonts().mutex);
        auto& counts = private_fonts().counts;
        auto it = counts.find(path);
        if (it == counts.end()) {
            return 0;
        }
        if (--it->second > 0) {
            return 1;
        }
        counts.erase(it);
        FcConfigAppFontClear(nullptr);
        for (const auto& [kept, count] : counts) {
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(kept.c_str()));
        }
    }
    font_set_changed();
    return 1;
}

}  // namespace win
