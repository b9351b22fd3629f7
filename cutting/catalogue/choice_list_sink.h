// The drop-down list a cutter model fills with its choices; the windowing framework's list
// implements it.
#pragma once

namespace tarnix::cutting {

class ChoiceListSink {
public:
    virtual ~ChoiceListSink() = default;
    // The new item's position, -1 on failure.
    virtual int AddString(const wchar_t* text) = 0;
    // Removes every item.
    virtual bool ResetContent() = 0;
};

}  // namespace tarnix::cutting
