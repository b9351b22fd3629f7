// The settings loader and saver: one table of stored values in loading order, plus the value
// families (window rectangles, layouts, open documents, custom colours, sealed secrets).
#include "core/settings/settings_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/secret_seal.h"
#include "core/settings/settings_services.h"
#include "core/settings/startup.h"
#include "core/settings/workspace_layout.h"
#include "platform/sys/prefs_store.h"

namespace {

using V = CQB_AppSettingsValues;

struct CodeList {
    const wchar_t* const* codes;
    int count;
};

template <int N>
constexpr CodeList codes_of(const wchar_t* const (&codes)[N]) {
    return {codes, N};
}

constexpr const wchar_t* kUiMode[] = {L"s", L"p"};
constexpr const wchar_t* kDistribute[] = {L"p", L"s", L"b"};
constexpr const wchar_t* kDxfUnits[] = {L"a", L"i", L"m"};
constexpr const wchar_t* kDxfScale[] = {L"10_1", L"8_1", L"4_1", L"2_1", L"1_1",
                                        L"1_2",  L"1_4", L"1_8", L"1_10"};
constexpr const wchar_t* kGripMode[] = {L"basic", L"adv"};
constexpr const wchar_t* kDropper[] = {L"sf", L"f", L"s"};
constexpr const wchar_t* kJobs[] = {L"s", L"m"};
constexpr const wchar_t* kCutColour[] = {L"f", L"s"};
constexpr const wchar_t* kJobOption[] = {L"n", L"p"};
constexpr const wchar_t* kCutSort[] = {L"co", L"fo", L"bf", L"fb"};
constexpr const wchar_t* kMatUnits[] = {L"inch", L"mm", L"cm"};
constexpr const wchar_t* kTraceMode[] = {L"m", L"c", L"cs"};
constexpr const wchar_t* kOrientation[] = {L"h", L"v"};

constexpr CodeList kUiModeCodes = codes_of(kUiMode);
constexpr CodeList kDistributeCodes = codes_of(kDistribute);
constexpr CodeList kDxfUnitsCodes = codes_of(kDxfUnits);
constexpr CodeList kDxfScaleCodes = codes_of(kDxfScale);
constexpr CodeList kGripModeCodes = codes_of(kGripMode);
constexpr CodeList kDropperCodes = codes_of(kDropper);
constexpr CodeList kJobsCodes = codes_of(kJobs);
constexpr CodeList kCutColourCodes = codes_of(kCutColour);
constexpr CodeList kJobOptionCodes = codes_of(kJobOption);
constexpr CodeList kCutSortCodes = codes_of(kCutSort);
constexpr CodeList kMatUnitsCodes = codes_of(kMatUnits);
constexpr CodeList kTraceModeCodes = codes_of(kTraceMode);
constexpr CodeList kOrientationCodes = codes_of(kOrientation);

enum class Kind { kFlag, kInt, kReal, kText, kCode, kColor, kPacked, kStep };

enum class Step {
    kNone,
    kScaleStroke,
    kLegacyMatSize,
    kCustomMatsLoad,
    kCustomMatsSave,
    kWifiPassword,
    kToken1,
    kToken2,
    kSnapGridReset,
    kCutters,
    kOpenDocuments,
    kShapesRect,
    kWorkRect,
    kLayouts,
    kCustomColors,
    kPaths,
};

struct Entry {
    const wchar_t* name;
    Kind kind;
    bool V::*flag = nullptr;
    std::int32_t V::*integer = nullptr;
    double V::*real = nullptr;
    CQB_WString V::*text = nullptr;
    CQB_Color V::*color = nullptr;
    const CodeList* codes = nullptr;
    Step step = Step::kNone;
    // Zero and below are refused on load: a grid step of nothing.
    bool positive = false;
};

constexpr Entry flag(const wchar_t* n, bool V::*m) {
    return {n, Kind::kFlag, m};
}
constexpr Entry integer(const wchar_t* n, std::int32_t V::*m) {
    return {n, Kind::kInt, nullptr, m};
}
constexpr Entry real(const wchar_t* n, double V::*m) {
    return {n, Kind::kReal, nullptr, nullptr, m};
}
constexpr Entry text(const wchar_t* n, CQB_WString V::*m) {
    return {n, Kind::kText, nullptr, nullptr, nullptr, m};
}
constexpr Entry color(const wchar_t* n, CQB_Color V::*m) {
    return {n, Kind::kColor, nullptr, nullptr, nullptr, nullptr, m};
}
constexpr Entry packed(const wchar_t* n, CQB_Color V::*m) {
    return {n, Kind::kPacked, nullptr, nullptr, nullptr, nullptr, m};
}
constexpr Entry code(const wchar_t* n, std::int32_t V::*m, const CodeList& c) {
    return {n, Kind::kCode, nullptr, m, nullptr, nullptr, nullptr, &c};
}
constexpr Entry step(const wchar_t* n, Step s) {
    return {n, Kind::kStep, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, s};
}
constexpr Entry positive(Entry e) {
    e.positive = true;
    return e;
}

#define F(x) flag(L"" #x, &V::x)
#define I(x) integer(L"" #x, &V::x)
#define R(x) real(L"" #x, &V::x)
#define C(x, codes) code(L"" #x, &V::x, codes)

// Every stored value in loading order.
const Entry kEntries[] = {
    F(auto_scale_mat_to_fit_window),
    F(sad1),
    F(shortcut_warn),
    F(first_run),
    F(show_first_calibrate_warning),
    F(show_hints),
    F(show_font_menu_sample),
    I(last_colorpick_cmode),
    F(show_toolbar),
    F(show_statusbar),
    F(embed_image_plyx),
    F(trace_prompt_continue),
    F(old_font_scan),
    F(recover_crash),
    F(show_rulers),
    F(show_grid),
    F(show_guidelines),
    F(show_mat_cake_circles),
    positive(R(user_grid_hdistance)),
    positive(I(user_grid_hsubdivisions)),
    F(outlines_only),
    F(print_outlines_only),
    F(doc_show_print_margins),
    F(doc_show_reg_marks),
    C(uimode, kUiModeCodes),
    F(align_obj_page),
    C(distribute_obj_to, kDistributeCodes),
    F(use_mat_bg_color),
    F(fill_closed_only),
    step(L"scale_stroke", Step::kScaleStroke),
    F(import_flat),
    C(import_dxf_units, kDxfUnitsCodes),
    C(import_dxf_scale, kDxfScaleCodes),
    F(show_preview_pen_colors),
    F(show_preview_reg_marks),
    F(show_preview_print_margins),
    F(show_preview_nodes),
    F(show_preview_cut),
    F(show_preview_draw),
    F(show_preview_score),
    F(show_preview_print),
    I(preview_window_x),
    I(preview_window_y),
    flag(L"fx_auto_update_preview", &V::fx_auto_update),
    F(spooler_remove_after_done),
    F(cut_connection_check),
    F(display_full_settings_path),
    F(check_software_updates),
    F(always_overwrite),
    F(auto_prop_tabs),
    F(keep_drag_objects_on_mat),
    F(keep_proportions_by_default),
    F(keep_proportions_free_transform),
    R(default_shadow_size),
    F(auto_simplify),
    I(auto_simplify_thresh),
    F(simplify_show_nodes),
    I(simplify_thresh),
    R(angle_constrain),
    R(nudge_increment),
    R(arrow_key_increment),
    I(workspace_alpha_fill),
    F(disable_quicktime),
    F(warn_too_many_fonts),
    F(show_svg_preview),
    F(show_svg_preview_outlines),
    F(show_plyx_preview),
    F(disable_open_preview),
    R(touch_thresh),
    I(svg_dpi),
    color(L"last_fillcolor", &V::last_fillcolor),
    color(L"last_strokecolor", &V::last_strokecolor),
    I(export_dpi),
    F(export_svg_ds),
    F(export_pdf_vw),
    F(export_reg_marks),
    F(export_selection),
    F(export_bg_transparent),
    packed(L"export_bg_color", &V::export_bg_color),
    F(export_crop),
    R(export_crop_bx),
    R(export_crop_by),
    F(export_drop_shadow),
    F(export_drop_shadow_layers),
    packed(L"export_drop_shadow_color", &V::export_drop_shadow_color),
    R(export_drop_shadow_x),
    R(export_drop_shadow_y),
    R(export_drop_shadow_blur),
    R(export_drop_shadow_opacity),
    F(show_cut_data_sent_window),
    C(grip_mode, kGripModeCodes),
    C(dropper_sample, kDropperCodes),
    R(path_offset_inch),
    R(path_offset_miter),
    F(path_offset_inset),
    I(path_offset_type),
    R(roundedcorner_radius),
    R(linefill_spacing),
    R(linefill_angle),
    I(linefill_crosshatch),
    F(linefill_alternate),
    F(linefill_original),
    F(draw_bez_constrain),
    F(draw_shape_constain),
    F(crop_selection),
    R(freehand_smooth),
    I(brush_shape),
    R(brush_thick),
    I(erase_shape),
    R(erase_thick),
    F(erase_keep_closed),
    R(stencil_width),
    F(stencil_neg),
    I(shape_star_pts),
    R(shape_star_radius),
    I(shape_poly_corners),
    R(shape_rrect_radius),
    F(fx_auto_update),
    positive(R(fx_wrapper_td)),
    positive(R(fx_wrapper_bd)),
    positive(R(fx_wrapper_sh)),
    R(fx_wrapper_x),
    R(fx_wrapper_y),
    positive(R(fx_wrapper_w)),
    positive(R(fx_wrapper_h)),
    F(fx_wrapper_at),
    F(fx_wrapper_kp),
    F(cuttiles),
    C(cutcolor_j, kJobsCodes),
    C(cutcolor_c, kCutColourCodes),
    F(cutmpreset),
    C(cutmpreset_j, kJobsCodes),
    C(cutmpreset_jo, kJobOptionCodes),
    C(cutsort_sort, kCutSortCodes),
    R(cutsort_min_roll_inch),
    F(cusort_keep_cpth),
    F(cutsort_inner),
    F(cutsort_min_roll),
    F(cutsort_step),
    I(tool_submenu_delay),
    F(keep_mat_visible),
    F(remember_last_mat_size),
    step(L"last_mat_x", Step::kLegacyMatSize),
    I(last_mat_xu),
    I(last_mat_yu),
    I(last_material_wu),
    I(last_material_hu),
    F(last_mat_orientation),
    R(last_mat_zoom),
    text(L"last_mat_custom", &V::last_mat_custom),
    step(L"custom_mat_sz", Step::kCustomMatsLoad),
    C(last_mat_units, kMatUnitsCodes),
    step(L"custom_mat_sz (save)", Step::kCustomMatsSave),
    step(L"wi_val", Step::kWifiPassword),
    F(server_pass),
    F(autostart_server),
    text(L"share_username", &V::share_username),
    text(L"share_username2", &V::share_username2),
    text(L"account_server", &V::account_server),
    step(L"stoken", Step::kToken1),
    step(L"stoken2", Step::kToken2),
    C(trace_m, kTraceModeCodes),
    I(trace_mps),
    I(trace_br),
    I(trace_cr),
    I(trace_ds),
    R(weed_bo),
    step(L"snap_grid (reset)", Step::kSnapGridReset),
    F(snap_grid),
    F(snap_obj),
    F(snap_objc),
    F(snap_objl),
    F(snap_guide),
    step(L"total_cutters", Step::kCutters),
    step(L"favorite_fonts", Step::kOpenDocuments),
    F(lstwnd_shape_sh),
    step(L"lstwnd_shape", Step::kShapesRect),
    F(lastwnd_work_max),
    step(L"lstwnd_work", Step::kWorkRect),
    step(L"total_workspaces", Step::kLayouts),
    I(current_workspace),
    step(L"custcol_%d", Step::kCustomColors),
    step(L"app_path", Step::kPaths),
};

#undef F
#undef I
#undef R
#undef C

// Saving starts with these, then follows the loading order.
constexpr const wchar_t* kSaveFirst[] = {
    L"sad1",
    L"first_run",
    L"show_hints",
    L"show_first_calibrate_warning",
    L"shortcut_warn",
    L"show_font_menu_sample",
    L"last_colorpick_cmode",
    L"show_toolbar",
    L"show_statusbar",
    L"embed_image_plyx",
    L"trace_prompt_continue",
    L"lang_code",
    L"(recent projects)",
    L"display_full_settings_path",
    L"auto_scale_mat_to_fit_window",
    L"recover_crash",
    L"show_rulers",
    L"show_mat_cake_circles",
    L"show_grid",
    L"show_guidelines",
    L"user_grid_hdistance",
    L"user_grid_hsubdivisions",
    L"uimode",
};

// Values the saver writes after another one than in loading order.
struct Move {
    const wchar_t* name;
    const wchar_t* after;
};
constexpr Move kSaveMoves[] = {
    {L"old_font_scan", L"stoken2"},    {L"grip_mode", L"path_offset_type"},
    {L"dropper_sample", L"grip_mode"}, {L"last_mat_custom", L"last_material_hu"},
    {L"custcol_%d", nullptr},
};

constexpr const wchar_t* kPopupPanels[CQB_VemoWorkspaceLayout::kPopupPanelCount] = {
    L"doc", L"pos", L"appearance", L"style", L"text", L"layers", L"hints"};

// Bounds on stored counts, against damaged values.
constexpr std::int32_t kMaxOpenDocuments = 4096;
constexpr std::int32_t kMaxLayouts = 1024;
constexpr std::int32_t kMaxSplitterValues = 1024;

constexpr std::uint32_t kLegacyIterations = 10000;

std::wstring name_of(const wchar_t* format, int n) {
    std::wstring out;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (p[0] == L'%' && p[1] == L'd') {
            out += std::to_wstring(n);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::wstring layout_name(int n, const wchar_t* suffix) {
    return L"w" + std::to_wstring(n) + L"_" + suffix;
}

std::string utf8_of(const CQB_WString& text) {
    return text.ToUtf8StdString();
}

}  // namespace

namespace tarnix::core {

LegacySealKey legacy_wifi_key(const CQB_AppSettings& settings) {
    return {utf8_of(settings.legacy_seal_password), utf8_of(settings.legacy_seal_salt),
            kLegacyIterations};
}

// Accounts of earlier versions sealed their token under a key made from the user name.
LegacySealKey legacy_token_key(const CQB_WString& user_name) {
    const std::string name = utf8_of(user_name);
    const std::size_t length = name.size();
    return {name + std::to_string(length * 7 + 3), std::to_string(length * 31 + 17),
            kLegacyIterations};
}

bool open_sealed_text(const std::vector<std::uint8_t>& sealed, const LegacySealKey& legacy,
                      CQB_WString& out) {
    SecretSealer* sealer = secret_sealer();
    std::vector<std::uint8_t> plain;
    if (sealer == nullptr || sealed.empty() || !sealer->Open(sealed, legacy, plain)) {
        return false;
    }
    const std::wstring text = platform::utf16le_to_wide(plain.data(), plain.size());
    std::fill(plain.begin(), plain.end(), 0);
    return out.Set(text.c_str());
}

// Writes the sealed text, or deletes the value when the text is empty or cannot be sealed: a
// stale secret is never left behind and nothing is ever written in clear.
void store_sealed_text(CQB_PrefsManager& prefs, const wchar_t* name, const CQB_WString& text) {
    SecretSealer* sealer = secret_sealer();
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> sealed;
    if (!text.IsEmpty() && sealer != nullptr) {
        platform::append_utf16le(text.c_str(), plain);
        const bool ok = sealer->Seal(plain, sealed) && !sealed.empty();
        std::fill(plain.begin(), plain.end(), 0);
        if (ok &&
            prefs.WriteBinary(name, sealed.data(), static_cast<std::uint32_t>(sealed.size()))) {
            return;
        }
    }
    prefs.DeleteValue(name);
}

int import_dxf_scale_from_code(const wchar_t* code) {
    for (int i = 0; i < kDxfScaleCodes.count; ++i) {
        if (code != nullptr && std::wcscmp(code, kDxfScaleCodes.codes[i]) == 0) {
            return i;
        }
    }
    return -1;
}

const wchar_t* import_dxf_scale_code(int scale) {
    return scale >= 0 && scale < kDxfScaleCodes.count ? kDxfScaleCodes.codes[scale] : nullptr;
}

}  // namespace tarnix::core

namespace {

using tarnix::core::settings_services;

void read_code(CQB_PrefsManager& prefs, const wchar_t* name, const CodeList& codes,
               std::int32_t& field, bool unknown_sets_zero) {
    CQB_WString value;
    if (!prefs.ReadString(name, value)) {
        return;
    }
    for (int i = 0; i < codes.count; ++i) {
        if (value.Equals(codes.codes[i], true)) {
            field = i;
            return;
        }
    }
    if (unknown_sets_zero) {
        field = 0;
    }
}

void write_code(CQB_PrefsManager& prefs, const wchar_t* name, const CodeList& codes,
                std::int32_t field) {
    if (field >= 0 && field < codes.count) {
        prefs.WriteString(name, codes.codes[field]);
    }
}

void read_text(CQB_PrefsManager& prefs, const wchar_t* name, CQB_WString& field) {
    CQB_WString value;
    if (prefs.ReadString(name, value)) {
        field = value;
    }
}

CQB_VemoCutterRegistryUI* user_cutters() {
    CQB_VemoCutterCatalogUI* catalog = settings_services().cutter_catalog;
    return catalog != nullptr ? catalog->FindCutterRegistry(0) : nullptr;
}

CQB_VemoCustomMatListUI* free_custom_mat_list() {
    auto& find = settings_services().find_free_custom_mat_list;
    return find ? find() : nullptr;
}

// x, y, width and height; the rectangle's own rule decides when it is cleared.
void load_rect(CQB_PrefsManager& prefs, const wchar_t* prefix, CQB_AppSettingsValues::Rect& rect,
               bool clear_when_flat) {
    const std::wstring base = prefix;
    prefs.ReadDword((base + L"_x").c_str(), rect.left);
    prefs.ReadDword((base + L"_y").c_str(), rect.top);
    std::int32_t w = 0;
    std::int32_t h = 0;
    prefs.ReadDword((base + L"_w").c_str(), w);
    prefs.ReadDword((base + L"_h").c_str(), h);
    const std::int64_t right = std::int64_t{rect.left} + w;
    const std::int64_t bottom = std::int64_t{rect.top} + h;
    rect.right = static_cast<std::int32_t>(std::clamp<std::int64_t>(right, INT32_MIN, INT32_MAX));
    rect.bottom = static_cast<std::int32_t>(std::clamp<std::int64_t>(bottom, INT32_MIN, INT32_MAX));
    const bool clear = clear_when_flat
                           ? (rect.right - std::int64_t{rect.left} <= 0 || rect.bottom == rect.top)
                           : rect.right < rect.left;
    if (clear) {
        rect = {};
    }
}

void save_rect(CQB_PrefsManager& prefs, const wchar_t* prefix,
               const CQB_AppSettingsValues::Rect& rect) {
    const std::wstring base = prefix;
    prefs.WriteDword((base + L"_x").c_str(), rect.left);
    prefs.WriteDword((base + L"_y").c_str(), rect.top);
    prefs.WriteDword((base + L"_w").c_str(),
                     static_cast<std::int32_t>(std::int64_t{rect.right} - rect.left));
    prefs.WriteDword((base + L"_h").c_str(),
                     static_cast<std::int32_t>(std::int64_t{rect.bottom} - rect.top));
}

void load_panel(CQB_PrefsManager& prefs, int n, const std::wstring& prefix,
                CQB_VemoWorkspaceLayout::PanelRect& r) {
    prefs.ReadDword(layout_name(n, (prefix + L"x").c_str()).c_str(), r.x);
    prefs.ReadDword(layout_name(n, (prefix + L"y").c_str()).c_str(), r.y);
    prefs.ReadDword(layout_name(n, (prefix + L"w").c_str()).c_str(), r.width);
    prefs.ReadDword(layout_name(n, (prefix + L"h").c_str()).c_str(), r.height);
}

void save_panel(CQB_PrefsManager& prefs, int n, const std::wstring& prefix,
                const CQB_VemoWorkspaceLayout::PanelRect& r) {
    prefs.WriteDword(layout_name(n, (prefix + L"x").c_str()).c_str(), r.x);
    prefs.WriteDword(layout_name(n, (prefix + L"y").c_str()).c_str(), r.y);
    prefs.WriteDword(layout_name(n, (prefix + L"w").c_str()).c_str(), r.width);
    prefs.WriteDword(layout_name(n, (prefix + L"h").c_str()).c_str(), r.height);
}

void read_layout_code(CQB_PrefsManager& prefs, int n, const wchar_t* suffix, const CodeList& codes,
                      std::int32_t& field) {
    read_code(prefs, layout_name(n, suffix).c_str(), codes, field, false);
}

void load_layouts(CQB_PrefsManager& prefs, CQB_AppSettings& s) {
    std::int32_t total = 0;
    prefs.ReadDword(L"total_workspaces", total);
    total = std::min(total, kMaxLayouts);
    for (int n = 0; n < total; ++n) {
        std::int32_t id = 0;
        if (!prefs.ReadDword(layout_name(n, L"id").c_str(), id)) {
            break;
        }
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        CQB_VemoWorkspaceLayout& l = *layout;
        s.window_layouts.push_back(std::move(layout));
        read_text(prefs, layout_name(n, L"name").c_str(), l.name);
        read_layout_code(prefs, n, L"matUnits", kMatUnitsCodes, l.mat_units);
        read_layout_code(prefs, n, L"matOrientation", kOrientationCodes, l.mat_orientation);
        std::int32_t wu = 0;
        std::int32_t hu = 0;
        const bool have_new = prefs.ReadDword(layout_name(n, L"matWU").c_str(), wu) &&
                              prefs.ReadDword(layout_name(n, L"matHU").c_str(), hu);
        if (have_new) {
            l.mat_width = wu;
            l.mat_height = hu;
        }
        // Older layouts kept the mat in inches; the newer values win, and a layout that still has
        // the old ones is rewritten so the saver can drop them.
        double w_in = 0;
        double h_in = 0;
        if (prefs.ReadDouble(layout_name(n, L"matW").c_str(), w_in) &&
            prefs.ReadDouble(layout_name(n, L"matH").c_str(), h_in) && std::isfinite(w_in) &&
            std::isfinite(h_in)) {
            if (!have_new) {
                l.mat_width =
                    static_cast<std::int32_t>(std::clamp(w_in * 100, -2147483648.0, 2147483647.0));
                l.mat_height =
                    static_cast<std::int32_t>(std::clamp(h_in * 100, -2147483648.0, 2147483647.0));
            }
            l.modified = true;
        }
        prefs.ReadDword(layout_name(n, L"shapesx").c_str(), l.shapes_panel.x);
        prefs.ReadDword(layout_name(n, L"shapesy").c_str(), l.shapes_panel.y);
        prefs.ReadDword(layout_name(n, L"shapesw").c_str(), l.shapes_panel.width);
        prefs.ReadDword(layout_name(n, L"shapesh").c_str(), l.shapes_panel.height);
        prefs.ReadBool(layout_name(n, L"shapesVisible").c_str(), l.shapes_panel_shown);
        prefs.ReadDword(layout_name(n, L"mainx").c_str(), l.main_window.x);
        prefs.ReadDword(layout_name(n, L"mainy").c_str(), l.main_window.y);
        prefs.ReadDword(layout_name(n, L"mainw").c_str(), l.main_window.width);
        prefs.ReadDword(layout_name(n, L"mainh").c_str(), l.main_window.height);
        prefs.ReadBool(layout_name(n, L"mainmax").c_str(), l.main_window_maximised);
        std::int32_t splits = 0;
        if (prefs.ReadDword(layout_name(n, L"propsplits").c_str(), splits)) {
            l.splitter_kinds.clear();
            l.splitter_heights.clear();
            splits = std::min(splits, kMaxSplitterValues);
            for (int m = 0; m < splits; ++m) {
                std::int32_t value = 0;
                if (prefs.ReadDword((layout_name(n, L"propi") + std::to_wstring(m)).c_str(),
                                    value)) {
                    l.splitter_kinds.push_back(value);
                }
                if (prefs.ReadDword((layout_name(n, L"proph") + std::to_wstring(m)).c_str(),
                                    value)) {
                    l.splitter_heights.push_back(value);
                }
            }
        }
        for (int p = 0; p < CQB_VemoWorkspaceLayout::kPopupPanelCount; ++p) {
            const std::wstring prefix = std::wstring(L"pop_prop_") + kPopupPanels[p];
            bool shown = false;
            if (prefs.ReadBool(layout_name(n, prefix.c_str()).c_str(), shown)) {
                l.popup_shown[static_cast<std::size_t>(p)] = shown;
            }
        }
        for (int p = 0; p < CQB_VemoWorkspaceLayout::kPopupPanelCount; ++p) {
            load_panel(prefs, n, std::wstring(L"pop_prop_") + kPopupPanels[p],
                       l.popup_rects[static_cast<std::size_t>(p)]);
        }
    }
}

void save_layouts(CQB_PrefsManager& prefs, CQB_AppSettings& s) {
    prefs.WriteDword(L"total_workspaces", static_cast<std::int32_t>(s.window_layouts.size()));
    for (std::size_t i = 0; i < s.window_layouts.size(); ++i) {
        CQB_VemoWorkspaceLayout& l = *s.window_layouts[i];
        if (!l.modified) {
            continue;
        }
        l.modified = false;
        const int n = static_cast<int>(i);
        prefs.WriteDword(layout_name(n, L"id").c_str(), std::int32_t{n});
        prefs.WriteString(layout_name(n, L"name").c_str(), l.name.c_str());
        write_code(prefs, layout_name(n, L"matUnits").c_str(), kMatUnitsCodes, l.mat_units);
        write_code(prefs, layout_name(n, L"matOrientation").c_str(), kOrientationCodes,
                   l.mat_orientation);
        prefs.WriteDword(layout_name(n, L"matWU").c_str(), l.mat_width);
        prefs.WriteDword(layout_name(n, L"matHU").c_str(), l.mat_height);
        prefs.DeleteValue(layout_name(n, L"matW").c_str());
        prefs.DeleteValue(layout_name(n, L"matH").c_str());
        prefs.WriteDword(layout_name(n, L"shapesx").c_str(), l.shapes_panel.x);
        prefs.WriteDword(layout_name(n, L"shapesy").c_str(), l.shapes_panel.y);
        prefs.WriteBool(layout_name(n, L"shapesVisible").c_str(), l.shapes_panel_shown);
        prefs.WriteDword(layout_name(n, L"shapesw").c_str(), l.shapes_panel.width);
        prefs.WriteDword(layout_name(n, L"shapesh").c_str(), l.shapes_panel.height);
        prefs.WriteDword(layout_name(n, L"mainx").c_str(), l.main_window.x);
        prefs.WriteDword(layout_name(n, L"mainy").c_str(), l.main_window.y);
        prefs.WriteDword(layout_name(n, L"mainw").c_str(), l.main_window.width);
        prefs.WriteDword(layout_name(n, L"mainh").c_str(), l.main_window.height);
        prefs.WriteBool(layout_name(n, L"mainmax").c_str(), l.main_window_maximised);
        if (l.splitter_kinds.size() == l.splitter_heights.size()) {
            prefs.WriteDword(layout_name(n, L"propsplits").c_str(),
                             static_cast<std::int32_t>(l.splitter_kinds.size()));
            for (std::size_t m = 0; m < l.splitter_kinds.size(); ++m) {
                prefs.WriteDword((layout_name(n, L"propi") + std::to_wstring(m)).c_str(),
                                 l.splitter_kinds[m]);
                prefs.WriteDword((layout_name(n, L"proph") + std::to_wstring(m)).c_str(),
                                 l.splitter_heights[m]);
            }
        }
        for (int p = 0; p < CQB_VemoWorkspaceLayout::kPopupPanelCount; ++p) {
            const std::wstring prefix = std::wstring(L"pop_prop_") + kPopupPanels[p];
            prefs.WriteBool(layout_name(n, prefix.c_str()).c_str(),
                            l.popup_shown[static_cast<std::size_t>(p)]);
        }
        for (int p = 0; p < CQB_VemoWorkspaceLayout::kPopupPanelCount; ++p) {
            save_panel(prefs, n, std::wstring(L"pop_prop_") + kPopupPanels[p],
                       l.popup_rects[static_cast<std::size_t>(p)]);
        }
    }
}

std::int32_t saturating_times_100(std::int32_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{value} * 100, INT32_MIN, INT32_MAX));
}

void load_step(CQB_PrefsManager& prefs, CQB_AppSettings& s, Step step) {
    switch (step) {
        case Step::kScaleStroke:
            s.scale_stroke = false;
            break;
        case Step::kLegacyMatSize: {
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (prefs.ReadDword(L"last_mat_x", x) && prefs.ReadDword(L"last_mat_y", y)) {
                s.last_mat_xu = saturating_times_100(x);
                s.last_mat_yu = saturating_times_100(y);
            }
            break;
        }
        case Step::kCustomMatsLoad:
            if (CQB_VemoCustomMatListUI* list = free_custom_mat_list()) {
                list->LoadFromPrefs(prefs);
            }
            break;
        case Step::kCustomMatsSave:
            break;
        case Step::kWifiPassword: {
            std::vector<std::uint8_t> sealed;
            if (prefs.ReadBinaryWhole(L"wi_val", sealed) > 0) {
                tarnix::core::open_sealed_text(sealed, tarnix::core::legacy_wifi_key(s),
                                               s.wifi_password);
            }
            break;
        }
        case Step::kToken1:
        case Step::kToken2: {
            const bool first = step == Step::kToken1;
            std::vector<std::uint8_t> sealed;
            if (prefs.ReadBinaryWhole(first ? L"stoken" : L"stoken2", sealed) > 0) {
                tarnix::core::open_sealed_text(
                    sealed,
                    tarnix::core::legacy_token_key(first ? s.share_username : s.share_username2),
                    first ? s.stoken : s.stoken2);
            }
            break;
        }
        case Step::kSnapGridReset:
            s.snap_grid = false;
            break;
        case Step::kCutters:
            if (CQB_VemoCutterRegistryUI* cutters = user_cutters()) {
                cutters->LoadFromSettings(prefs);
            }
            s.ClearOpenDocumentPaths();
            break;
        case Step::kOpenDocuments: {
            std::int32_t count = 0;
            prefs.ReadDword(L"favorite_fonts", count);
            count = std::min(count, kMaxOpenDocuments);
            for (int i = 0; i < count; ++i) {
                CQB_WString path;
                if (prefs.ReadString(name_of(L"favfont%d", i).c_str(), path)) {
                    s.AddOpenDocumentPath(path);
                } else if (prefs.ValueExists(name_of(L"favfont%d", i).c_str())) {
                    s.AddOpenDocumentPath(CQB_WString());
                }
            }
            break;
        }
        case Step::kShapesRect:
            load_rect(prefs, L"lstwnd_shape", s.shapes_window_rect, true);
            break;
        case Step::kWorkRect:
            load_rect(prefs, L"lstwnd_work", s.work_window_rect, false);
            break;
        case Step::kLayouts:
            load_layouts(prefs, s);
            break;
        case Step::kCustomColors:
            for (int i = 0; i < 16; ++i) {
                prefs.ReadDword(name_of(L"custcol_%d", i).c_str(),
                                s.custom_colors[static_cast<std::size_t>(i)]);
            }
            break;
        case Step::kPaths: {
            CQB_WString app;
            CQB_WString import;
            prefs.ReadString(L"app_path", app);
            prefs.ReadString(L"import_path", import);
            if (s.app_path.IsDifferentPath(CQB_FilePath(app.c_str())) ||
                s.import_path.IsDifferentPath(CQB_FilePath(import.c_str()))) {
                SaveAppPaths(s);
            }
            CQB_WString path;
            if (prefs.ReadString(L"user_library_path", path)) {
                s.user_library_path.SetPath(path.c_str());
            }
            path.Set(L"");
            if (prefs.ReadString(L"user_art_path", path)) {
                s.user_art_path.SetPath(path.c_str());
            }
            break;
        }
        case Step::kNone:
            break;
    }
}

void save_step(CQB_PrefsManager& prefs, CQB_AppSettings& s, Step step) {
    switch (step) {
        case Step::kScaleStroke:
            prefs.WriteBool(L"scale_stroke", s.scale_stroke);
            break;
        case Step::kLegacyMatSize:
            // The whole-inch sizes of older versions are replaced by the values saved beside them.
            prefs.DeleteValue(L"last_mat_x");
            prefs.DeleteValue(L"last_mat_y");
            break;
        case Step::kCustomMatsLoad:
            break;
        case Step::kCustomMatsSave:
            if (CQB_VemoCustomMatListUI* list = free_custom_mat_list()) {
                list->SaveToPrefs(prefs);
            }
            break;
        case Step::kWifiPassword:
            tarnix::core::store_sealed_text(prefs, L"wi_val", s.wifi_password);
            break;
        case Step::kToken1:
            tarnix::core::store_sealed_text(prefs, L"stoken", s.stoken);
            break;
        case Step::kToken2:
            tarnix::core::store_sealed_text(prefs, L"stoken2", s.stoken2);
            break;
        case Step::kSnapGridReset:
            break;
        case Step::kCutters:
            if (CQB_VemoCutterRegistryUI* cutters = user_cutters()) {
                cutters->SavePrefs();
                cutters->SaveToSettings(prefs);
            }
            break;
        case Step::kOpenDocuments:
            prefs.WriteDword(L"favorite_fonts",
                             static_cast<std::int32_t>(s.open_document_paths.size()));
            for (std::size_t i = 0; i < s.open_document_paths.size(); ++i) {
                prefs.WriteString(name_of(L"favfont%d", static_cast<int>(i)).c_str(),
                                  s.open_document_paths[i]->c_str());
            }
            break;
        case Step::kShapesRect:
            save_rect(prefs, L"lstwnd_shape", s.shapes_window_rect);
            break;
        case Step::kWorkRect:
            save_rect(prefs, L"lstwnd_work", s.work_window_rect);
            break;
        case Step::kLayouts:
            save_layouts(prefs, s);
            break;
        case Step::kCustomColors:
            for (int i = 0; i < 16; ++i) {
                prefs.WriteDword(name_of(L"custcol_%d", i).c_str(),
                                 s.custom_colors[static_cast<std::size_t>(i)]);
            }
            break;
        case Step::kPaths:
            prefs.WriteString(L"app_path", s.app_path.GetPath().c_str());
            prefs.WriteString(L"import_path", s.import_path.GetPath().c_str());
            prefs.WriteString(L"user_library_path", s.user_library_path.GetPath().c_str());
            prefs.WriteString(L"user_art_path", s.user_art_path.GetPath().c_str());
            break;
        case Step::kNone:
            break;
    }
}

void load_entry(CQB_PrefsManager& prefs, CQB_AppSettings& s, const Entry& e) {
    switch (e.kind) {
        case Kind::kFlag:
            prefs.ReadBool(e.name, s.*e.flag);
            break;
        case Kind::kInt: {
            std::int32_t value = 0;
            if (prefs.ReadDword(e.name, value) && (!e.positive || value > 0)) {
                s.*e.integer = value;
            }
            break;
        }
        case Kind::kReal: {
            // Not-a-number and infinities are damage, not settings.
            double value = 0;
            if (prefs.ReadDouble(e.name, value) && std::isfinite(value) &&
                (!e.positive || value > 0)) {
                s.*e.real = value;
            }
            break;
        }
        case Kind::kText:
            read_text(prefs, e.name, s.*e.text);
            break;
        case Kind::kCode:
            read_code(prefs, e.name, *e.codes, s.*e.integer, e.codes == &kTraceModeCodes);
            break;
        case Kind::kColor:
            prefs.ReadColor(e.name, s.*e.color);
            break;
        case Kind::kPacked: {
            std::uint32_t value = 0;
            if (prefs.ReadDword(e.name, value)) {
                CQB_Color& c = s.*e.color;
                c.red = (value & 0xFF) / 255.0;
                c.green = ((value >> 8) & 0xFF) / 255.0;
                c.blue = ((value >> 16) & 0xFF) / 255.0;
            }
            break;
        }
        case Kind::kStep:
            load_step(prefs, s, e.step);
            break;
    }
}

void save_entry(CQB_PrefsManager& prefs, CQB_AppSettings& s, const Entry& e) {
    switch (e.kind) {
        case Kind::kFlag:
            prefs.WriteBool(e.name, s.*e.flag);
            break;
        case Kind::kInt:
            prefs.WriteDword(e.name, s.*e.integer);
            break;
        case Kind::kReal:
            prefs.WriteDouble(e.name, s.*e.real);
            break;
        case Kind::kText:
            prefs.WriteString(e.name, (s.*e.text).c_str());
            break;
        case Kind::kCode:
            write_code(prefs, e.name, *e.codes, s.*e.integer);
            break;
        case Kind::kColor:
            prefs.WriteColor(e.name, s.*e.color);
            break;
        case Kind::kPacked:
            prefs.WriteDword(e.name, (s.*e.color).ToColorRef());
            break;
        case Kind::kStep:
            save_step(prefs, s, e.step);
            break;
    }
}

const Entry* find_entry(const wchar_t* name) {
    for (const Entry& e : kEntries) {
        if (std::wcscmp(e.name, name) == 0) {
            return &e;
        }
    }
    return nullptr;
}

bool is_moved(const wchar_t* name) {
    return std::any_of(std::begin(kSaveMoves), std::end(kSaveMoves),
                       [name](const Move& m) { return std::wcscmp(m.name, name) == 0; });
}

bool is_saved_first(const wchar_t* name) {
    return std::any_of(std::begin(kSaveFirst), std::end(kSaveFirst),
                       [name](const wchar_t* first) { return std::wcscmp(first, name) == 0; });
}

void save_with_followers(CQB_PrefsManager& prefs, CQB_AppSettings& s, const Entry& e) {
    save_entry(prefs, s, e);
    for (const Move& m : kSaveMoves) {
        if (m.after != nullptr && std::wcscmp(m.after, e.name) == 0) {
            if (const Entry* moved = find_entry(m.name)) {
                save_with_followers(prefs, s, *moved);
            }
        }
    }
}

}  // namespace

bool OpenProgramSettings(CQB_PrefsManager& prefs, int access_mode) {
    return prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser, access_mode);
}

bool LoadAppSettings() {
    return LoadAppSettings(GetAppSettings());
}

bool LoadAppSettings(CQB_AppSettings& settings) {
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessRead)) {
        return false;
    }
    for (const Entry& e : kEntries) {
        load_entry(prefs, settings, e);
    }
    return true;
}

bool SaveAppSettings(CQB_AppSettings& settings) {
    CQB_PrefsManager prefs;
    if (!OpenProgramSettings(prefs, CQB_PrefsManager::kAccessWrite)) {
        return false;
    }
    for (const wchar_t* name : kSaveFirst) {
        if (std::wcscmp(name, L"lang_code") == 0) {
            prefs.WriteString(L"lang_code", settings.lang_code.c_str());
        } else if (std::wcscmp(name, L"(recent projects)") == 0) {
            if (settings.recent_projects) {
                settings.recent_projects->SaveXml();
            }
        } else if (const Entry* e = find_entry(name)) {
            save_entry(prefs, settings, *e);
        }
    }
    for (const Entry& e : kEntries) {
        if (!is_saved_first(e.name) && !is_moved(e.name)) {
            save_with_followers(prefs, settings, e);
        }
    }
    if (const Entry* colours = find_entry(L"custcol_%d")) {
        save_entry(prefs, settings, *colours);
    }
    return prefs.Close();
}
