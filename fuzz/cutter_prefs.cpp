// Fuzz target: a cutter's preference file read into a maker with three models; a file that is
// refused changes nothing, and what the maker writes reads back.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"

namespace {

class FuzzCutter : public CQB_VemoCutter {
public:
    FuzzCutter() {
        SetMakerId(3);
        SetCompanyKey(L"testco");
        SetDisplayName(L"TestCo");
        for (const wchar_t* name : {L"Model A", L"Model B", L"Model C"}) {
            models_.push_back(std::make_unique<CQB_VemoCutterSettings>(this, name));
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
    std::vector<std::unique_ptr<CQB_VemoCutterSettings>> models_;
};

struct Snapshot {
    std::int32_t laser = 0;
    std::int32_t resolution = 0;
    std::int32_t connection = 0;
};

std::vector<Snapshot> snapshot(const FuzzCutter& cutter) {
    std::vector<Snapshot> out;
    for (std::size_t i = 0; i < cutter.GetModelCount(); ++i) {
        const CQB_VemoCutterSettings* m = cutter.GetModelAt(i);
        out.push_back({m->laser_offset_x, m->x_resolution, m->connection_kind});
    }
    return out;
}

bool same(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].laser != b[i].laser || a[i].resolution != b[i].resolution ||
            a[i].connection != b[i].connection) {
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
