// CQB_VemoCutter_Zorvel: the edition firm's cutter family, its 22 models and their eight settings
// classes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings_hpgl.h"

namespace tarnix::cutting {

// Which reset table a model class follows: A (resolution 1000, 9600 baud with XON/XOFF), B
// (1016, 38400 baud with RTS) or C (B with layout 3).
enum class ZorvelResetVersion { kA, kB, kC };

// What sets one Zorvel settings class apart.
struct ZorvelClassTraits {
    ZorvelResetVersion version = ZorvelResetVersion::kA;
    std::uint32_t dialog_options = kFamilyDialogOptions;
    std::int32_t model_mode = 0x4002;
    std::int32_t command_language = 1;
    std::uint32_t feature_mask = kFamilyFeatureMask;
    std::uint32_t driver_flags = 0;
    std::int32_t read_kind = 1;
    // 1 corner marks "3tbr", 2 automatic scan, 3 circles.
    std::int32_t marks = 1;
    std::uint32_t baud_rate = 9600;
};

}  // namespace tarnix::cutting

// The common body of the eight classes; each class only names its traits.
class CQB_VemoCutterSettings_ZorvelBase : public CQB_VemoCutterSettings_Hpgl {
public:
    CQB_VemoCutterSettings_ZorvelBase(CQB_VemoCutter* cutter, const wchar_t* model_name,
                                      const tarnix::cutting::ZorvelClassTraits& traits);
    ~CQB_VemoCutterSettings_ZorvelBase() override;

    void ResetDefaults(std::uint32_t groups) override;
    std::int32_t GetRunCode() const override { return 4; }
    std::int32_t GetRegMarksReadKind() const override { return traits_.read_kind; }
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks_.get(); }

private:
    tarnix::cutting::ZorvelClassTraits traits_;
    std::unique_ptr<CQB_VemoRegMarksBase> marks_;
};

class CQB_VemoCutterSettings_ZorvelHpgl final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelHpgl(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelDmpl final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelDmpl(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelQLineCom final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelQLineCom(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelQLinePrinter final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelQLinePrinter(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelQRangeQ3 final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelQRangeQ3(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelQDriveQ6 final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelQDriveQ6(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutterSettings_ZorvelQRangePlusQ31360 final
    : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelQRangePlusQ31360(CQB_VemoCutter* cutter,
                                                  const wchar_t* model_name);
};

// Two tool heads: head 2 works through mirrors of the record's own preset managers.
class CQB_VemoCutterSettings_ZorvelTablebed final : public CQB_VemoCutterSettings_ZorvelBase {
public:
    CQB_VemoCutterSettings_ZorvelTablebed(CQB_VemoCutter* cutter, const wchar_t* model_name);

    // False, changing nothing, outside 0 and 1.
    bool SetCurrentTool(std::int32_t index) override;
    CQB_VemoBladePresetManager* GetOwnBladePresetManager(std::int32_t head) override;
    CQB_VemoCutMaterialPresetManager* GetOwnMaterialPresetManager(std::int32_t head) override;
    void FillToolHeadList(tarnix::cutting::ChoiceListSink& list) override;

    CQB_VemoCutMaterialPresetManagerRef& GetMaterialMirror() { return material_mirror_; }
    CQB_VemoBladePresetManagerRef& GetBladeMirror() { return blade_mirror_; }

private:
    CQB_VemoCutMaterialPresetManagerRef material_mirror_;
    CQB_VemoBladePresetManagerRef blade_mirror_;
};

class CQB_VemoCutter_Zorvel : public CQB_VemoCutter {
public:
    static constexpr std::int32_t kMakerId = 3;
    static constexpr std::int32_t kModelCount = 22;
    static constexpr std::int32_t kGenericHpglIndex = 1;
    static constexpr std::int32_t kTablebedIndex = 21;

    CQB_VemoCutter_Zorvel();
    ~CQB_VemoCutter_Zorvel() override;

    std::int32_t GetOriginCorner() const override { return 3; }
    std::unique_ptr<CQB_UsbIdList> CreateUsbIdList() const override;
    std::int32_t GetMakerKind() const override { return 1; }
    std::unique_ptr<CQB_VemoDevice> CreateDevice() override;
    // The generic HPGL record for an index outside the model table.
    CQB_VemoCutterSettings* GetModelSettings() const override;
    void GetName(CQB_WString& out) const override { out.Set(L"ZORVEL"); }
    void GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const override;
    void GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const override;
    void FormatSpeed(std::int32_t value, CQB_WString& out) const override;

private:
    // The records by model index; declared first so that it is empty, not unset, while the
    // records are built.
    std::array<CQB_VemoCutterSettings*, kModelCount> by_index_{};
    // Declaration order is construction order (and the reverse, destruction order).
    CQB_VemoCutterSettings_ZorvelHpgl generic_hpgl_;
    CQB_VemoCutterSettings_ZorvelDmpl generic_dmpl_;
    CQB_VemoCutterSettings_ZorvelQLinePrinter qline_24_;
    CQB_VemoCutterSettings_ZorvelQLinePrinter qline_28_;
    CQB_VemoCutterSettings_ZorvelQLineCom qline_36_;
    CQB_VemoCutterSettings_ZorvelQLinePrinter qline_48_;
    CQB_VemoCutterSettings_ZorvelQLineCom qline_54_;
    CQB_VemoCutterSettings_ZorvelQLineCom qline_60_;
    CQB_VemoCutterSettings_ZorvelQLinePrinter qline_64_;
    CQB_VemoCutterSettings_ZorvelQLineCom qline_72_;
    CQB_VemoCutterSettings_ZorvelQLinePrinter qline_90_;
    CQB_VemoCutterSettings_ZorvelQRangeQ3 qrange_24_;
    CQB_VemoCutterSettings_ZorvelQRangeQ3 qrange_36_;
    CQB_VemoCutterSettings_ZorvelQRangeQ3 qrange_48_;
    CQB_VemoCutterSettings_ZorvelQRangeQ3 qrange_54_;
    CQB_VemoCutterSettings_ZorvelQRangeQ3 qrange_60_;
    CQB_VemoCutterSettings_ZorvelQDriveQ6 qdrive_24_;
    CQB_VemoCutterSettings_ZorvelQDriveQ6 qdrive_36_;
    CQB_VemoCutterSettings_ZorvelQDriveQ6 qdrive_48_;
    CQB_VemoCutterSettings_ZorvelQRangePlusQ31360 qrange_plus_24_;
    CQB_VemoCutterSettings_ZorvelQRangePlusQ31360 qrange_plus_48_;
    CQB_VemoCutterSettings_ZorvelTablebed tablebed_;
};
