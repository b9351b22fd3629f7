// A maker for tests: any id, company key, display name and model names; counts its deletions.
// Its models answer what a test sets where no built-in model reaches (mark reading, a camera,
// filled language, step-size, quality, blade-offset, overcut, tool-head and depth-machine
// lists), and RecordingDevice records the controller operations no built-in device carries
// out. Production never uses them.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/device_hpgl.h"

namespace tarnix::test {

// The feature words (feature_mask, feature_mask2), dialog_options words and mark layouts
// (model_mode) are plain fields of the settings; the rest is answered from here.
class TestModelSettings : public CQB_VemoCutterSettings {
public:
    using CQB_VemoCutterSettings::CQB_VemoCutterSettings;

    std::int32_t GetRegMarksReadKind() const override { return reg_marks_read_kind; }
    bool HasCamera() const override { return has_camera; }
    CQB_WString GetCameraName() const override { return CQB_WString(camera_name.c_str()); }
    void FillLanguageList(tarnix::cutting::ChoiceListSink& list) override { fill(list, languages); }
    void FillStepSizeList(tarnix::cutting::ChoiceListSink& list) override { fill(list, step_sizes); }
    void FillQualityList(tarnix::cutting::ChoiceListSink& list) override { fill(list, qualities); }
    void FillBladeOffsetList(tarnix::cutting::ChoiceListSink& list) override {
        fill(list, blade_offsets);
    }
    void FillOvercutList(tarnix::cutting::ChoiceListSink& list) override { fill(list, overcuts); }
    // As the two-head table model fills it: one entry per head.
    void FillToolHeadList(tarnix::cutting::ChoiceListSink& list) override {
        fill(list, tool_heads);
    }
    void FillStartDepthList(tarnix::cutting::ChoiceListSink& list) override {
        fill(list, start_depths);
    }
    void FillEndDepthList(tarnix::cutting::ChoiceListSink& list) override { fill(list, end_depths); }
    void FillPlungeSpeedList(tarnix::cutting::ChoiceListSink& list) override {
        fill(list, plunge_speeds);
    }
    void FillLiftSpeedList(tarnix::cutting::ChoiceListSink& list) override {
        fill(list, lift_speeds);
    }
    void FillCutSpeedList(tarnix::cutting::ChoiceListSink& list) override { fill(list, cut_speeds); }
    void FillUpSpeedList(tarnix::cutting::ChoiceListSink& list) override { fill(list, up_speeds); }

    std::int32_t reg_marks_read_kind = 0;
    bool has_camera = false;
    std::wstring camera_name;
    std::vector<std::wstring> languages{L"HP-GL", L"GP-GL"};
    std::vector<std::wstring> step_sizes{L"0.1 mm", L"0.025 mm"};
    std::vector<std::wstring> qualities{L"1", L"2", L"3"};
    std::vector<std::wstring> blade_offsets{L"0.25 mm", L"0.50 mm"};
    std::vector<std::wstring> overcuts{L"0.0 mm", L"1.0 mm"};
    std::vector<std::wstring> tool_heads{L"1 (L)", L"2 (R)"};
    std::vector<std::wstring> start_depths{L"0.1 mm", L"0.2 mm", L"0.3 mm", L"0.4 mm"};
    std::vector<std::wstring> end_depths{L"0.1 mm", L"0.2 mm", L"0.3 mm", L"0.4 mm"};
    std::vector<std::wstring> plunge_speeds{L"1", L"2", L"3"};
    std::vector<std::wstring> lift_speeds{L"1", L"2", L"3"};
    std::vector<std::wstring> cut_speeds{L"1", L"2", L"3"};
    std::vector<std::wstring> up_speeds{L"1", L"2", L"3"};

private:
    static void fill(tarnix::cutting::ChoiceListSink& list, const std::vector<std::wstring>& items) {
        list.ResetContent();
        for (const std::wstring& item : items) {
            list.AddString(item.c_str());
        }
    }
};

class TestCutter : public CQB_VemoCutter {
public:
    TestCutter(std::int32_t id, const wchar_t* company, const wchar_t* name,
               std::initializer_list<const wchar_t*> models) {
        SetMakerId(id);
        SetCompanyKey(company);
        SetDisplayName(name);
        for (const wchar_t* model : models) {
            owned_.push_back(std::make_unique<TestModelSettings>(this, model));
            AddModel(owned_.back().get());
        }
    }
    ~TestCutter() override { ++deleted(); }

    // The maker rules of the cut windows follow the id.
    using CQB_VemoCutter::SetMakerId;
    std::int32_t GetOriginCorner() const override { return 0; }
    // Out-of-range indexes fall back to the first model, as the families do.
    CQB_VemoCutterSettings* GetModelSettings() const override {
        if (owned_.empty()) {
            return nullptr;
        }
        const std::int32_t index = GetCurrentModel();
        return index >= 0 && static_cast<std::size_t>(index) < owned_.size()
                   ? owned_[static_cast<std::size_t>(index)].get()
                   : owned_.front().get();
    }

    // The model at the index (the first for one out of range).
    TestModelSettings* test_model(std::size_t index = 0) const {
        if (owned_.empty()) {
            return nullptr;
        }
        return owned_[index < owned_.size() ? index : 0].get();
    }

    static int& deleted() {
        static int count = 0;
        return count;
    }

private:
    std::vector<std::unique_ptr<TestModelSettings>> owned_;
};

// The HP-GL driver with the controller operations recorded, as "Name arg arg", and answered
// from the fields below.
class RecordingDevice : public CQB_VemoDeviceHpgl {
public:
    using CQB_VemoDeviceHpgl::CQB_VemoDeviceHpgl;

    bool RunTestCut(CQB_VemoDocument*) override { return note("RunTestCut", test_cut_answer); }
    void SelectToolHolder(std::int32_t side) override {
        calls.push_back("SelectToolHolder " + std::to_string(side));
    }
    void PrepareToolChange(std::int32_t delay, std::int32_t option) override {
        calls.push_back("PrepareToolChange " + std::to_string(delay) + " " + std::to_string(option));
    }
    void AddTool() override { calls.push_back("AddTool"); }
    bool CheckFirmwareFile(const CQB_FilePath&) override {
        return note("CheckFirmwareFile", firmware_file_answer);
    }
    bool SendFirmware() override { return note("SendFirmware", send_firmware_answer); }
    bool ResetOrigin() override { return note("ResetOrigin", reset_origin_answer); }
    bool ApplyMarkOffset(double x, double y) override {
        calls.push_back("ApplyMarkOffset " + std::to_string(x) + " " + std::to_string(y));
        return mark_offset_answer;
    }
    void PollStatus() override { calls.push_back("PollStatus"); }
    void SetMatLoaded(bool loaded) override {
        calls.push_back(std::string("SetMatLoaded ") + (loaded ? "1" : "0"));
    }
    void LoadMat(bool load) override { calls.push_back(std::string("LoadMat ") + (load ? "1" : "0")); }

    std::vector<std::string> calls;
    bool test_cut_answer = true;
    bool firmware_file_answer = true;
    bool send_firmware_answer = true;
    bool reset_origin_answer = true;
    bool mark_offset_answer = true;

private:
    bool note(const char* call, bool answer) {
        calls.emplace_back(call);
        return answer;
    }
};

}  // namespace tarnix::test
