// CQB_VemoCutter_CutPlugin: a cutter described by a definition file in the user's plug-in folder
// and driven through a library from the installed plug-in folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_cricut.h"
#include "cutting/catalogue/material_preset.h"

namespace tarnix::cutting {
inline constexpr std::int32_t kCutPluginMakerId = 141;
inline constexpr std::int32_t kCutPluginMakerKind = 33;
// Definition files larger than this are skipped unread.
inline constexpr std::uint32_t kMaxCutPluginDefinitionBytes = 1024u * 1024u;
// `connection` elements looked at, at most.
inline constexpr std::size_t kMaxCutPluginConnections = 64;

// The maker a definition file describes, for the registry; null when the file does not read.
std::unique_ptr<CQB_VemoCutter> make_cut_plugin_maker(const CQB_FilePath& definition);
}  // namespace tarnix::cutting

class CQB_VemoCutter_CutPlugin : public CQB_VemoCutter {
public:
    CQB_VemoCutter_CutPlugin();
    ~CQB_VemoCutter_CutPlugin() override;

    std::int32_t GetOriginCorner() const override { return origin_corner_; }
    std::int32_t GetMakerKind() const override { return tarnix::cutting::kCutPluginMakerKind; }
    // The maker has one model.
    bool SetCurrentModelByName(const wchar_t* name) override { return false; }
    void SetCurrentModel(std::int32_t index) override {}
    std::unique_ptr<CQB_VemoDevice> CreateDevice() override;
    CQB_VemoCutterSettings* GetModelSettings() const override;
    CQB_VemoCutMaterialPresetManager* GetMaterialPresetManager() const override;
    void GetCurrentModelName(CQB_WString& out) const override { out.Assign(model_name_); }
    void FillModelList(tarnix::cutting::ChoiceListSink& list) const override;
    void GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const override;
    void MirrorForDevice(double* deviceX, double* deviceY) const override;
    virtual CQB_VemoCutMaterialPreset* GetDefaultMaterialPreset();

    // False for a file that does not load, has no root or no definition under its root.
    bool ReadDefinition(const CQB_FilePath& path);
    // The same over the file's bytes; `folder` is the definition's folder.
    bool ReadDefinitionBytes(const void* bytes, std::size_t size);

    // Empty when the definition names no library or the name is refused.
    const CQB_FilePath& GetLibraryPath() const { return library_path_; }
    double GetOriginOffsetX() const { return origin_offset_x_; }
    double GetOriginOffsetY() const { return origin_offset_y_; }

private:
    mutable CQB_VemoCutterSettings_CutPlugin settings_;
    mutable CQB_VemoCutMaterialPresetManager material_presets_;
    CQB_VemoCutMaterialPreset material_preset_;
    CQB_WString model_name_;
    CQB_FilePath library_path_;
    std::int32_t origin_corner_ = 0;
    double origin_offset_x_ = 0.0;
    double origin_offset_y_ = 0.0;
};
