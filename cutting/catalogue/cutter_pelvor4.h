// CQB_VemoCutter_Pelvor4: the Pelvor4 cutter family, its seven models in the studio and business
// settings classes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings_hpgl.h"

// The common body of the two classes.
class CQB_VemoCutterSettings_Pelvor4Base : public CQB_VemoCutterSettings_Hpgl {
public:
    ~CQB_VemoCutterSettings_Pelvor4Base() override;

    void ResetDefaults(std::uint32_t groups) override;
    std::int32_t GetRunCode() const override { return 4; }
    std::int32_t GetRegMarksReadKind() const override { return business_ ? 2 : 1; }
    CQB_VemoRegMarksBase* GetRegMarks() override { return marks_.get(); }

protected:
    CQB_VemoCutterSettings_Pelvor4Base(CQB_VemoCutter* cutter, const wchar_t* model_name,
                                       bool business);

private:
    bool business_;
    std::unique_ptr<CQB_VemoRegMarksBase> marks_;
};

// The hobby and studio models (and the generic one): USB, layout "3tbr", their own language.
class CQB_VemoCutterSettings_Pelvor4Studio final : public CQB_VemoCutterSettings_Pelvor4Base {
public:
    CQB_VemoCutterSettings_Pelvor4Studio(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

// The business models: serial, marks read by the cutter.
class CQB_VemoCutterSettings_Pelvor4Business final : public CQB_VemoCutterSettings_Pelvor4Base {
public:
    CQB_VemoCutterSettings_Pelvor4Business(CQB_VemoCutter* cutter, const wchar_t* model_name);
};

class CQB_VemoCutter_Pelvor4 : public CQB_VemoCutter {
public:
    static constexpr std::int32_t kMakerId = 131;
    static constexpr std::int32_t kModelCount = 7;

    CQB_VemoCutter_Pelvor4();
    ~CQB_VemoCutter_Pelvor4() override;

    std::int32_t GetOriginCorner() const override { return 3; }
    std::unique_ptr<CQB_UsbIdList> CreateUsbIdList() const override;
    std::int32_t GetMakerKind() const override { return 33; }
    std::unique_ptr<CQB_VemoDevice> CreateDevice() override;
    // The generic record for index 0 and every index outside the model table.
    CQB_VemoCutterSettings* GetModelSettings() const override;
    void GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const override;
    void GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const override;
    void FormatSpeed(std::int32_t value, CQB_WString& out) const override;

private:
    // Declared first: empty, not unset, while the records are built.
    std::array<CQB_VemoCutterSettings*, kModelCount> by_index_{};
    CQB_VemoCutterSettings_Pelvor4Studio generic_;
    CQB_VemoCutterSettings_Pelvor4Studio hobby_12_;
    CQB_VemoCutterSettings_Pelvor4Studio studio_15_;
    CQB_VemoCutterSettings_Pelvor4Studio studio_24_;
    CQB_VemoCutterSettings_Pelvor4Business business_24_;
    CQB_VemoCutterSettings_Pelvor4Business business_48_;
    CQB_VemoCutterSettings_Pelvor4Business business_60_;
};
