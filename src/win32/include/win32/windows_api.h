#pragma once
// The Windows headers as the window code includes them: wide API, no min/max macros, the parts
// of the shell and common controls the windows use.
// windows.h first: the other headers need its macros.
#include "drawing_gdi/gdi_api.h"

#include <commctrl.h>
#include <shellapi.h>
