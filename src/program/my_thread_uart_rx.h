#pragma once
// MyThread_UART_Rx: the receive worker as a detached toolkit thread at the lowest priority.
// It deletes itself when its loop ends; the loop itself is the core ReceiveWorker.

#include <chrono>

#include <wx/thread.h>

#include "link/receive_worker.h"

class MyThread_UART_Rx : public wxThread {
public:
    explicit MyThread_UART_Rx(zek::link::LinkShared& shared);
    ~MyThread_UART_Rx() override;

    // One pass, and the sending of queued bytes; worker thread only.
    void PollPort() { worker_.PollPort(); }
    void SendPending() { worker_.SendPending(); }

    // Waits until every receive thread has left its loop and been deleted, at most `bound`;
    // tells whether none is left. The program may end only then: a thread still on its way
    // out meets a toolkit that is already gone.
    static bool WaitUntilAllDeleted(std::chrono::milliseconds bound);

protected:
    ExitCode Entry() override {
        worker_.Run([this] { return TestDestroy(); });
        return nullptr;
    }

private:
    zek::link::ReceiveWorker worker_;
};
