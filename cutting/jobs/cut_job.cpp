// The cut job: its cut objects with their tool data, joins with the next job, bounds, swatch and
// preset counts.
#include "cutting/jobs/cut_job.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/detail/cut_type.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/derived_objects.h"
#include "document/objects/object.h"

namespace {

using tarnix::cutting::detail::cut_type_of;
using tarnix::document::GetCutObject;

// Substitutes recorded for a job's substitute job also serve the job.
void install_substitute_lookup() {
    static const bool installed = [] {
        tarnix::document::set_cut_job_parent_lookup(
            [](const CQB_VemoCutJob* job) { return job != nullptr ? job->substitute_job : nullptr; });
        return true;
    }();
    (void)installed;
}

// Bytes per pixel of a 24- or 32-bit image whose buffer holds all its pixels; 0 otherwise.
std::size_t usable_depth(const CQB_Image& image) {
    const std::size_t bytes = image.bits_per_pixel == 24 ? 3 : image.bits_per_pixel == 32 ? 4 : 0;
    if (bytes == 0 || !image.pixels || image.width == 0 || image.height == 0 ||
        std::size_t(image.width) * image.height * bytes > image.byte_size) {
        return 0;
    }
    return bytes;
}

void fill_solid(CQB_Image& image, CQB_Color colour) {
    const std::size_t bytes = usable_depth(image);
    if (bytes == 0) {
        return;
    }
    const std::uint32_t packed = colour.ToColorRef();
    const std::uint8_t pixel[4] = {std::uint8_t(packed & 0xFF), std::uint8_t((packed >> 8) & 0xFF),
                                   std::uint8_t((packed >> 16) & 0xFF), 255};
    std::uint8_t* out = image.pixels.get();
    for (std::size_t i = 0; i < std::size_t(image.width) * image.height; ++i, out += bytes) {
        std::memcpy(out, pixel, bytes);
    }
}

// White with a red diagonal from the top-left corner: the swatch of an object without colour.
void fill_no_colour(CQB_Image& image) {
    if (usable_depth(image) == 0) {
        return;
    }
    CQB_DrawContext ctx;
    if (!ctx.CreateSurface(int(image.width), int(image.height), 1)) {
        return;
    }
    const win::RECT all{0, 0, int(image.width), int(image.height)};
    ctx.FillRect(all, 0x00FFFFFF);
    cairo_set_source_rgb(ctx.cr, 1.0, 0.0, 0.0);
    cairo_set_line_width(ctx.cr, 1.0);
    cairo_move_to(ctx.cr, 0.0, 0.0);
    cairo_line_to(ctx.cr, double(image.width), double(image.height));
    cairo_stroke(ctx.cr);
    CQB_Image drawn;
    if (ctx.CopyToImage(drawn)) {
        drawn.PasteInto(image, 0, 0);
    }
    ctx.Release();
}

// The fill pattern's picture resized to the swatch; a picture that cannot be read leaves the
// swatch as it was.
void load_pattern_swatch(const CQB_VemoObject& object, CQB_Image& image) {
    CQB_VemoPatternFill* fill = nullptr;
    if (object.GetPatternFill(&fill) != 0 || fill == nullptr) {
        return;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    CQB_Image picture;
    if (!fill->LoadImage(picture) || !picture.Resize(width, height, false) ||
        picture.width != image.width || picture.height != image.height) {
        return;
    }
    image.CopyPixelsFrom(picture);
}

// Draws the object's colour; false when its fill or stroke kind has no swatch.
void draw_swatch_of(const CQB_VemoObject& object, std::int32_t source, CQB_Image& image) {
    if (source == CQB_VemoCutJob::kSwatchFill) {
        std::uint32_t type = kFillNone;
        object.GetFillType(&type);
        if (type == kFillColor) {
            CQB_Color colour;
            object.GetFillColor(&colour);
            fill_solid(image, colour);
        } else if (type == kFillNone) {
            fill_no_colour(image);
        } else if (type == kFillPattern) {
            load_pattern_swatch(object, image);
        }
    } else if (source == CQB_VemoCutJob::kSwatchStroke) {
        std::uint32_t type = kStrokeNone;
        object.GetStrokeType(&type);
        if (type == kStrokeColor || type == kStrokePen) {
            CQB_Color colour;
            object.GetStrokeColor(&colour);
            fill_solid(image, colour);
        } else if (type == kStrokeNone) {
            fill_no_colour(image);
        }
    }
}

const CQB_VemoCutMaterialPreset* as_cut_preset(const tarnix::document::CutMaterialPreset* preset,
                                               CQB_VemoCutMaterialPreset& converted) {
    if (preset == nullptr) {
        return nullptr;
    }
    if (const auto* own = dynamic_cast<const CQB_VemoCutMaterialPreset*>(preset)) {
        return own;
    }
    converted.CopyFrom(*preset);
    return &converted;
}

}  // namespace

CQB_VemoCutJob::CQB_VemoCutJob(std::int32_t kind) : tool_kind(kind) {
    install_substitute_lookup();
}

CQB_VemoCutJob::~CQB_VemoCutJob() {
    ClearCutObjects();
}

void CQB_VemoCutJob::BuildCutObjects(std::vector<CQB_VemoObject*>& out, std::uint32_t build_flags) {
    const bool with_tool_data = (build_flags & kBuildWithToolData) != 0 && list != nullptr;
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::unique_ptr<CQB_VemoObject> taken;
        CQB_VemoObject* cut = GetCutObject(*object, build_flags, this, &taken);
        if (taken != nullptr) {
            detached_cut_objects_.push_back(std::move(taken));
        }
        if (cut == nullptr) {
            continue;
        }
        if (with_tool_data) {
            const tarnix::document::CutMaterialPreset* preset =
                (flags & kMaterialJob) != 0 ? object->GetMaterialPreset() : nullptr;
            cut->SetToolData(CreateToolDataForObject(list, *cut, preset, *this));
        }
        out.push_back(cut);
    }
    if (with_tool_data) {
        for (const auto& extra : extra_cut_objects) {
            const tarnix::document::CutMaterialPreset* preset =
                (flags & kMaterialJob) != 0 ? extra->GetMaterialPreset() : nullptr;
            extra->SetToolData(CreateToolDataForObject(list, *extra, preset, *this));
        }
    }
}

void CQB_VemoCutJob::ClearCutObjects() {
    extra_cut_objects.clear();
    detached_cut_objects_.clear();
}

void CQB_VemoCutJob::ExtractDrawObjects(std::int32_t tool_number,
                                        std::vector<CQB_VemoObject*>* out) {
    auto kept = objects.begin();
    for (CQB_VemoObject* object : objects) {
        CQB_VemoObject* cut =
            object != nullptr ? GetCutObject(*object, 0, this, nullptr) : nullptr;
        bool take = false;
        if (cut != nullptr && cut_type_of(*cut) == kDraw) {
            std::uint32_t tool = 0;
            cut->GetTool(&tool);
            take = tool_number == -1 || (tool_number >= 0 && tool == std::uint32_t(tool_number));
        }
        if (take) {
            if (out != nullptr) {
                out->push_back(object);
            }
        } else {
            *kept++ = object;
        }
    }
    objects.erase(kept, objects.end());
}

void CQB_VemoCutJob::CopyValues(const CQB_VemoCutJob& from, std::uint32_t mask) {
    if (&from == this) {
        return;
    }
    if (mask & kCopyToolKind) {
        tool_kind = from.tool_kind;
    }
    if (mask & kCopyFlags) {
        flags = from.flags;
    }
    if (mask & kCopyHolder) {
        holder_index = from.holder_index;
    }
    if (mask & kCopyColor) {
        color = from.color;
    }
    if (mask & kCopyMaterialPreset) {
        SetMaterialPreset(from.material_preset.get());
    }
    if (mask & kCopyToolData) {
        tool_data.CopyFrom(from.tool_data);
        second_tool_data.CopyFrom(from.second_tool_data);
    }
    if (mask & kCopyPen) {
        SetPen(from.pen.get());
    }
    if (mask & kCopyName) {
        name.Assign(from.name);
    }
}

std::unique_ptr<CQB_VemoCutJob> CQB_VemoCutJob::CreateFrom(const CQB_VemoCutJob& job) {
    auto copy = std::make_unique<CQB_VemoCutJob>(job.tool_kind);
    copy->holder_index = job.holder_index;
    copy->tile_rect = job.tile_rect;
    copy->tile = job.tile;
    copy->SetPen(job.pen.get());
    copy->SetMaterialPreset(job.material_preset.get());
    copy->name.Assign(job.name);
    copy->color = job.color;
    copy->flags = job.flags;
    copy->objects = job.objects;
    return copy;
}

void CQB_VemoCutJob::SetPen(const CQB_VemoPen* source) {
    if (source == nullptr) {
        pen.reset();
        return;
    }
    if (pen.get() == source) {
        pen->holder = holder_index;
        return;
    }
    if (pen == nullptr) {
        pen = std::make_unique<CQB_VemoPen>();
    }
    pen->Assign(*source);
    pen->holder = holder_index;
}

void CQB_VemoCutJob::SetMaterialPreset(const CQB_VemoCutMaterialPreset* source) {
    if (source == nullptr) {
        material_preset.reset();
        return;
    }
    if (material_preset.get() == source) {
        return;
    }
    if (material_preset == nullptr) {
        material_preset = std::make_unique<CQB_VemoCutMaterialPreset>();
    }
    *material_preset = *source;
}

bool CQB_VemoCutJob::CanJoinNextJob() const {
    const CQB_VemoCutJob* next = list != nullptr ? list->GetNextJob(this) : nullptr;
    if (next == nullptr || next->tool_kind != tool_kind) {
        return false;
    }
    if ((flags & kColorJob) != 0 && (next->flags & kColorJob) != 0 &&
        !color.IsEqual(next->color)) {
        return false;
    }
    return (flags & kJoinedWithNext) != 0 && (next->flags & kJoinedWithNext) != 0;
}

int CQB_VemoCutJob::CountJoinedJobs() const {
    if ((flags & kJoinedWithNext) == 0) {
        return 0;
    }
    int count = 0;
    // Each step moves to a later job of the list, so the walk ends with the list.
    for (const CQB_VemoCutJob* job = this; job->CanJoinNextJob(); job = list->GetNextJob(job)) {
        ++count;
    }
    return count;
}

bool CQB_VemoCutJob::GetBounds(tarnix::geometry::Box& box) const {
    bool found = false;
    for (const CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        const tarnix::geometry::Box& own = object->GetBounds();
        const bool bare_point = own.x2 - own.x1 == 0 && own.y2 - own.y1 == 0;
        if (bare_point) {
            if (!found) {
                box = own;
            }
            continue;
        }
        if (found) {
            box.widen(own);
        } else {
            box = own;
            found = true;
        }
    }
    return found;
}

void CQB_VemoCutJob::RenderThumbnail(CQB_Image& image) const {
    // A key-cut object lets the object after it show through, so the first object that is not
    // one decides the swatch.
    for (const CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        draw_swatch_of(*object, color_source, image);
        if (cut_type_of(*object) != kColorLayerKeyCut) {
            break;
        }
    }
}

void CQB_VemoCutJob::CountMaterialPresets(PresetCounts& counts,
                                          const CQB_VemoCutter* cutter) const {
    counts.clear();
    counts[nullptr] = 0;
    for (const CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        CQB_VemoCutMaterialPreset converted;
        const CQB_VemoCutMaterialPreset* preset =
            as_cut_preset(object->GetMaterialPreset(), converted);
        if (preset == nullptr) {
            ++counts[nullptr];
            continue;
        }
        if (cutter == nullptr) {
            continue;
        }
        const std::int32_t index = cutter->MatchMaterialPresetIndex(preset);
        if (const CQB_VemoCutMaterialPreset* own =
                index >= 0 ? cutter->GetMaterialPresetAt(index) : nullptr) {
            ++counts[own];
        }
    }
}
