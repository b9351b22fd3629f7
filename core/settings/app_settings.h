// CQB_AppSettings: the program's one record of user preferences and remembered values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "core/text/wstring.h"

class CQB_VemoWorkspaceLayout;
class CQB_VemoRecentProjectsUI;

// The record's copyable values, with their defaults. Lengths are inches unless said otherwise;
// mat sizes are hundredths of an inch, material sizes thousandths. Most fields are stored under a
// settings value of the same name (settings_store.h); fields marked "not stored" live for one run.
struct CQB_AppSettingsValues {
    struct Rect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        bool operator==(const Rect&) const = default;
    };

    // Interface and start-up.
    bool first_run = true;
    bool show_hints = true;
    bool show_toolbar = true;
    bool show_statusbar = true;
    bool show_font_menu_sample = true;
    bool auto_prop_tabs = false;
    bool shortcut_warn = true;
    bool show_first_calibrate_warning = true;
    bool sad1 = true;
    bool recover_crash = false;
    bool check_software_updates = true;
    bool always_overwrite = false;
    bool warn_too_many_fonts = true;
    bool old_font_scan = false;
    bool disable_quicktime = false;
    bool display_full_settings_path = false;
    std::int32_t uimode = 0;
    std::int32_t grip_mode = 0;
    std::int32_t tool_submenu_delay = 0;
    std::int32_t last_colorpick_cmode = 2;
    std::int32_t workspace_alpha_fill = 100;
    CQB_WString lang_code;
    std::int32_t display_units = 0;  // not stored

    // Canvas, grid and snapping.
    bool show_rulers = true;
    bool show_grid = true;
    bool show_guidelines = true;
    bool show_mat_cake_circles = false;
    bool outlines_only = false;
    bool auto_scale_mat_to_fit_window = true;
    bool keep_mat_visible = true;
    bool use_mat_bg_color = false;
    double user_grid_hdistance = 6.0;
    std::int32_t user_grid_hsubdivisions = 6;
    bool snap_grid = false;
    bool snap_obj = false;
    bool snap_objc = false;
    bool snap_objl = false;
    bool snap_guide = false;
    bool doc_show_print_margins = false;
    bool doc_show_reg_marks = false;
    bool show_selection_pivot = false;  // not stored
    double touch_thresh = 0.0;

    // Editing and tools.
    bool keep_drag_objects_on_mat = false;
    bool keep_proportions_by_default = true;
    bool keep_proportions_free_transform = false;
    bool align_obj_page = false;
    std::int32_t distribute_obj_to = 0;
    double angle_constrain = 15.0;
    double nudge_increment = 0.01;
    double arrow_key_increment = 0.1;
    double default_shadow_size = 0.05;
    bool default_shadowing = true;  // not stored
    bool auto_simplify = true;
    std::int32_t auto_simplify_thresh = 10;
    bool simplify_show_nodes = false;
    std::int32_t simplify_thresh = 10;
    bool fill_closed_only = true;
    bool scale_stroke = false;
    double path_offset_inch = 0.1;
    double path_offset_miter = 1.0;
    bool path_offset_inset = false;
    std::int32_t path_offset_type = 2;
    double roundedcorner_radius = 0.1;
    double linefill_spacing = 0.05;
    double linefill_angle = 0.0;
    std::int32_t linefill_crosshatch = 0;
    bool linefill_alternate = true;
    bool linefill_original = false;
    bool draw_bez_constrain = false;
    bool draw_shape_constain = false;
    bool crop_selection = false;
    double freehand_smooth = 20.0;
    std::int32_t brush_shape = 0;
    double brush_thick = 0.25;
    std::int32_t erase_shape = 0;
    double erase_thick = 0.25;
    bool erase_keep_closed = true;
    double stencil_width = 0.1;
    bool stencil_neg = true;
    std::int32_t shape_star_pts = 5;
    double shape_star_radius = 0.5;
    std::int32_t shape_poly_corners = 5;
    double shape_rrect_radius = 0.25;
    bool fx_auto_update = false;
    double fx_wrapper_td = 2.25;
    double fx_wrapper_bd = 1.5;
    double fx_wrapper_sh = 2.25;
    double fx_wrapper_x = 0.0;
    double fx_wrapper_y = 0.0;
    double fx_wrapper_w = 1.0;
    double fx_wrapper_h = 1.0;
    bool fx_wrapper_at = true;
    bool fx_wrapper_kp = true;
    std::int32_t dropper_sample = 0;
    CQB_Color last_fillcolor;
    CQB_Color last_strokecolor;
    std::array<std::uint32_t, 16> custom_colors{0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
                                                0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
                                                0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
                                                0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};

    // Import, export and tracing.
    bool embed_image_plyx = true;
    bool import_flat = false;
    std::int32_t import_dxf_units = 0;
    std::int32_t import_dxf_scale = 4;
    std::int32_t svg_dpi = 0;
    bool show_svg_preview = true;
    bool show_svg_preview_outlines = true;
    bool show_plyx_preview = true;
    bool disable_open_preview = false;
    std::int32_t export_dpi = 72;
    bool export_svg_ds = false;
    bool export_pdf_vw = false;
    bool export_reg_marks = false;
    bool export_selection = false;
    bool export_bg_transparent = false;
    CQB_Color export_bg_color = CQB_Color::FromColorRef(0x00FFFFFF);
    bool export_crop = false;
    double export_crop_bx = 0.0;
    double export_crop_by = 0.0;
    bool export_drop_shadow = false;
    bool export_drop_shadow_layers = false;
    CQB_Color export_drop_shadow_color;
    double export_drop_shadow_x = 0.1;
    double export_drop_shadow_y = 0.1;
    double export_drop_shadow_blur = 5.0;
    double export_drop_shadow_opacity = 0.5;
    bool trace_prompt_continue = false;
    std::int32_t trace_m = 0;
    std::int32_t trace_mps = 1;
    std::int32_t trace_br = 128;
    std::int32_t trace_cr = 75;
    std::int32_t trace_ds = 2;

    // Cut previews and cutting.
    bool show_preview_pen_colors = true;
    bool show_preview_reg_marks = true;
    bool show_preview_print_margins = false;
    bool show_preview_nodes = false;
    bool show_preview_cut = true;
    bool show_preview_draw = true;
    bool show_preview_score = true;
    bool show_preview_print = false;
    std::int32_t preview_window_x = -1;
    std::int32_t preview_window_y = -1;
    bool print_outlines_only = false;
    bool spooler_remove_after_done = true;
    bool cut_connection_check = false;
    bool show_cut_data_sent_window = true;
    bool cuttiles = false;
    std::int32_t cutcolor_j = 0;
    std::int32_t cutcolor_c = 0;
    bool cutmpreset = false;
    std::int32_t cutmpreset_j = 0;
    std::int32_t cutmpreset_jo = 1;
    std::int32_t cutsort_sort = 0;
    double cutsort_min_roll_inch = 3.0;
    bool cusort_keep_cpth = false;
    bool cutsort_inner = true;
    bool cutsort_min_roll = true;
    bool cutsort_step = false;
    double weed_bo = 0.2;
    bool autostart_server = false;
    bool server_pass = false;
    CQB_WString wifi_password;  // stored sealed as "wi_val"

    // Mat and material.
    bool remember_last_mat_size = true;
    std::int32_t last_mat_xu = 1200;
    std::int32_t last_mat_yu = 1200;
    std::int32_t last_material_wu = 12000;
    std::int32_t last_material_hu = 12000;
    bool last_mat_orientation = false;
    double last_mat_zoom = 1.0;
    CQB_WString last_mat_custom;
    std::int32_t last_mat_units = 1;

    // Windows and layouts.
    Rect work_window_rect;
    bool lastwnd_work_max = false;
    Rect shapes_window_rect;
    // The library window opens at start only when it was open when the program last ended:
    // at the first start it would lie over the canvas before anyone asked for it.
    bool lstwnd_shape_sh = false;
    std::int32_t current_workspace = 1;

    // Lists, folders and accounts.
    CQB_FilePath app_path;
    CQB_FilePath import_path;
    CQB_FilePath user_library_path;
    CQB_FilePath user_art_path;
    CQB_FilePath my_designs_path;         // not stored
    CQB_FilePath my_projects_path;        // not stored
    CQB_FilePath project_downloads_path;  // not stored
    CQB_FilePath my_patterns_path;        // not stored
    CQB_FilePath my_mats_path;            // not stored
    CQB_FilePath font_downloads_path;     // not stored
    CQB_FilePath design_downloads_path;   // not stored
    CQB_FilePath pattern_downloads_path;  // not stored
    CQB_FilePath init_cutter_path;        // not stored
    bool installer_found = false;         // not stored
    CQB_WString share_username;
    CQB_WString stoken;  // stored sealed
    CQB_WString share_username2;
    CQB_WString stoken2;  // stored sealed
    // The store and account server's origin; empty for the program's own.
    CQB_WString account_server;

    // How values sealed by earlier versions are opened: a built-in password and salt, kept as
    // settings (not stored) so they are no longer part of the code path that seals.
    CQB_WString legacy_seal_password{L"7A3F19C2E85B4"};
    CQB_WString legacy_seal_salt{L"D41E9A07"};

    // Working values for one run (not stored).
    std::int32_t position_reference_point = 0;
    struct MoveDialogValues {
        std::int32_t mode = 0;
        double x = 0.0;
        double y = 0.0;
    } move_dialog_values;
    struct ScaleDialogValues {
        std::int32_t mode = 0;
        double x = 1.0;
        double y = 1.0;
        bool proportional = true;
    } scale_dialog_values;
    struct RotateDialogValues {
        std::int32_t mode = 0;
        double angle = 0.0;
        double value = 0.0;
    } rotate_dialog_values;
    struct DuplicateDialogValues {
        std::int32_t columns = 1;
        std::int32_t rows = 1;
        double x = 1.0;
        double y = 1.0;
        bool flag = true;
    } duplicate_dialog_values;
    struct ArrowShapeToolValues {
        bool flag = false;
        std::array<double, 5> values{1.0, 1.0, 30.0, 0.5, 50.0};
        std::array<std::int32_t, 2> counts{1, 1};
    } arrow_shape_tool_values;
    struct SpiralToolValues {
        std::array<double, 3> values{3.0, 1.0, 0.0};
        bool flag = true;
    } spiral_tool_values;
    bool erase_tool_flag = false;
    std::array<double, 2> node_tool_tolerances{1.9, 1.9};
    bool text_tool_flag = false;
    std::array<bool, 2> library_view_flags{true, true};
    std::array<bool, 2> batch_convert_flags{true, true};
    std::array<std::int32_t, 2> mat_view_values{90, 82};
};

// The program's one settings record: the values, the window layouts, the open documents and the
// recent projects.
class CQB_AppSettings : public CQB_AppSettingsValues {
public:
    CQB_AppSettings();
    ~CQB_AppSettings();
    CQB_AppSettings(const CQB_AppSettings&) = delete;
    CQB_AppSettings& operator=(const CQB_AppSettings&) = delete;

    // Every field to its default, except first_run, display_units, lang_code, the two last
    // colours, recent_projects, window_layouts, init_cutter_path and installer_found. Makes sure
    // the two maker folders exist and points the user-folder paths under them.
    void SetDefaults();
    void ClearOpenDocumentPaths();
    void AddOpenDocumentPath(const CQB_WString& path);
    void ClearWindowLayouts();
    // The first layout whose name equals `name` ignoring case; null when none.
    CQB_VemoWorkspaceLayout* FindWindowLayout(const wchar_t* name) const;

    std::vector<std::unique_ptr<CQB_VemoWorkspaceLayout>> window_layouts;
    CQB_WStringVector open_document_paths;
    // Set by the main window's subsystem; null until then.
    std::unique_ptr<CQB_VemoRecentProjectsUI> recent_projects;
};

// The record of the run, built with its defaults on first use.
CQB_AppSettings& GetAppSettings();
