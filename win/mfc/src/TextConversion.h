// The narrow strings that MFC classes accept are UTF-8.
#pragma once

#include "WideUtf8.h"

namespace afximpl {

using wintext::Utf8ToWide;
using wintext::WideToUtf8;

}  // namespace afximpl
