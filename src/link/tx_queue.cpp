/*
 * Copies the trigger to the buffer's start, then publishes its length, unless a command is still
 * pending.
 */
#include "link/tx_queue.h"

#include <algorithm>

namespace zek::link {

bool TxQueue::QueueTrigger() {
    if (HasPending()) return false;
    std::copy(kTriggerCommand.begin(), kTriggerCommand.end(), buffer_.begin());
    pendingEnd_.store(kTriggerCommand.size(), std::memory_order_release);
    return true;
}

}  // namespace zek::link
