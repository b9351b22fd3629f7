// A drop-down list of the framework as the list a cutter model fills with its choices, and the
// checked selection every cut window makes with an index read from a model.
#pragma once

#include <cstdint>
#include <vector>

#include "cutting/catalogue/choice_list_sink.h"
#include "framework/controls/controls.h"

namespace tarnix::ui {

class DropListChoiceSink : public tarnix::cutting::ChoiceListSink {
public:
    explicit DropListChoiceSink(CQB_ControlDropList& list) : list_(list) {}

    int AddString(const wchar_t* text) override {
        return list_.AddString(text != nullptr ? text : L"");
    }
    bool ResetContent() override {
        list_.ResetContent();
        return true;
    }

private:
    CQB_ControlDropList& list_;
};

// Selects the entry when the list has it; an index outside the list changes nothing.
inline bool select_within(CQB_ControlDropList& list, int index) {
    if (index < 0 || index >= list.GetCount()) {
        return false;
    }
    return list.SetSelection(index);
}

// The first position of `value` in a list's value vector; 0 when absent.
inline int index_in(const std::vector<std::int32_t>& values, std::int32_t value) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace tarnix::ui
