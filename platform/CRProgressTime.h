// CRProgressTime: when a piece of work last stood at its start, for the
// time it has taken since (on GetTickCount, unsigned, so a wrap of the tick
// count does not disturb it).
#pragma once

#include <windows.h>

class CRProgressTime {
public:
    CRProgressTime() : m_startTick(::GetTickCount()) {}

    void Restart() { m_startTick = ::GetTickCount(); }
    DWORD GetStartTick() const { return m_startTick; }
    DWORD GetElapsed() const { return ::GetTickCount() - m_startTick; }

private:
    DWORD m_startTick;
};
