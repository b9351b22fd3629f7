// CQB_VemoCutJob: one pass of the cutter over a set of design objects with one tool setting,
// colour or material preset.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/tool_data.h"
#include "geometry/kit/box.h"

class CQB_Image;
class CQB_VemoCutJobList;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutter;
class CQB_VemoObject;
struct CQB_VemoPen;

// The job does not own its design objects; it owns the cut objects made for it alone, its copies
// of the pen, material preset and tool data, and its name.
struct CQB_VemoCutJob {
    // Flags.
    static constexpr std::uint32_t kColorJob = 0x1;
    static constexpr std::uint32_t kMaterialJob = 0x2;
    static constexpr std::uint32_t kJoinedWithNext = 0x8;
    static constexpr std::uint32_t kBothHolders = 0x10;
    // Tool kinds.
    static constexpr std::int32_t kToolCut = 0;
    static constexpr std::int32_t kToolDraw = 1;
    // Flags of BuildCutObjects beyond those of GetCutObject: give every cut object its tool data.
    static constexpr std::uint32_t kBuildWithToolData = 0x20;
    // Masks of CopyValues.
    static constexpr std::uint32_t kCopyToolKind = 0x1;
    static constexpr std::uint32_t kCopyFlags = 0x2;
    static constexpr std::uint32_t kCopyHolder = 0x4;
    static constexpr std::uint32_t kCopyColor = 0x8;
    static constexpr std::uint32_t kCopyMaterialPreset = 0x10;
    static constexpr std::uint32_t kCopyToolData = 0x20;
    static constexpr std::uint32_t kCopyPen = 0x40;
    static constexpr std::uint32_t kCopyName = 0x80;
    // Colour sources of the swatch.
    static constexpr std::int32_t kSwatchFill = 0;
    static constexpr std::int32_t kSwatchStroke = 1;

    // Preset to count; the null key counts the objects without a preset.
    using PresetCounts = std::map<const CQB_VemoCutMaterialPreset*, int>;

    explicit CQB_VemoCutJob(std::int32_t tool_kind);
    CQB_VemoCutJob(const CQB_VemoCutJob&) = delete;
    CQB_VemoCutJob& operator=(const CQB_VemoCutJob&) = delete;
    ~CQB_VemoCutJob();

    // Appends the cut object of every object, in order (flags of GetCutObject, plus
    // kBuildWithToolData). Dashed copies detached by the call stay with the job.
    void BuildCutObjects(std::vector<CQB_VemoObject*>& out, std::uint32_t flags);
    void ClearCutObjects();
    // Takes the draw objects of the tool number (any with -1) out of the job.
    void ExtractDrawObjects(std::int32_t tool_number, std::vector<CQB_VemoObject*>* out);
    void CopyValues(const CQB_VemoCutJob& from, std::uint32_t mask);
    // Same kind, holder, tile, pen, preset, name, colour, flags and objects; no tool data, extra
    // cut objects, colour source or list.
    static std::unique_ptr<CQB_VemoCutJob> CreateFrom(const CQB_VemoCutJob& job);
    void SetPen(const CQB_VemoPen* source);
    void SetMaterialPreset(const CQB_VemoCutMaterialPreset* source);
    bool CanJoinNextJob() const;
    int CountJoinedJobs() const;
    // Union of the objects' boxes that are not a bare point.
    bool GetBounds(tarnix::geometry::Box& box) const;
    // A colour swatch in a 24- or 32-bit image.
    void RenderThumbnail(CQB_Image& image) const;
    void CountMaterialPresets(PresetCounts& counts, const CQB_VemoCutter* cutter) const;

    std::vector<CQB_VemoObject*> objects;
    std::vector<std::unique_ptr<CQB_VemoObject>> extra_cut_objects;
    std::vector<CQB_VemoObject*> spare_objects;
    std::uint32_t flags = 0;
    std::int32_t holder_index = 0;
    std::array<std::int32_t, 4> tile_rect{};
    std::uint8_t tile = 0;
    std::unique_ptr<CQB_VemoPen> pen;
    std::unique_ptr<CQB_VemoCutMaterialPreset> material_preset;
    std::int32_t tool_kind;
    CQB_WString name;
    CQB_VemoCutterSettingsToolData tool_data{CQB_VemoCutterSettingsToolData::kKindCut, 0, nullptr};
    CQB_VemoCutterSettingsToolData second_tool_data{CQB_VemoCutterSettingsToolData::kKindCut, 0,
                                                    nullptr};
    std::int32_t color_source = kSwatchFill;
    CQB_Color color;
    const CQB_VemoCutJob* substitute_job = nullptr;
    CQB_VemoCutJobList* list = nullptr;

private:
    std::vector<std::unique_ptr<CQB_VemoObject>> detached_cut_objects_;
};
