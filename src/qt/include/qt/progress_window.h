#pragma once
// The progress window: the files of the current run, one line each as it starts.
#include <QWidget>

class QListWidget;

namespace morvane {

class ProgressWindow : public QWidget {
public:
    ProgressWindow();

    QListWidget* List() const { return list_; }

private:
    QListWidget* list_ = nullptr;
};

}  // namespace morvane
