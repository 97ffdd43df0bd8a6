#pragma once
// The pause that keeps a window painted: polls the caller's message pump until the tick count
// passes a deadline. The toolkit supplies the pump and the tick source, so the core stays free of it.
#include <cstdint>
#include <functional>

namespace morvane {

using MessagePump = std::function<void()>;
using TickSource = std::function<std::uint32_t()>;

// Runs processMessages at least once, then again while tickCount() <= start + ms (unsigned,
// wrapping: a deadline that wraps ends the wait after the first round). The wait also ends once
// the tick count has moved more than ms past the start, which only differs from the deadline test
// when the count wraps past zero during the wait.
void WaitWithMessages(std::uint32_t ms, const MessagePump& processMessages, const TickSource& tickCount);

}  // namespace morvane
