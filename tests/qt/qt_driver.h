#pragma once
// Driving the Qt windows from a test: timers that act while a modal dialog or a run has the event
// loop (modal dialogs are answered from them).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace morvane::testing {

// Runs answer on the next modal dialog as soon as it is up (polled from a timer, since the
// dialog's own event loop is running by then). The timer dies with owner at the latest.
inline void AnswerNextModal(QObject* owner, const std::function<void(QWidget*)>& answer) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// Calls step every few milliseconds while it returns true; the run's message processing
// delivers it. The timer dies with owner at the latest.
inline void WhileRunning(QObject* owner, const std::function<bool()>& step) {
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        if (step()) return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace morvane::testing
