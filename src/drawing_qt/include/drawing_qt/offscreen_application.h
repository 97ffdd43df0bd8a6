#pragma once
// The Qt application of a program that paints without a display (WriteFigurePicture, tests):
// QGuiApplication on Qt's offscreen platform, asked for on Qt's own command line, so that neither
// a display nor an environment variable is needed, and a QT_QPA_PLATFORM set for other programs
// does not reach it.
#include <QGuiApplication>

namespace morvane {

class OffscreenApplication {
public:
    OffscreenApplication() : application_(count_, arguments_) {}
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    // Qt keeps the count and the arguments for the application's life.
    char program_[8] = "morvane";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* arguments_[4] = {program_, option_, platform_, nullptr};
    int count_ = 3;
    QGuiApplication application_;
};

}  // namespace morvane
