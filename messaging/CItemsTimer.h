// The base of every timer of the framework: a CRTimer whose OnTimer() is
// delivered on the thread that started it.
#pragma once

#include "platform/CRTimer.h"

class CItemsTimer : public CRTimer {
public:
    CItemsTimer() = default;
    ~CItemsTimer() override = default;
    void OnTimer() override = 0;
};
