// Extensions of the window classes; everything the framework uses of them
// is in afxwin.h.
#pragma once

#include "afxwin.h"
