#pragma once
// The Windows headers as the platform layer includes them. Where the seam still reuses a Win32
// name, the headers' macro of that name is removed: the A/W macro of ShellExecute (its wrapper
// calls the wide procedure by its full name), and the constants the seam defines itself with
// the same values (SW_SHOW in os/shell.h, the modifier bits in os/hotkey_facility.h).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#undef ShellExecute
#undef SW_SHOW
#undef MOD_ALT
#undef MOD_CONTROL
#undef MOD_SHIFT
#undef MOD_WIN
