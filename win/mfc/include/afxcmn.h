// The common-control classes (none used yet).
#pragma once

#include "afxwin.h"
