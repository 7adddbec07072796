#pragma once
// The Windows headers as the platform layer includes them. The seam's own operations are named
// after the Win32 procedures they wrap, so the headers' A/W macros of those names are removed
// (the wrappers call the wide procedures by their full names), and so are the macros of the
// constants the seam defines itself with the same values (os/desktop.h).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#undef GetWindowText
#undef SW_RESTORE
#undef SWP_NOZORDER
#undef SWP_SHOWWINDOW
