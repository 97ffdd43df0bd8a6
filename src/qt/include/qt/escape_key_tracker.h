#pragma once
// Whether Escape is held down in any window of the program. Qt cannot read the system-wide key
// state, so an application-wide event filter follows the key's presses and releases instead.
#include <QObject>

namespace morvane {

class EscapeKeyTracker : public QObject {
public:
    // Installs itself on the running application.
    EscapeKeyTracker();
    ~EscapeKeyTracker() override;

    bool Held() const { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held_ = false;
};

}  // namespace morvane
