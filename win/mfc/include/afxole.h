// OLE classes (drag and drop arrives later).
#pragma once

#include "afxwin.h"
