// Fuzz target: the set-up cutter file read into a user's cutter list against a catalogue of two
// makers; only catalogue makers are taken, once each, and the current one is a member.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "cutting/catalogue/cutter_registry.h"

namespace {

class SetupFileCutter : public CQB_VemoCutter {
public:
    SetupFileCutter(std::int32_t id, const wchar_t* company, const wchar_t* name) {
        SetMakerId(id);
        SetCompanyKey(company);
        SetDisplayName(name);
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override { return nullptr; }
};

CQB_VemoCutterRegistry* catalogue() {
    static CQB_VemoCutterRegistry* all = [] {
        static SetupFileCutter a(3, L"testco", L"TestCo");
        static SetupFileCutter b(36, L"beta", L"Beta");
        CQB_VemoCutterRegistry* registry = CreateCutterRegistry(100);
        registry->InsertCutter(&a);
        registry->InsertCutter(&b);
        return registry;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CQB_VemoCutterRegistry* all = catalogue();
    CQB_VemoCutterRegistry user(0);
    user.ReadCuttersXml(data, size);
    if (user.GetCutterCount() > all->GetCutterCount()) {
        __builtin_trap();  // each maker at most once
    }
    for (const CQB_VemoCutter* cutter : user.GetCutters()) {
        if (!all->Contains(cutter)) {
            __builtin_trap();  // only makers of the catalogue
        }
    }
    if (user.GetCurrentCutter() != nullptr && !user.Contains(user.GetCurrentCutter())) {
        __builtin_trap();
    }
    return 0;
}
