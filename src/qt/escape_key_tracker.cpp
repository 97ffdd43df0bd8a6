#include "qt/escape_key_tracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace morvane {

EscapeKeyTracker::EscapeKeyTracker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

EscapeKeyTracker::~EscapeKeyTracker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool EscapeKeyTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) held_ = pressed_ = true;
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key repeats as release/press pairs; only the real release ends the hold.
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) held_ = false;
            break;
        }
        case QEvent::ApplicationDeactivate:
            // The release would go to another program's window and never reach us.
            held_ = false;
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace morvane
