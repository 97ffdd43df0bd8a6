#pragma once
// ProgressWindow, the progress window: the files of the current run, one line each as it starts.
#include <QWidget>

class QListWidget;
class QStatusBar;

namespace morvane {

class ProgressWindow : public QWidget {
public:
    ProgressWindow();

    QListWidget* ListBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;  // never given a text
};

}  // namespace morvane
