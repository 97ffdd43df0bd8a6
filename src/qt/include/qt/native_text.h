#pragma once
// Paths and texts cross between the core and Qt as native bytes (UTF-8 here); list entries keep
// their exact bytes beside the shown text, so no path is altered on its way through a widget.
#include <QByteArray>
#include <QString>
#include <string>

namespace morvane {

inline QString ToQString(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string ToNative(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QByteArray ToByteArray(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string FromByteArray(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace morvane
