#pragma once
// Whether Escape is held down in any window of the program, or was pressed since the run last
// looked. Qt cannot read the system-wide key state, so an application-wide event filter follows
// the key's presses and releases instead, and remembers a press that a quick release would hide.
#include <QObject>

namespace morvane {

class EscapeKeyTracker : public QObject {
public:
    // Installs itself on the running application.
    EscapeKeyTracker();
    ~EscapeKeyTracker() override;

    bool Held() const { return held_; }
    // Held now, or pressed since the last call; the press is taken.
    bool TakePress() {
        const bool pressed = held_ || pressed_;
        pressed_ = false;
        return pressed;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held_ = false;
    bool pressed_ = false;
};

}  // namespace morvane
