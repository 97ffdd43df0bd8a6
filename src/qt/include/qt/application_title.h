#pragma once
// The application's own title. Only the name is set: a display name would be appended to every
// window caption on X11, and the captions are to read exactly as they are given.
#include <QCoreApplication>

namespace morvane {

inline void SetApplicationTitle() {
    QCoreApplication::setApplicationName(QStringLiteral("Morvane 図形に曲線属性追加"));
}

}  // namespace morvane
