#pragma once
// MyThread_UART_Rx: the receive worker as a detached toolkit thread at the lowest priority.
// It deletes itself when its loop ends; the loop itself is the core ReceiveWorker.

#include <wx/thread.h>

#include "link/receive_worker.h"

class MyThread_UART_Rx : public wxThread {
public:
    explicit MyThread_UART_Rx(zek::link::LinkShared& shared)
        : wxThread(wxTHREAD_DETACHED), worker_(shared) {}
    ~MyThread_UART_Rx() override = default;

    // One pass, and the sending of queued bytes; worker thread only.
    void PollPort() { worker_.PollPort(); }
    void SendPending() { worker_.SendPending(); }

protected:
    ExitCode Entry() override {
        worker_.Run([this] { return TestDestroy(); });
        return nullptr;
    }

private:
    zek::link::ReceiveWorker worker_;
};
