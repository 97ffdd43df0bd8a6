#pragma once
// The application's own title. Only the name is set: a display name would be appended to every
// window caption on X11, and the captions are to read exactly as they are given.
#include <QCoreApplication>

#include "qt/window_style.h"

namespace morvane {

inline void SetApplicationTitle() { QCoreApplication::setApplicationName(Utf8Text(kApplicationTitle)); }

}  // namespace morvane
