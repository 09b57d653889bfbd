// Umbrella header of our Windows API subset, as applications include it.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
#include "winuserdraw.h"
