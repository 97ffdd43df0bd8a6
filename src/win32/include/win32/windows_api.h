#pragma once
// The Windows headers as the window code includes them: wide API, no min/max macros, the parts
// of the shell and common controls the windows use.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
// windows.h first: the other headers need its macros.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
