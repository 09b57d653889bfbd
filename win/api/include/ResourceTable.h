// The resources of the process on our layer. On Windows the resource
// compiler links a script's resources into the module; here the build turns
// the same script into tables (win/resources/MenuRcGenerator.cpp) that
// register themselves before main, and FindResourceW finds them in the one
// module of the process.
#pragma once

#include <windows.h>

namespace winapi {

// Keeps `data` (not copied: static tables) as the resource `id` of `type`
// (RT_MENU); a later registration of the same resource replaces it.
void RegisterResource(LPCWSTR type, WORD id, const void* data, DWORD size);

}  // namespace winapi
