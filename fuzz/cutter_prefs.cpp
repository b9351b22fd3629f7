// Fuzz target: a cutter's preference file read into a maker with three models, each holding a
// registration-mark layout; a file that is refused changes nothing, the layouts keep their
// ranges, and what the maker writes reads back.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks.h"

namespace {

class MarkedSettings : public CQB_VemoCutterSettings {
public:
    MarkedSettings(CQB_VemoCutter* cutter, const wchar_t* name)
        : CQB_VemoCutterSettings(cutter, name), marks(cutter) {
        marks.ApplyDefaults();
    }
    CQB_VemoRegMarksBase* GetRegMarks() override { return &marks; }

    CQB_VemoRegMarksFoison marks;
};

class FuzzCutter : public CQB_VemoCutter {
public:
    FuzzCutter() {
        SetMakerId(3);
        SetCompanyKey(L"testco");
        SetDisplayName(L"TestCo");
        for (const wchar_t* name : {L"Model A", L"Model B", L"Model C"}) {
            models_.push_back(std::make_unique<MarkedSettings>(this, name));
            AddModel(models_.back().get());
        }
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override {
        const std::int32_t i = GetCurrentModel();
        return i >= 0 && static_cast<std::size_t>(i) < models_.size()
                   ? models_[static_cast<std::size_t>(i)].get()
                   : models_.front().get();
    }

private:
    std::vector<std::unique_ptr<MarkedSettings>> models_;
};

struct Snapshot {
    std::int32_t laser = 0;
    std::int32_t resolution = 0;
    std::int32_t connection = 0;
    // Kind 11 is read from its word but written empty, so it does not come back.
    std::int32_t kind = 0;
    std::int32_t offset_type = 0;
    std::int32_t sensitivity = 0;
    double size = 0;
    double offset = 0;
};

// The element's setters refuse values outside the layout's ranges.
bool in_ranges(const CQB_VemoRegMarksBase& m) {
    return m.GetSize() >= 2.0 && m.GetSize() <= 100.0 && m.GetThickness() >= 0.1 &&
           m.GetThickness() <= 5.0 && m.GetOffset() >= 0.01 && m.GetOffset() <= 10.0 &&
           m.GetSensitivity() >= -24 && m.GetSensitivity() <= 24 && m.GetSegmentStepX() >= 0 &&
           m.GetSegmentStepY() >= 0 && m.GetOffsetType() >= 0 && m.GetOffsetType() <= 2 &&
           m.GetLayoutKind() >= 0 && m.GetLayoutKind() <= 15;
}

bool near_equal(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(a));
}

std::vector<Snapshot> snapshot(const FuzzCutter& cutter) {
    std::vector<Snapshot> out;
    for (std::size_t i = 0; i < cutter.GetModelCount(); ++i) {
        CQB_VemoCutterSettings* m = cutter.GetModelAt(i);
        const CQB_VemoRegMarksBase* r = m->GetRegMarks();
        out.push_back({m->laser_offset_x, m->x_resolution, m->connection_kind,
                       r->GetLayoutKind() == 11 ? 1 : r->GetLayoutKind(), r->GetOffsetType(),
                       r->GetSensitivity(), r->GetSize(), r->GetOffset()});
    }
    return out;
}

bool same(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].laser != b[i].laser || a[i].resolution != b[i].resolution ||
            a[i].connection != b[i].connection || a[i].kind != b[i].kind ||
            a[i].offset_type != b[i].offset_type || a[i].sensitivity != b[i].sensitivity ||
            !near_equal(a[i].size, b[i].size) || !near_equal(a[i].offset, b[i].offset)) {
            return false;
        }
    }
    return a.size() == b.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzCutter cutter;
    cutter.SetCurrentModel(1);
    const std::vector<Snapshot> before = snapshot(cutter);
    const bool read = cutter.ReadPrefsBytes(data, size);
    if (read != cutter.PrefsLoaded()) {
        __builtin_trap();  // the loaded flag follows the answer
    }
    if (!read && (cutter.GetCurrentModel() != 1 || !same(before, snapshot(cutter)))) {
        __builtin_trap();  // a refused file changes nothing
    }
    for (std::size_t i = 0; i < cutter.GetModelCount(); ++i) {
        if (!in_ranges(*cutter.GetModelAt(i)->GetRegMarks())) {
            __builtin_trap();  // the layouts keep their ranges
        }
    }
    if (cutter.GetCurrentModel() < 0 || cutter.GetCurrentModel() > 2) {
        __builtin_trap();  // only a model name can become current
    }
    const std::string text = cutter.BuildPrefsText();
    FuzzCutter back;
    if (!back.ReadPrefsBytes(text.data(), text.size()) ||
        back.GetCurrentModel() != cutter.GetCurrentModel() ||
        !same(snapshot(back), snapshot(cutter))) {
        __builtin_trap();  // what the maker writes comes back
    }
    return 0;
}
