/*
 * Counts the receive threads in their constructor and destructor under one mutex, so that a caller
 * can block, for a bounded time, until the last one is deleted.
 */
#include "program/my_thread_uart_rx.h"

#include <condition_variable>
#include <mutex>

namespace {

// The receive threads that exist, counted from construction to deletion.
std::mutex liveMutex;
std::condition_variable liveChanged;
int liveThreads = 0;

}  // namespace

MyThread_UART_Rx::MyThread_UART_Rx(zek::link::LinkShared& shared)
    : wxThread(wxTHREAD_DETACHED), worker_(shared) {
    std::lock_guard<std::mutex> lock(liveMutex);
    ++liveThreads;
}

MyThread_UART_Rx::~MyThread_UART_Rx() {
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        --liveThreads;
    }
    liveChanged.notify_all();
}

bool MyThread_UART_Rx::WaitUntilAllDeleted(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(liveMutex);
    // The condition is tested before the first wait, so with no thread left this returns true at
    // once.
    return liveChanged.wait_for(lock, bound, [] { return liveThreads == 0; });
}
