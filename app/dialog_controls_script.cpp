// The dialog controls in a scripted run: each placed on a hidden child of the main window, fed
// with the program's stores or the current selection, pressed where a person would press, and
// saved from its back buffer.
#include "app/dialog_controls_script.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/derived/stone_set.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/objects/canvas_object.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/objects/weed_box.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/text_object.h"
#include "operations/effects/image_effects.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/controls/font_preview.h"
#include "ui/controls/gradient_bar.h"
#include "ui/controls/image_fx_preview.h"
#include "ui/controls/lattice_preview.h"
#include "ui/controls/mirror_preview.h"
#include "ui/controls/nest_preview.h"
#include "ui/controls/object_preview.h"
#include "ui/controls/stone_list.h"
#include "ui/controls/swatch_button.h"
#include "ui/controls/weed_preview.h"
#include "ui/cutting/preview/scan_cut_preview.h"
#include "ui/library/mat_preview.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/fill_stroke_section.h"

using namespace ::win;

namespace tarnix::app {

const char* const kDialogControlKinds =
    "gradient gradient-presets lattice lattice-inverse line-style stones image-fx font-preview "
    "swatch object-preview tile-preview weed-preview mirror-preview nest-preview "
    "scan-cut scan-cut-zoom mat-preview";

namespace {

constexpr int kFirstItem = 0x7E00;

// Hidden children of the main window, destroyed with the step.
class Host {
public:
    explicit Host(HWND main) : main_(main) {}
    ~Host() {
        for (HWND w : windows_) {
            DestroyWindow(w);
        }
    }
    // Attaches the control to a new child of its class, w x h.
    template <class T>
    bool place(T& control, int w, int h) {
        return attach(control, T::kClassName, 0, w, h);
    }
    // A push button taken over by a swatch button, w x h.
    bool place_button(CQB_Control& control, int w, int h) {
        return attach(control, L"BUTTON", BS_BITMAP, w, h);
    }

private:
    bool attach(CQB_Control& control, const wchar_t* class_name, DWORD style, int w, int h) {
        const int id = kFirstItem + static_cast<int>(windows_.size());
        HWND hwnd = CreateWindowExW(0, class_name, L"", WS_CHILD | style, 0, 0, w, h, main_,
                                    HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
        if (!hwnd) {
            return false;
        }
        windows_.push_back(hwnd);
        return control.AttachToDialogItem(id, main_, 0);
    }

    HWND main_;
    std::vector<HWND> windows_;
};

void press(CQB_Control& control, int x, int y) {
    SendMessageW(control.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

std::vector<CQB_VemoObject*> selected_objects(CQB_VemoWorkspaceUI& workspace) {
    CQB_VemoPage* page = CurrentPageOf(workspace.GetCurrentDocument());
    return page ? page->selection.objects : std::vector<CQB_VemoObject*>{};
}

std::unique_ptr<CQB_VemoObjectShape> rectangle(double x, double y, double w, double h) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
    shape->path_list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    return shape;
}

// "Abc" half an inch high in the first installed font, or null without fonts.
std::unique_ptr<CQB_VemoObjectGroupText> sample_text() {
    if (!g_font_lists || g_font_lists->availableFonts.empty() ||
        !g_font_lists->availableFonts.front()) {
        return nullptr;
    }
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    for (char32_t c : std::u32string(U"Abc")) {
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoGlyphRequest request;
        request.character = c;
        request.font = g_font_lists->availableFonts.front().get();
        request.size = 0.5;
        if (!glyph->LoadOutline(request)) {
            return nullptr;
        }
        glyph->SetFontSize(0.5, false, 0);
        text->InsertGlyphAtCaret(std::move(glyph), nullptr);
    }
    return text;
}

// The bar over its slider, after a press on the slider at a quarter of the track.
bool gradient_png(Host& host, const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoGradient gradient;
    gradient.ClearStops();
    gradient.SetStop(0, CQB_Color::FromColorRef(RGB(0, 0, 0)), 1);
    gradient.SetStop(0.5f, CQB_Color::FromColorRef(RGB(255, 0, 0)), 1);
    gradient.SetStop(1, CQB_Color::FromColorRef(RGB(255, 255, 255)), 1);
    struct Pair {
        explicit Pair(CQB_VemoGradient* g) : bar(g, &slider, nullptr, nullptr, nullptr), slider(&bar) {}
        CQB_VemoControlFillGradient bar;
        CQB_VemoControlFillGradientSlider slider;
    } pair(&gradient);
    if (!host.place(pair.bar, 168, 24) || !host.place(pair.slider, 168, 16)) {
        return false;
    }
    press(pair.slider, pair.slider.StopX(0.25f), 6);
    const CQB_VemoGradientStop* selected = pair.bar.SelectedStop();
    report << "gradient stops " << gradient.stops.size() << " selected "
           << (selected ? gradient_stop_percent(selected->offset) : -1) << "\n";
    CQB_DrawContext both;
    if (!both.CreateSurface(168, 40, 2) || !both.cr) {
        return false;
    }
    cairo_set_source_surface(both.cr, pair.bar.Buffer().Context().surface, 0, 0);
    cairo_paint(both.cr);
    cairo_set_source_surface(both.cr, pair.slider.Buffer().Context().surface, 0, 24);
    cairo_paint(both.cr);
    return both.SavePng(path);
}

// The program's presets, the second one chosen.
bool presets_png(Host& host, const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoGradient edited;
    CQB_VemoControlGradientPresets presets({&edited, nullptr, nullptr, nullptr, {}});
    if (!host.place(presets, 200, 96)) {
        return false;
    }
    press(presets, 100, 40);
    const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    report << "gradient-presets " << (set ? set->gradients.size() : 0) << " chosen "
           << CQB_WString(edited.name.c_str()).ToUtf8StdString() << "\n";
    return presets.Buffer().Context().SavePng(path);
}

// The selection as the lattice dialog would hand it in, else a 2 x 1 in rectangle at (3, 4).
bool lattice_png(CQB_VemoWorkspaceUI& workspace, Host& host, bool inverse,
                 const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoControlLatticePreview preview(nullptr);
    if (!host.place(preview, 184, 169)) {
        return false;
    }
    auto fallback = rectangle(3, 4, 2, 1);
    CQB_VemoControlLatticePreview::Shapes shapes = selected_objects(workspace);
    if (shapes.empty()) {
        shapes.push_back(fallback.get());
    }
    preview.SetObjects(&shapes, inverse);
    report << "lattice shapes " << shapes.size() << " translated " << preview.TranslationX()
           << " " << preview.TranslationY() << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.DetachObjects();
    return saved;
}

// The program's first dashed line style (a 10 on, 10 off dash without one) on a 120 x 20 field.
bool line_style_png(const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoLineStyle dash;
    dash.lengths[0] = 10;
    dash.lengths[1] = 10;
    dash.count = 2;
    const CQB_VemoLineStyle* style = &dash;
    if (!g_line_style_sets.empty() && g_line_style_sets[0]) {
        for (const auto& candidate : g_line_style_sets[0]->styles) {
            if (candidate && candidate->count > 0) {
                style = candidate.get();
                break;
            }
        }
    }
    CQB_VemoControlLineStylePreview preview(nullptr);
    preview.SetLineStyle(style);
    CQB_DrawContext picture;
    if (!picture.CreateSurface(120, 20, 2) || !picture.GetSurfaceDC()) {
        return false;
    }
    picture.Clear(RGB(255, 255, 255));
    cairo_surface_flush(picture.surface);
    preview.DrawSampleOn(picture.GetSurfaceDC(), RECT{0, 0, 120, 20});
    cairo_surface_mark_dirty(picture.surface);
    report << "line-style lengths " << style->count << "\n";
    return picture.SavePng(path);
}

bool stones_png(Host& host, const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoControlRhinestoneStones list(nullptr);
    if (!host.place(list, 301, 120)) {
        return false;
    }
    list.SetCurrentStone(nullptr);
    press(list, 45, 5);
    const CQB_VemoStoneSet* set = CurrentStoneSet();
    const CQB_VemoStoneHolder* chosen = list.GetChosen();
    report << "stones " << (set ? set->stones.size() : 0) << " columns " << list.Columns()
           << " chosen "
           << (chosen && chosen->shape ? CQB_WString(chosen->shape->name.c_str()).ToUtf8StdString()
                                       : std::string("none"))
           << "\n";
    return list.Buffer().Context().SavePng(path);
}

// A grayscale effect over the selected images, fitted.
bool image_fx_png(CQB_VemoWorkspaceUI& workspace, Host& host, const CQB_FilePath& path,
                  std::ostream& report) {
    CQB_VemoImageFxGrayscale fx;
    CQB_VemoSelectionList* selection = CurrentSelectionOf(workspace.GetCurrentDocument());
    if (selection) {
        fx.SetSource(selection, 0);
        fx.Compute();
    }
    CQB_VemoControlImageFxPreview preview(nullptr);
    preview.SetEffect(&fx);
    if (!host.place(preview, 212, 180)) {
        return false;
    }
    preview.ZoomToFit();
    char line[96];
    std::snprintf(line, sizeof line, "image-fx images %zu scale %.2f origin %.0f %.0f\n",
                  fx.sources.size(), preview.Scale(), preview.OriginX(), preview.OriginY());
    report << line;
    return preview.Buffer().Context().SavePng(path);
}

// Every installed font set in the selected text (else "Abc", else a 1 x 0.5 in rectangle); the
// first sample picked.
bool font_preview_png(CQB_VemoWorkspaceUI& workspace, Host& host, const CQB_FilePath& path,
                      std::ostream& report) {
    CQB_VemoControlFontPreview preview(g_font_lists, nullptr);
    if (!host.place(preview, 400, 300)) {
        return false;
    }
    std::unique_ptr<CQB_VemoObject> fallback = sample_text();
    if (!fallback) {
        fallback = rectangle(0, 0, 1, 0.5);
    }
    CQB_VemoObject* source = fallback.get();
    for (CQB_VemoObject* object : selected_objects(workspace)) {
        if (object && object->GetKind() == kKindText) {
            source = object;
            break;
        }
    }
    preview.SetSource(source);
    const CQB_VemoFontPreviewLayout& l = preview.Layout();
    press(preview, l.left_margin + 2, l.top_margin + 2);
    report << "font-preview fonts " << preview.FontCount() << " samples " << preview.SampleCount()
           << " picked " << preview.Picked().size() << " change-font "
           << (preview.CanChangeFont() ? "enabled" : "disabled") << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.SetSource(nullptr);
    return saved;
}

// Copies the button's shown picture into the surface at (x, y).
void paint_swatch(const CQB_VemoSwatchButton& button, cairo_surface_t* surface, int x, int y,
                  int w, int h) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y + row) * stride) + x;
        for (int column = 0; column < w; ++column) {
            std::uint32_t rgb = 0;
            if (button.ShownPixel(column, row, &rgb)) {
                out[column] = 0xFF000000u | rgb;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

class NoChoosers : public CQB_VemoSwatchOwner {
public:
    void ShowPatternChooser() override {}
    void ShowGradientEditor() override {}
    void ShowPenColorChooser() override {}
};

// Top row: the section's fill and stroke swatches for the selection (else the global style), a
// fill of none and a mixed fill; bottom row: a black, red and white gradient.
bool swatch_png(CQB_VemoWorkspaceUI& workspace, Host& host, const CQB_FilePath& path,
                std::ostream& report) {
    NoChoosers owner;
    CQB_VemoControlFillButton4 fill(&owner);
    CQB_VemoControlStrokeButton4 stroke(&owner);
    CQB_VemoControlFillButton4 none(&owner);
    CQB_VemoControlFillButton4 mixed(&owner);
    CQB_VemoControlFillButton4 gradient(&owner);
    if (!host.place_button(fill, 40, 20) || !host.place_button(stroke, 40, 20) ||
        !host.place_button(none, 40, 20) || !host.place_button(mixed, 40, 20) ||
        !host.place_button(gradient, 160, 20)) {
        return false;
    }
    tarnix::ui::FillStrokeDisplay display(fill, stroke);
    display.InitLists();
    CQB_VemoDocument* document = workspace.GetCurrentDocument();
    display.Refresh(CurrentPageOf(document),
                    g_line_style_sets.empty() ? nullptr : g_line_style_sets[0].get());
    none.SetKind(0);
    none.ShowNone();
    mixed.SetColor(CQB_Color::FromColorRef(RGB(255, 0, 0)), true);
    CQB_VemoGradient stops;
    stops.ClearStops();
    stops.SetStop(0, CQB_Color::FromColorRef(RGB(0, 0, 0)), 1);
    stops.SetStop(0.5f, CQB_Color::FromColorRef(RGB(255, 0, 0)), 1);
    stops.SetStop(1, CQB_Color::FromColorRef(RGB(255, 255, 255)), 1);
    gradient.SetGradient(&stops, false);

    const tarnix::ui::FillStrokeShown& shown = display.Shown();
    auto item = [](const std::vector<std::wstring>& items, int index) {
        return index >= 0 && std::size_t(index) < items.size()
                   ? CQB_WString(items[std::size_t(index)].c_str()).ToUtf8StdString()
                   : std::string("?");
    };
    report << "swatch fill " << item(shown.fill_types, shown.fill_type) << " kind " << fill.Kind()
           << (fill.IsMixed() ? " mixed" : "") << " stroke "
           << item(shown.stroke_types, shown.stroke_type) << " kind " << stroke.Kind()
           << " opacity " << shown.fill_opacity << " " << shown.stroke_opacity
           << " pictures " << CQB_VemoSwatchButton::LivePictures() << "\n";

    CQB_DrawContext picture;
    if (!picture.CreateSurface(160, 40, 2) || !picture.surface) {
        return false;
    }
    picture.Clear(RGB(255, 255, 255));
    paint_swatch(fill, picture.surface, 0, 0, 40, 20);
    paint_swatch(stroke, picture.surface, 40, 0, 40, 20);
    paint_swatch(none, picture.surface, 80, 0, 40, 20);
    paint_swatch(mixed, picture.surface, 120, 0, 40, 20);
    paint_swatch(gradient, picture.surface, 0, 20, 160, 20);
    return picture.SavePng(path);
}

// The selection, else a 2 x 1 in rectangle at (1, 1) kept in `fallback`.
std::vector<CQB_VemoObject*> design_or_rectangle(CQB_VemoWorkspaceUI& workspace,
                                                 std::unique_ptr<CQB_VemoObjectShape>* fallback) {
    std::vector<CQB_VemoObject*> design = selected_objects(workspace);
    if (design.empty()) {
        *fallback = rectangle(1, 1, 2, 1);
        design.push_back(fallback->get());
    }
    return design;
}

class ScriptTiling : public CQB_VemoTileEditor {
public:
    std::int32_t TileEditMode() const override { return kRemoveTile; }
    CQB_VemoTilingSettings* TilingLayout() override { return &tiling; }
    void UpdateTileFields() override {}
    CQB_VemoTilingSettings tiling;
};

class ScriptWeeding : public CQB_VemoWeedLineSource {
public:
    std::int32_t WeedLineMode() const override { return mode; }
    std::int32_t mode = 0;
};

class ScriptMedia : public CQB_VemoNestSheetSource {
public:
    explicit ScriptMedia(const CQB_VemoDocument* document) : document_(document) {}
    bool GetNestMedia(std::int32_t* w, std::int32_t* h, std::int32_t* o) const override {
        return document_ && document_->GetMediaSize(w, h, o);
    }

private:
    const CQB_VemoDocument* document_;
};

// One preview of the design each, with its report line.
bool object_preview_only(Host& host, std::vector<CQB_VemoObject*>& design,
                         const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoControlObjectPreview preview;
    if (!host.place(preview, 200, 100)) {
        return false;
    }
    preview.SetObjects(&design, CQB_VemoControlObjectPreview::kShowNodes);
    const int* r = preview.LastTarget();
    report << "object-preview objects " << preview.PreviewList().objects.size() << " flags 0x"
           << std::hex << preview.LastDrawFlags() << std::dec << " target " << r[0] << " " << r[1]
           << " " << r[2] << " " << r[3] << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.DetachObjects();
    return saved;
}

bool tile_preview_only(Host& host, std::vector<CQB_VemoObject*>& design,
                       const CQB_FilePath& path, std::ostream& report) {
    ScriptTiling editor;
    double box[4] = {};
    for (std::size_t i = 0; i < design.size(); ++i) {
        const auto& b = design[i]->GetBounds();
        box[0] = i ? std::min(box[0], b.x1) : b.x1;
        box[1] = i ? std::min(box[1], b.y1) : b.y1;
        box[2] = i ? std::max(box[2], b.x2) : b.x2;
        box[3] = i ? std::max(box[3], b.y2) : b.y2;
    }
    editor.tiling.ClearTiles();
    editor.tiling.AddTile(std::int32_t(box[0]), std::int32_t(box[1]), std::int32_t(box[2]),
                          std::int32_t(box[3]));
    editor.tiling.SetColEven(2);
    editor.tiling.SetRowEven(2);
    CQB_VemoControlTilePreview preview(&editor);
    if (!host.place(preview, 240, 160)) {
        return false;
    }
    preview.SetObjects(&design, 0);
    preview.Redraw();
    const CQB_VemoPreviewList& list = preview.PreviewList();
    press(preview, int((box[0] + (box[2] - box[0]) / 4 + list.offset_x) * list.scale),
          int((box[1] + (box[3] - box[1]) / 4 + list.offset_y) * list.scale));
    report << "tile-preview tiles " << editor.tiling.tiles.size() << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.DetachObjects();
    return saved;
}

bool weed_preview_only(Host& host, std::vector<CQB_VemoObject*>& design,
                       const CQB_FilePath& path, std::ostream& report) {
    ScriptWeeding dialog;
    CQB_VemoObjectWeedBox box;
    if (!box.BuildAround(&design, 0.25, 0.25)) {
        return false;
    }
    CQB_VemoControlWeedPreview preview(&dialog);
    if (!host.place(preview, 240, 160)) {
        return false;
    }
    preview.SetObjects(&design, &box, 0);
    press(preview, 120, 80);
    dialog.mode = 4;
    press(preview, 60, 50);
    report << "weed-preview horizontal " << box.horizontal_lines.size() << " vertical "
           << box.vertical_lines.size() << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.DetachObjects();
    return saved;
}

bool mirror_preview_only(Host& host, std::vector<CQB_VemoObject*>& design,
                         const CQB_FilePath& path, std::ostream& report) {
    CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable preview(nullptr);
    if (!host.place(preview, 240, 160)) {
        return false;
    }
    preview.SetObjects(&design, 0);
    double start[2];
    double end[2];
    preview.GetMirrorAxis(start, end);
    char line[128];
    std::snprintf(line, sizeof line, "mirror-preview axis %.3f %.3f line %.3f %.3f %.3f %.3f\n",
                  preview.AxisX(), preview.AxisY(), start[0], start[1], end[0], end[1]);
    report << line;
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.DetachObjects();
    return saved;
}

bool nest_preview_only(CQB_VemoWorkspaceUI& workspace, Host& host,
                       std::vector<CQB_VemoObject*>& design, const CQB_FilePath& path,
                       std::ostream& report) {
    ScriptMedia media(workspace.GetCurrentDocument());
    CQB_VemoControlFxNestPreview preview(&media);
    if (!host.place(preview, 300, 240)) {
        return false;
    }
    preview.SetObjects(design);
    preview.Render(0);
    char line[128];
    std::snprintf(line, sizeof line, "nest-preview sheet %.3f %.3f scale %.5f rulers %zu %zu\n",
                  preview.SheetWidth(), preview.SheetHeight(), preview.Scale(),
                  preview.TopRulerValues().size(), preview.LeftRulerValues().size());
    report << line;
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.SetObjects({});
    return saved;
}

// The design in the object preview with nodes shown; a 2 x 2 tiling over it with the top-left
// tile removed by a click; its weeding box with a horizontal and a vertical line placed by
// clicks; the mirror input with the mask right of the axis; the design on the media sheet.
bool object_preview_png(CQB_VemoWorkspaceUI& workspace, Host& host, const std::string& kind,
                        const CQB_FilePath& path, std::ostream& report) {
    std::unique_ptr<CQB_VemoObjectShape> fallback;
    std::vector<CQB_VemoObject*> design = design_or_rectangle(workspace, &fallback);
    if (kind == "object-preview") {
        return object_preview_only(host, design, path, report);
    }
    if (kind == "tile-preview") {
        return tile_preview_only(host, design, path, report);
    }
    if (kind == "weed-preview") {
        return weed_preview_only(host, design, path, report);
    }
    if (kind == "mirror-preview") {
        return mirror_preview_only(host, design, path, report);
    }
    return nest_preview_only(workspace, host, design, path, report);
}

// The scan-and-cut dialog's values for a scripted run: corners and marks at fixed places.
class ScriptScanCutHost : public CQB_VemoScanCutHost {
public:
    int PlacementMode() const override { return mode; }
    CQB_Point<double> Point(int m, int n) const override { return points[m][n - 1]; }
    void SetPoint(int m, int n, CQB_Point<double> p) override { points[m][n - 1] = p; }
    CQB_ControlScrollBar* HorizontalScrollBar() override { return nullptr; }
    CQB_ControlScrollBar* VerticalScrollBar() override { return nullptr; }
    CQB_VemoControlScanCutZoomPreview* ZoomControl() override { return zoom; }

    int mode = kCorners;
    CQB_Point<double> points[2][4] = {
        {{200, 150}, {1000, 150}, {200, 750}, {1000, 750}},
        {{200, 150}, {1000, 150}, {200, 750}, {1000, 750}},
    };
    CQB_VemoControlScanCutZoomPreview* zoom = nullptr;
};

// 1200 x 900 of soft colour ramps (red across, green down), so a point's place shows.
std::unique_ptr<CQB_Image> scan_cut_picture() {
    constexpr std::uint32_t w = 1200;
    constexpr std::uint32_t h = 900;
    auto pixels = std::make_unique<std::uint8_t[]>(w * h * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = pixels.get() + (y * w + x) * 3;
            p[0] = static_cast<std::uint8_t>(160 + x * 60 / w);
            p[1] = static_cast<std::uint8_t>(160 + y * 60 / h);
            p[2] = 200;
        }
    }
    auto image = std::make_unique<CQB_Image>();
    tarnix::core::replace_pixels(*image, w, h, 24, w * h * 3, std::move(pixels));
    return image;
}

// The preview (400 x 300) and magnifier (100 x 100) over the test picture after a press on
// point 2 and a drag by (30, 20) pixels; saves the preview, or the magnifier for
// "scan-cut-zoom".
bool scan_cut_png(Host& host, const std::string& kind, const CQB_FilePath& path,
                  std::ostream& report) {
    ScriptScanCutHost values;
    values.mode = kind == "scan-cut marks" ? CQB_VemoScanCutHost::kMarks
                                           : CQB_VemoScanCutHost::kCorners;
    CQB_VemoControlScanCutPreview preview(nullptr, &values);
    CQB_VemoControlScanCutZoomPreview zoom(nullptr, &values);
    values.zoom = &zoom;
    if (!host.place(preview, 400, 300) || !host.place(zoom, 100, 100)) {
        return false;
    }
    const std::unique_ptr<CQB_Image> picture = scan_cut_picture();
    preview.SetImage(picture.get());
    preview.SetZoom(CQB_VemoControlScanCutPreview::kFitWhole, 0);
    const tarnix::ui::ScanCutView& view = preview.Layout();
    const CQB_Point<double> grabbed = values.Point(values.mode, 2);
    const int x = static_cast<int>(std::lround(view.OriginX() + grabbed.x * view.scale));
    const int y = static_cast<int>(std::lround(view.OriginY() + grabbed.y * view.scale));
    HWND hwnd = preview.GetHwnd();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 15, y + 10));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, y + 20));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y + 20));
    report << kind << " points";
    char number[48];
    for (int n = 1; n <= 4; ++n) {
        const CQB_Point<double> p = values.Point(values.mode, n);
        std::snprintf(number, sizeof number, " %.1f %.1f", p.x, p.y);
        report << number;
    }
    std::snprintf(number, sizeof number, " scale %.5f origin %.1f %.1f\n", view.scale,
                  std::round(view.OriginX()), std::round(view.OriginY()));
    report << number;
    if (kind == "scan-cut-zoom") {
        return zoom.Buffer().Context().SavePng(path);
    }
    return preview.Buffer().Context().SavePng(path);
}

// The mat-template window's reading of the current document.
class ScriptMatTemplateOwner : public CQB_VemoMyCanvasPreviewOwner {
public:
    explicit ScriptMatTemplateOwner(const CQB_VemoDocument* document) : document_(document) {}
    const CQB_VemoDocument* GetCurrentDocument() const override { return document_; }

private:
    const CQB_VemoDocument* document_;
};

// The mat preview (400 x 300) of the current document at its width fit, a template holding a
// 2 x 1 in rectangle at (1, 1) on it; prints the zoom, the content size and both rulers.
bool mat_preview_png(CQB_VemoWorkspaceUI& workspace, Host& host, const CQB_FilePath& path,
                     std::ostream& report) {
    ScriptMatTemplateOwner owner(workspace.GetCurrentDocument());
    CQB_VemoObjectCanvas canvas;
    std::unique_ptr<CQB_VemoObjectShape> shape = rectangle(1, 1, 2, 1);
    shape->SetParent(&canvas);
    canvas.children.push_back(std::move(shape));
    canvas.UpdateBounds();
    CQB_VemoControlMyCanvasPreview preview(&owner);
    if (!host.place(preview, 400, 300)) {
        return false;
    }
    preview.SetObject(&canvas);
    preview.Render(0);
    int width = 0;
    int height = 0;
    preview.GetContentSize(&width, &height);
    char number[64];
    std::snprintf(number, sizeof number, "mat-preview zoom %.5f content %d %d top", preview.Zoom(),
                  width, height);
    report << number;
    for (int value : preview.TopRulerValues()) {
        report << " " << value;
    }
    report << " left";
    for (int value : preview.LeftRulerValues()) {
        report << " " << value;
    }
    report << "\n";
    const bool saved = preview.Buffer().Context().SavePng(path);
    preview.SetObject(nullptr);
    return saved;
}

}  // namespace

bool write_dialog_control_png(CQB_VemoWorkspaceUI& workspace, HWND main, const std::string& kind,
                              const CQB_FilePath& path, std::string* report, std::string* error) {
    Host host(main);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    bool known = true;
    bool written = false;
    if (kind == "gradient") {
        written = gradient_png(host, path, out);
    } else if (kind == "gradient-presets") {
        written = presets_png(host, path, out);
    } else if (kind == "lattice" || kind == "lattice-inverse") {
        written = lattice_png(workspace, host, kind == "lattice-inverse", path, out);
    } else if (kind == "line-style") {
        written = line_style_png(path, out);
    } else if (kind == "stones") {
        written = stones_png(host, path, out);
    } else if (kind == "image-fx") {
        written = image_fx_png(workspace, host, path, out);
    } else if (kind == "font-preview") {
        written = font_preview_png(workspace, host, path, out);
    } else if (kind == "swatch") {
        written = swatch_png(workspace, host, path, out);
    } else if (kind == "object-preview" || kind == "tile-preview" || kind == "weed-preview" ||
               kind == "mirror-preview" || kind == "nest-preview") {
        written = object_preview_png(workspace, host, kind, path, out);
    } else if (kind == "scan-cut" || kind == "scan-cut corners" || kind == "scan-cut marks" ||
               kind == "scan-cut-zoom") {
        written = scan_cut_png(host, kind == "scan-cut" ? "scan-cut corners" : kind, path, out);
    } else if (kind == "mat-preview") {
        written = mat_preview_png(workspace, host, path, out);
    } else {
        known = false;
    }
    if (!known) {
        *error = "unknown control " + kind + " (one of: " + kDialogControlKinds + ")";
        return false;
    }
    if (!written) {
        *error = "cannot write " + path.GetPathUtf8();
        return false;
    }
    *report = out.str();
    return true;
}

namespace {

// The control's kind, with the scan-and-cut preview's optional placement mode.
std::string control_png_kind(std::istringstream& line) {
    std::string kind;
    line >> kind;
    if (kind == "scan-cut") {
        const std::streampos before = line.tellg();
        std::string mode;
        line >> mode;
        if (mode == "corners" || mode == "marks") {
            kind += " " + mode;
        } else {
            line.clear();
            line.seekg(before);
        }
    }
    return kind;
}

void control_png_verb(script::Step& s) {
    const std::string kind = control_png_kind(s.line);
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    std::string report;
    std::string error;
    if (kind.empty() || path.empty()) {
        std::cerr << "tarnix: control-png needs a control (" << kDialogControlKinds
                  << ") and a path\n";
    } else if (!workspace) {
        std::cerr << "tarnix: control-png: the main window has no workspace\n";
    } else if (!write_dialog_control_png(*workspace, s.main, kind, script::script_path(path),
                                         &report, &error)) {
        std::cerr << "tarnix: control-png: " << error << "\n";
    } else {
        std::cout << "tarnix: " << report << std::flush;
    }
}

const script::VerbTable kDialogControlVerbs{
    "Dialog controls",
    "",
    {{"control-png", "control-png KIND PATH", control_png_verb,
      "one of the dialogs' custom-drawn controls rendered to a PNG, with a line of what it shows; "
      "the error names the kinds (among them `mat-preview`, the mat-template window's preview "
      "of the current document's mat with a 2 x 1 in template on it, and `scan-cut "
      "[corners|marks]`)"}}};

}  // namespace

}  // namespace tarnix::app
