// CQB_VemoDevice_GenericBase: a transport that knows the cutter it was made for.
#pragma once

#include "cutting/links/device.h"

class CQB_VemoCutter;

class CQB_VemoDevice_GenericBase : public CQB_Device {
public:
    // An empty port, no log and default settings.
    explicit CQB_VemoDevice_GenericBase(CQB_VemoCutter* cutter) : owner(cutter) {}

    // Not owned.
    CQB_VemoCutter* owner = nullptr;
};
