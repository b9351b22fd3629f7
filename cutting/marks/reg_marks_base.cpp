// The registration-mark layout common to every mark kind: settings, their stores, the barcode
// and the drawing of built marks.
#include "cutting/marks/reg_marks_base.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/draw/draw_context.h"
#include "core/settings/prefs_manager.h"
#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/marks/barcode_services.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/output_transform.h"
#include "document/objects/shape_object.h"
#include "operations/boolean_operations.h"
#include "operations/break_apart.h"

namespace tarnix::cutting {
namespace {

constexpr const char* kKindWords[16] = {"2",     "3t", "3b", "4",   "1tl", "1tr",  "1bl",  "1br",
                                        "paper", "",   "",   "3ta", "",    "3tbr", "3bbr", "4c"};
// Kind 11 is read from its word but written as an empty text.
constexpr int kReadOnlyKind = 11;
constexpr const char* kOffsetLetters[3] = {"o", "p", "m"};
constexpr const char* kOffsetShortLetters[3] = {"o", "p", "g"};

BarcodeServices* g_barcode_services = nullptr;

// Settings-store names are kept to 95 characters, as the store's typed values require.
std::wstring key_name(const wchar_t* prefix, const wchar_t* suffix) {
    std::wstring name = prefix != nullptr ? prefix : L"";
    name += suffix;
    if (name.size() > 95) {
        name.resize(95);
    }
    return name;
}

// One debug-log line: a tag, the object's id and its bounds.
void log_object(CQB_LogFile* log, const char* tag, const CQB_VemoObject* object) {
    if (log == nullptr || object == nullptr) {
        return;
    }
    const CQB_VemoObject::Box& b = object->GetBounds();
    LogMessage(log, "%s %x %f,%f %f,%f", tag, object->GetId(), b.x1, b.y1, b.x2, b.y2);
}

void write_attr(CQB_XmlWriter& w, const char* name, bool first) {
    if (!first) {
        w.WriteRaw("\" ");
    }
    w.WriteRaw(name);
    w.WriteRaw("=\"");
}

// A further attribute with its value, as the writer writes a number of that type.
void write_real_attr(CQB_XmlWriter& w, const char* name, double value) {
    write_attr(w, name, false);
    w.WriteDouble(value);
}
void write_flag_attr(CQB_XmlWriter& w, const char* name, std::uint32_t value) {
    write_attr(w, name, false);
    w.WriteUInt32(value);
}
void write_int_attr(CQB_XmlWriter& w, const char* name, std::int32_t value) {
    write_attr(w, name, false);
    w.WriteInt32(value);
}

}  // namespace

const char* regmark_kind_word(std::int32_t kind) {
    if (kind < 0 || kind > 15 || kind == kReadOnlyKind || kKindWords[kind][0] == '\0') {
        return nullptr;
    }
    return kKindWords[kind];
}

bool regmark_kind_from_word(const std::string& word, std::int32_t& kind) {
    if (word.empty()) {
        return false;
    }
    for (std::int32_t i = 0; i < 16; ++i) {
        if (word == kKindWords[i]) {
            kind = i;
            return true;
        }
    }
    return false;
}

const char* regmark_offset_type_letter(std::int32_t type, bool short_form) {
    if (type < 0 || type > 2) {
        return nullptr;
    }
    return short_form ? kOffsetShortLetters[type] : kOffsetLetters[type];
}

bool regmark_offset_type_from_letter(const std::string& letter, std::int32_t& type) {
    for (std::int32_t i = 0; i < 3; ++i) {
        if (letter == kOffsetLetters[i]) {
            type = i;
            return true;
        }
    }
    return false;
}

void set_barcode_services(BarcodeServices* services) {
    g_barcode_services = services;
}

BarcodeServices* barcode_services() {
    return g_barcode_services;
}

}  // namespace tarnix::cutting

CQB_VemoRegMarksBase::CQB_VemoRegMarksBase(CQB_VemoCutter* cutter) : cutter_(cutter) {
    CQB_VemoRegMarksBase::ApplyDefaults();
}

CQB_VemoRegMarksBase::~CQB_VemoRegMarksBase() {
    ClearMarks(0);
}

void CQB_VemoRegMarksBase::ApplyDefaults() {
    shown_ = 0;
    sensitivity_ = 19;
    tuning_ = {0.625, 0.625, 0.625, 0.625};
    segment_sections_ = 0;
    use_segments_x_ = 0;
    use_segments_y_ = 0;
    offset_type_ = kFromObjects;
    options_ = {0, 1, 1};
    thickness_ = default_thickness_;
    size_ = default_size_;
    offset_ = default_offset_;
    segment_step_x_ = default_segment_step_x_;
    segment_step_y_ = default_segment_step_y_;
}

bool CQB_VemoRegMarksBase::BuildMarks(CQB_VemoDocument&, CQB_VemoPage&) {
    return false;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoRegMarksBase::BuildBarcodeShape(std::int32_t number,
                                                                        double x, double y) {
    tarnix::cutting::BarcodeServices* services = tarnix::cutting::barcode_services();
    if (services == nullptr) {
        return nullptr;
    }
    CQB_WString text;
    text.Format(L"%06d", number);
    CQB_LogFile* log = GetDebugLog();
    std::string svg;
    if (!services->BuildQRCodeSvg(text, svg) || svg.empty()) {
        return nullptr;
    }
    if (log != nullptr) {
        LogMessage(log, "%s", text.ToUtf8StdString().c_str());
        LogMessage(log, "%s", svg.c_str());
    }
    std::unique_ptr<CQB_VemoObject> group = services->ImportSvg(svg);
    // The first child is the symbol's white background; the second holds the dark modules.
    CQB_VemoObject* modules = group != nullptr ? group->GetChild(1) : nullptr;
    if (modules == nullptr) {
        return nullptr;
    }
    tarnix::cutting::log_object(log, "I", group.get());
    tarnix::cutting::log_object(log, "I", modules);
    CQB_VemoObjectUtilsBreakApart breaker;
    breaker.AddObject(modules, 0);
    std::unique_ptr<CQB_VemoObject> parts = breaker.BreakIntoLayer();
    if (parts == nullptr) {
        return nullptr;
    }
    tarnix::cutting::log_object(log, "B", parts.get());
    CQB_VemoObjectUtilsBoolOp joiner;
    joiner.AddObject(parts.get(), 0);
    std::unique_ptr<CQB_VemoObject> shape =
        joiner.Union(CQB_VemoObjectUtilsBoolOp::kSingleAsCopy).take();
    if (shape == nullptr) {
        return nullptr;
    }
    tarnix::cutting::log_object(log, "Q", shape.get());
    const double side = 1.0 / 2.54;
    shape->SetSize(side, side);
    shape->SetPosition(x / kInternalUnitsPerInch, y / kInternalUnitsPerInch);
    return shape;
}

void CQB_VemoRegMarksBase::draw_label(CQB_DrawContext& ctx, int corner, bool for_print) {
    cairo_t* cr = ctx.cr;
    const double k = kInternalUnitsPerInch;
    const CQB_VemoObjectShape* mark = marks_[static_cast<std::size_t>(corner)].get();
    if (mark == nullptr || mark->name.Length() == 0) {
        return;
    }
    double x = 0, y = 0, w = 0, h = 0;
    mark->GetPosition(&x, &y);
    mark->GetSize(&w, &h);
    double lx = 0, ly = 0;
    switch (corner) {
        case kTopLeft:
            lx = x - 0.15;
            ly = y + 0.1;
            break;
        case kTopRight:
            lx = x + w + 0.1;
            ly = y + 0.1;
            if (!for_print) {
                lx += top_right_label_offset_.x;
                ly += top_right_label_offset_.y;
            }
            break;
        case kBottomRight:
            lx = x + w + 0.1;
            ly = y + h;
            break;
        default:
            lx = x - 0.15;
            ly = y + h;
            break;
    }
    if (for_print) {
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_move_to(cr, std::trunc(lx * k), std::trunc(ly * k));
    cairo_show_text(cr, mark->name.ToUtf8StdString().c_str());
    cairo_new_path(cr);
}

void CQB_VemoRegMarksBase::begin_black_marks(CQB_DrawContext& ctx) {
    ++ctx.save_depth;
    ctx.current_color = CQB_Color();
    cairo_save(ctx.cr);
    cairo_set_source_rgb(ctx.cr, 0, 0, 0);
}

void CQB_VemoRegMarksBase::end_black_marks(CQB_DrawContext& ctx) {
    cairo_restore(ctx.cr);
    --ctx.save_depth;
}

void CQB_VemoRegMarksBase::raster_marks(CQB_DrawContext& ctx,
                                        const CQB_VemoOutputTransform& output) {
    cairo_set_line_width(ctx.cr, thickness_ / 25.4 * ctx.resolution[0]);
    for (auto& mark : marks_) {
        if (mark != nullptr) {
            mark->PrintRaster(&ctx, 0, output);
        }
    }
    for (auto& edge : segment_marks_) {
        for (auto& mark : edge) {
            mark->PrintRaster(&ctx, 0, output);
        }
    }
}

void CQB_VemoRegMarksBase::DrawOnCanvas(CQB_DrawContext& ctx) {
    draw_marks(ctx, false);
}

void CQB_VemoRegMarksBase::DrawForPrint(CQB_DrawContext& ctx) {
    draw_marks(ctx, true);
}

void CQB_VemoRegMarksBase::draw_marks(CQB_DrawContext& ctx, bool for_print) {
    if (ctx.cr == nullptr) {
        return;
    }
    const double width = thickness_ / 25.4 * kInternalUnitsPerInch;
    auto draw_mark = [&](CQB_VemoObject& mark, std::uint32_t flags) {
        if (for_print) {
            mark.SetStrokeWidth(width);
        }
        mark.Draw(ctx, flags, nullptr, nullptr);
    };
    begin_black_marks(ctx);
    for (int corner = 0; corner < 4; ++corner) {
        if (CQB_VemoObjectShape* mark = marks_[static_cast<std::size_t>(corner)].get()) {
            draw_mark(*mark, DRAW_STROKE | DRAW_FILL);
            draw_label(ctx, corner, for_print);
        }
    }
    for (auto& edge : segment_marks_) {
        for (auto& mark : edge) {
            draw_mark(*mark, DRAW_FILL);
        }
    }
    for (auto& mark : fifth_segment_marks_) {
        draw_mark(*mark, DRAW_FILL);
    }
    const int order[] = {8, 1, 3, 2, 4, 5, 6, 7};
    for (int place : order) {
        CQB_VemoObject* object = GetAttached(place);
        const bool barcode_part = place >= 1 && place <= 6;
        if (object == nullptr || (barcode_part && use_barcode_ == 0)) {
            continue;
        }
        std::uint32_t flags = DRAW_FILL;
        if (for_print) {
            flags =
                place == 8 ? (DRAW_OUTPUT | DRAW_FILL) : (DRAW_OUTPUT | DRAW_FILL | DRAW_STROKE);
        }
        object->Draw(ctx, flags, nullptr, nullptr);
    }
    end_black_marks(ctx);
}

void CQB_VemoRegMarksBase::DrawImagesForPrint(CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return;
    }
    // The drawing context carries the resolution the page is being rendered at.
    const CQB_VemoOutputTransform output = CQB_VemoOutputTransform::AtResolution(ctx.resolution[0]);
    raster_marks(ctx, output);
    for (auto& mark : fifth_segment_marks_) {
        mark->PrintRaster(&ctx, 0, output);
    }
    const int order[] = {1, 3, 2, 4, 5, 6, 7, 8};
    for (int place : order) {
        CQB_VemoObject* object = GetAttached(place);
        const bool barcode_part = place >= 1 && place <= 6;
        if (object != nullptr && (!barcode_part || use_barcode_ != 0)) {
            object->PrintRaster(&ctx, 0, output);
        }
    }
}

void CQB_VemoRegMarksBase::DrawGuideStrokes(CQB_DrawContext& ctx,
                                            const CQB_VemoDocument& document) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return;
    }
    const double k = kInternalUnitsPerInch;
    const double left = frame_[0], top = frame_[1], right = frame_[2], bottom = frame_[3];
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    // Orientation code 1 is the turned (landscape) sheet.
    if (document.orientation == 1) {
        cairo_move_to(cr, left * k, (top - 2) * k);
        cairo_line_to(cr, (left + 1) * k, (top - 2) * k);
        cairo_move_to(cr, right * k, (bottom + 2) * k);
        cairo_line_to(cr, (right - 1) * k, (bottom + 2) * k);
    } else {
        cairo_move_to(cr, (left - 2) * k, bottom * k);
        cairo_line_to(cr, (left - 2) * k, (bottom - 1) * k);
        cairo_move_to(cr, (right + 2) * k, top * k);
        cairo_line_to(cr, (right + 2) * k, (top + 1) * k);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool CQB_VemoRegMarksBase::FitsInside(double left, double top, double right, double bottom) const {
    for (int corner = 0; corner < 4; ++corner) {
        const CQB_VemoObjectShape* mark = marks_[corner].get();
        if (mark == nullptr) {
            continue;
        }
        double x = 0, y = 0, w = 0, h = 0;
        mark->GetPosition(&x, &y);
        mark->GetSize(&w, &h);
        const bool fails_left = left > x;
        const bool fails_top = top > y;
        const bool fails_right = x + w > right;
        const bool fails_bottom = y + h > bottom;
        switch (corner) {
            case kTopLeft:
                if (fails_left || fails_top) {
                    return false;
                }
                break;
            case kTopRight:
                if (fails_right || fails_top) {
                    return false;
                }
                break;
            case kBottomLeft:
                if (fails_left || fails_bottom) {
                    return false;
                }
                break;
            default:
                if (fails_right || fails_bottom) {
                    return false;
                }
                break;
        }
    }
    return true;
}

namespace {

// `value` into `field` when it lies in [low, high]; a NaN never does.
bool set_within(double& field, double value, double low, double high) {
    if (!(value >= low && value <= high)) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

bool CQB_VemoRegMarksBase::SetOffset(double value) {
    return set_within(offset_, value, offset_min_, offset_max_);
}

bool CQB_VemoRegMarksBase::SetSize(double value) {
    return set_within(size_, value, size_min_, size_max_);
}

bool CQB_VemoRegMarksBase::SetThickness(double value) {
    return set_within(thickness_, value, thickness_min_, thickness_max_);
}

bool CQB_VemoRegMarksBase::SetSegmentStepX(double value) {
    return set_within(segment_step_x_, value, 0.0, std::numeric_limits<double>::infinity());
}

bool CQB_VemoRegMarksBase::SetSegmentStepY(double value) {
    return set_within(segment_step_y_, value, 0.0, std::numeric_limits<double>::infinity());
}

bool CQB_VemoRegMarksBase::SetBarcodeText(const CQB_WString& text) {
    if (!barcode_text_.Equals(text.c_str(), true)) {
        barcode_text_.Assign(text);
        barcode_text_changed_ = 1;
    }
    return true;
}

bool CQB_VemoRegMarksBase::set_tuning(int index, double value) {
    return set_within(tuning_[static_cast<std::size_t>(index)], value, 0.3, 4.0);
}

bool CQB_VemoRegMarksBase::SetLayoutKind(std::int32_t kind) {
    layout_kind_ = kind;
    return true;
}

CQB_VemoRegMarksBase::EditValues CQB_VemoRegMarksBase::GetEditValues() const {
    return {layout_kind_,    thickness_,       size_,           offset_,
            offset_type_,    use_segments_x_,  use_segments_y_, segment_step_x_,
            segment_step_y_, use_barcode_,     barcode_number_, barcode_text_,
            sensitivity_,    shown_,           segment_sections_, tuning_,
            options_};
}

void CQB_VemoRegMarksBase::RestoreEditValues(const EditValues& values) {
    layout_kind_ = values.layout_kind;
    thickness_ = values.thickness;
    size_ = values.size;
    offset_ = values.offset;
    offset_type_ = values.offset_type;
    use_segments_x_ = values.use_segments_x;
    use_segments_y_ = values.use_segments_y;
    segment_step_x_ = values.segment_step_x;
    segment_step_y_ = values.segment_step_y;
    use_barcode_ = values.use_barcode;
    barcode_number_ = values.barcode_number;
    barcode_text_.Assign(values.barcode_text);
    sensitivity_ = values.sensitivity;
    shown_ = values.shown;
    segment_sections_ = values.segment_sections;
    tuning_ = values.tuning;
    options_ = values.options;
}

bool CQB_VemoRegMarksBase::WriteSettings(const wchar_t* prefix, CQB_PrefsManager& store) const {
    using tarnix::cutting::key_name;
    store.WriteDouble(key_name(prefix, L"_offset").c_str(), offset_);
    store.WriteDouble(key_name(prefix, L"_size").c_str(), size_);
    store.WriteDouble(key_name(prefix, L"_thick").c_str(), thickness_);
    store.WriteBool(key_name(prefix, L"_seg_marks").c_str(), use_segments_x_ != 0);
    store.WriteDouble(key_name(prefix, L"_segx").c_str(), segment_step_x_);
    store.WriteDouble(key_name(prefix, L"_segy").c_str(), segment_step_y_);
    store.WriteDword(key_name(prefix, L"_sens").c_str(), sensitivity_);
    store.WriteDword(key_name(prefix, L"_offset_type").c_str(), offset_type_);
    return true;
}

bool CQB_VemoRegMarksBase::ReadSettings(const wchar_t* prefix, CQB_PrefsManager& store) {
    using tarnix::cutting::key_name;
    store.ReadDouble(key_name(prefix, L"_offset").c_str(), offset_);
    store.ReadDouble(key_name(prefix, L"_size").c_str(), size_);
    store.ReadDouble(key_name(prefix, L"_thick").c_str(), thickness_);
    bool segments = use_segments_x_ != 0;
    if (store.ReadBool(key_name(prefix, L"_seg_marks").c_str(), segments)) {
        use_segments_x_ = segments ? 1 : 0;
    }
    store.ReadDouble(key_name(prefix, L"_segx").c_str(), segment_step_x_);
    store.ReadDouble(key_name(prefix, L"_segy").c_str(), segment_step_y_);
    store.ReadDword(key_name(prefix, L"_sens").c_str(), sensitivity_);
    store.ReadDword(key_name(prefix, L"_offset_type").c_str(), offset_type_);
    return true;
}

void CQB_VemoRegMarksBase::WriteXmlAttributes(CQB_XmlWriter& w) const {
    using tarnix::cutting::write_attr;
    using tarnix::cutting::write_flag_attr;
    using tarnix::cutting::write_int_attr;
    using tarnix::cutting::write_real_attr;
    write_attr(w, "ty", true);
    const char* letter = tarnix::cutting::regmark_offset_type_letter(offset_type_, true);
    w.WriteRaw(letter != nullptr ? letter : "");
    write_real_attr(w, "mg", offset_);
    write_real_attr(w, "sz", size_);
    write_real_attr(w, "th", thickness_);
    write_flag_attr(w, "usx", use_segments_x_);
    write_real_attr(w, "sx", segment_step_x_);
    write_flag_attr(w, "usy", use_segments_y_);
    write_real_attr(w, "sy", segment_step_y_);
    write_flag_attr(w, "scc", segment_sections_);
    write_int_attr(w, "sen", sensitivity_);
    write_flag_attr(w, "ubc", use_barcode_);
    write_int_attr(w, "bc", barcode_number_);
}

void CQB_VemoRegMarksBase::SetSensitivity(std::int32_t value) {
    if (value >= -24 && value <= 24) {
        sensitivity_ = value;
    }
}

void CQB_VemoRegMarksBase::ClearMarks(std::uint32_t keep_attached) {
    for (auto& mark : marks_) {
        mark.reset();
    }
    for (int place = 1; place <= kAttachedCount; ++place) {
        const bool barcode_place = place == 1 || place == 2 || place == 5 || place == 6;
        if (!barcode_place || (keep_attached & 1) == 0) {
            attached_[static_cast<std::size_t>(place - 1)].reset();
        }
    }
    for (auto& edge : segment_marks_) {
        edge.clear();
    }
    fifth_segment_marks_.clear();
    for (auto& positions : segment_positions_) {
        positions.clear();
    }
}

std::size_t CQB_VemoRegMarksBase::GetSegmentPositionCount(int axis) const {
    // Both edges of a pair carry the same run; one may be left out by a layout.
    if (axis == 0) {
        return std::max(segment_positions_[kEdgeTop].size(),
                        segment_positions_[kEdgeBottom].size());
    }
    return std::max(segment_positions_[kEdgeLeft].size(), segment_positions_[kEdgeRight].size());
}

void CQB_VemoRegMarksBase::SetDefaults(double thickness, double size, double offset) {
    default_thickness_ = thickness;
    default_size_ = size;
    default_offset_ = offset;
}

void CQB_VemoRegMarksBase::SetDefaultSegmentSteps(double x, double y) {
    default_segment_step_x_ = x;
    default_segment_step_y_ = y;
}

void CQB_VemoRegMarksBase::SetThicknessRange(double minimum, double maximum) {
    thickness_min_ = minimum;
    thickness_max_ = maximum;
}

CQB_VemoObject* CQB_VemoRegMarksBase::GetAttached(int place) const {
    if (place < 1 || place > kAttachedCount) {
        return nullptr;
    }
    return attached_[static_cast<std::size_t>(place - 1)].get();
}

void CQB_VemoRegMarksBase::SetAttached(int place, std::unique_ptr<CQB_VemoObject> object) {
    if (place < 1 || place > kAttachedCount) {
        return;
    }
    attached_[static_cast<std::size_t>(place - 1)] = std::move(object);
}

void CQB_VemoRegMarksBase::store_printed_position(Corner corner, double internal_x,
                                                  double internal_y) {
    if (cutter_ != nullptr) {
        printed_[corner] = {cutter_->InternalToDeviceX(internal_x),
                            cutter_->InternalToDeviceY(internal_y)};
    } else {
        // Without a cutter the default device resolution stands in.
        printed_[corner] = {1016.0 * internal_x / kInternalUnitsPerInch,
                            1016.0 * internal_y / kInternalUnitsPerInch};
    }
}
