// CQB_VemoDevice_GenericBase: a transport that knows the cutter it was made for.
#pragma once

#include "cutting/links/device.h"

class CQB_VemoCutter;

class CQB_VemoDevice_GenericBase : public CQB_Device {
public:
    // An empty port, no log and default settings.
    explicit CQB_VemoDevice_GenericBase(CQB_VemoCutter* cutter) : owner(cutter) {}

    // Takes `cutter` as the owner and finds the device by the text alone.
    virtual bool FindByOwner(CQB_VemoCutter* cutter, const wchar_t* text) {
        owner = cutter;
        return Find(0, 0, text);
    }

    // Not owned.
    CQB_VemoCutter* owner = nullptr;
};
