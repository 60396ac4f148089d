// The program's module handle, taken once at start-up; the prompt dialog is
// created from it. Windows only.
#pragma once

#include <windows.h>

namespace ambrelon::program {

extern HINSTANCE gModuleInstance;

}  // namespace ambrelon::program
