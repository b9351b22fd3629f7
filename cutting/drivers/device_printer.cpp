// The print-and-cut page on a printer: objects scaled from internal units to the printer's dots,
// turned for portrait sheets, and the registration marks the cutter will look for.
#include "cutting/drivers/device_printer.h"

#include <cairo.h>

#include <numbers>

#include "core/draw/draw_context.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/jobs/cut_object_processor.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"

namespace {

// The marks of the user's current cutter model; null when there is none.
CQB_VemoRegMarksBase* current_reg_marks() {
    CQB_VemoCutter* cutter = GetUserCurrentCutter();
    CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    return model != nullptr ? model->GetRegMarks() : nullptr;
}

// The page's cuttable objects, with groups that clip or mask their children kept whole so that
// the clip path or mask still applies when they are drawn.
void collect_print_sources(CQB_VemoObject& object, CQB_VemoCutObjectProcessor::ObjectList& out) {
    std::uint32_t mode = 0;
    object.GetClipMode(&mode);
    if (!object.children.empty() && (mode == 1 || mode == 2)) {
        if (object.IsVisible()) {
            out.push_back(&object);
        }
        return;
    }
    if (dynamic_cast<CQB_VemoObjectRoot*>(&object) != nullptr ||
        dynamic_cast<CQB_VemoObjectGroup_Base*>(&object) != nullptr) {
        for (const auto& child : object.children) {
            collect_print_sources(*child, out);
        }
        return;
    }
    object.CollectCuttable(out);
}

}  // namespace

CQB_VemoDevicePrinter::CQB_VemoDevicePrinter() = default;
CQB_VemoDevicePrinter::~CQB_VemoDevicePrinter() = default;

bool CQB_VemoDevicePrinter::BeginPrint(win::HWND window, std::int32_t,
                                       tarnix::cutting::PrintProgress* progress,
                                       win::HDC printer_dc) {
    window_ = window;
    progress_ = progress;
    if (progress_ != nullptr) {
        progress_->EnableButtons(false);
    }
    page_count_ = 0;
    CQB_DrawContext ctx;
    ctx.CreateSurface(1, 1, 3, printer_dc);
    ctx.Release();
    return true;
}

void CQB_VemoDevicePrinter::DrawObjectTree(CQB_VemoObject& object, CQB_DrawContext& ctx,
                                           std::uint32_t flags) {
    CQB_VemoObject::DrawObjectWithClipping(ctx, object, flags);
}

bool CQB_VemoDevicePrinter::PrintDocument(CQB_VemoDocument& document, CQB_VemoPage* page,
                                          const tarnix::cutting::PrintParameters& p, std::int32_t,
                                          win::HDC printer_dc) {
    if (page == nullptr) {
        return false;
    }
    // A printer reporting no resolution would scale the page to nothing (or divide by zero).
    if (p.dots_per_inch_x <= 0 || p.dots_per_inch_y <= 0) {
        return false;
    }
    CQB_DrawContext ctx;
    if (!ctx.CreateSurface(1, 1, 3, printer_dc) || ctx.cr == nullptr) {
        return false;
    }
    PreparePage(document, *page, p);
    DrawPreparedPage(ctx, document, p);
    ReleasePreparedPage();
    ++page_count_;
    ctx.Release();
    return true;
}

bool CQB_VemoDevicePrinter::PreparePage(CQB_VemoDocument& document, CQB_VemoPage& page,
                                        const tarnix::cutting::PrintParameters& p) {
    prepared_ = std::make_unique<CQB_VemoCutObjectProcessor>();
    prepared_objects_.clear();
    if (CQB_VemoObject* root = page.GetRoot()) {
        CQB_VemoCutObjectProcessor::ObjectList sources;
        collect_print_sources(*root, sources);
        prepared_->SetSourceObjects(sources);
    }
    CQB_VemoCutObjectProcessorOptions options;
    options.left = 0;
    options.right = 12;
    options.top = 0;
    options.bottom = 12;
    options.simplify_threshold = 0.2;
    options.simplify = 0;
    options.weld = 1;
    options.crop = 0;
    options.dash = 1;
    options.include_images = p.with_images ? 1 : 0;
    prepared_->Process(options);
    std::uint32_t collect = CQB_VemoCutObjectProcessor::kSkipPrintCutCut;
    if (p.selection_only) {
        collect |= CQB_VemoCutObjectProcessor::kSelectedOnly;
    }
    prepared_->CollectOutputObjects(prepared_objects_, collect);
    prepared_canvas_ = p.with_images ? page.canvas_object.get() : nullptr;
    prepared_marks_ = false;
    if (p.print_marks) {
        if (CQB_VemoRegMarksBase* marks = current_reg_marks()) {
            marks->BuildMarks(document, page);
            prepared_marks_ = true;
        }
    }
    return true;
}

void CQB_VemoDevicePrinter::ReleasePreparedPage() {
    prepared_objects_.clear();
    prepared_canvas_ = nullptr;
    prepared_marks_ = false;
    prepared_.reset();
}

void CQB_VemoDevicePrinter::DrawPreparedPage(CQB_DrawContext& ctx, const CQB_VemoDocument& document,
                                             const tarnix::cutting::PrintParameters& p) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr || p.dots_per_inch_x <= 0 || p.dots_per_inch_y <= 0) {
        return;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    const double k = kInternalUnitsPerInch;
    const double fx = p.dots_per_inch_x / k;
    const double fy = p.dots_per_inch_y / k;
    ctx.resolution[0] = p.dots_per_inch_x;
    ctx.resolution[1] = p.dots_per_inch_y;

    cairo_save(cr);
    if (document.orientation != 1) {
        // Portrait sheets go through the printer turned.
        const double media_height = CQB_VemoDocument::ThousandthsToUnits(document.mat_height);
        cairo_translate(cr, k * media_height * fx, 0);
        cairo_rotate(cr, std::numbers::pi / 2);
    }
    cairo_scale(cr, fx, fy);
    cairo_translate(cr, -p.physical_offset_x / fx, -p.physical_offset_y / fy);

    if (prepared_canvas_ != nullptr) {
        prepared_canvas_->Draw(ctx, tarnix::cutting::kPrintRenderFlags, nullptr, nullptr);
    }
    const std::uint32_t flags =
        p.outline ? tarnix::cutting::kPrintOutlineRenderFlags : tarnix::cutting::kPrintRenderFlags;
    for (CQB_VemoObject* object : prepared_objects_) {
        DrawObjectTree(*object, ctx, flags);
    }
    if (prepared_marks_) {
        if (CQB_VemoRegMarksBase* marks = current_reg_marks()) {
            marks->DrawForPrint(ctx);
        }
    }
    cairo_restore(cr);
}
