#pragma once
// The progress window: the files of the current run, one line each as it starts, and the stop
// button ("中止" in Japanese).
#include <QWidget>
#include <functional>
#include <utility>

#include "run/messages.h"

class QListWidget;
class QPushButton;
class QStatusBar;

namespace morvane {

class ProgressWindow : public QWidget {
public:
    // language: that of the stop button's caption.
    explicit ProgressWindow(Language language = UserLanguage());

    QListWidget* List() const { return list_; }
    QPushButton* StopButton() const { return stopButton_; }

    // What the stop button and the close box ask for: true when a run was asked to stop, and the window then
    // stays until the run hides it. Without a handler, or when it says false, a close hides it.
    void SetStopHandler(std::function<bool()> stop) { stop_ = std::move(stop); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayOut();

    QListWidget* list_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    std::function<bool()> stop_;
};

}  // namespace morvane
