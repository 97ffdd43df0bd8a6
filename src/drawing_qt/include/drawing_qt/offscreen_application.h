#pragma once
// The Qt application of a program that paints without a display (WriteFigurePicture, tests):
// QGuiApplication on Qt's offscreen platform, asked for on Qt's own command line, so that neither
// a display nor an environment variable is needed, and a QT_QPA_PLATFORM set for other programs
// does not reach it.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <optional>

namespace morvane {

// Qt looks for the user's runtime folder (XDG_RUNTIME_DIR) as it starts, and where none is set (a
// root shell, a service, a thumbnailer started outside a desktop session) it warns and makes
// /tmp/runtime-USER, which stays. Then a folder of this program's own stands in for it: made by
// QTemporaryDir (mode 0700) and removed, the variable unset again, when the application ends.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::optional<QTemporaryDir> folder_;
};

class OffscreenApplication {
public:
    OffscreenApplication() : application_(count_, arguments_) {}
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    // Made before the application and removed after it.
    PrivateRuntimeFolder runtime_;
    // Qt keeps the count and the arguments for the application's life.
    char program_[8] = "morvane";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* arguments_[4] = {program_, option_, platform_, nullptr};
    int count_ = 3;
    QGuiApplication application_;
};

}  // namespace morvane
