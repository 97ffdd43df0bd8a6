#include "common/wait_with_messages.h"

namespace morvane {

void WaitWithMessages(std::uint32_t ms, const MessagePump& processMessages, const TickSource& tickCount) {
    const std::uint32_t start = tickCount();
    const std::uint32_t deadline = start + ms;  // wraps; a wrapped deadline ends the wait after one round
    for (;;) {
        processMessages();
        const std::uint32_t now = tickCount();
        // The elapsed-time test only matters once the tick count itself wraps past zero during
        // the wait (e.g. a deadline of 0xFFFFFFFF, which no tick value exceeds): without it the
        // pause would last until the count came round again, some 49 days.
        const std::uint32_t elapsed = now - start;
        if (now > deadline || elapsed > ms) {
            return;
        }
    }
}

}  // namespace morvane
