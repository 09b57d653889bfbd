// For extension libraries: the module registration (AFX_EXTENSION_MODULE,
// AfxInitExtensionModule, AfxTermExtensionModule, CDynLinkLibrary) that a
// library performs from a static initialiser when it is loaded.
#pragma once

#include "afxwin.h"
