// A maker for tests: any id, company key, display name and model names; counts its deletions.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"

namespace tarnix::test {

class TestCutter : public CQB_VemoCutter {
public:
    TestCutter(std::int32_t id, const wchar_t* company, const wchar_t* name,
               std::initializer_list<const wchar_t*> models) {
        SetMakerId(id);
        SetCompanyKey(company);
        SetDisplayName(name);
        for (const wchar_t* model : models) {
            owned_.push_back(std::make_unique<CQB_VemoCutterSettings>(this, model));
            AddModel(owned_.back().get());
        }
    }
    ~TestCutter() override { ++deleted(); }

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

    static int& deleted() {
        static int count = 0;
        return count;
    }

private:
    std::vector<std::unique_ptr<CQB_VemoCutterSettings>> owned_;
};

}  // namespace tarnix::test
