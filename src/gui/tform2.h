#pragma once
// TForm2, the progress window: the files of the current run, one line each as it starts.
#include <QWidget>

class QListWidget;
class QStatusBar;

namespace morvane {

class TForm2 : public QWidget {
public:
    TForm2();

    QListWidget* ListBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;  // never given a text
};

}  // namespace morvane
