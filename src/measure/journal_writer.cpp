#include "measure/journal_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "measure/journal_file.h"
#include "measure/write_all.h"

namespace zek::measure {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDiskTooSlowReason = "zapis na dysk nie nadąża za pomiarami";

// Buffers kept for reuse: a few ticks' worth.
constexpr std::size_t kSpareBuffers = 4;

}  // namespace

// One hand-over to session `session`: rows, events, or its end.
struct JournalWriter::Item {
    enum class Kind { Rows, Events, End };
    std::uint64_t session = 0;
    Kind kind = Kind::Rows;
    std::string folder;
    std::string bytes;
    std::time_t firstRow = 0;
    std::string eventsFileStart;  // of events: what a new events file begins with
};

struct JournalWriter::Shared {
    Shared(JournalWriterLimits limits_, JournalFiles files_)
        : limits(limits_), files(std::move(files_)) {}

    const JournalWriterLimits limits;
    const JournalFiles files;
    std::mutex mutex;
    std::condition_variable wake;      // the thread waits for items here
    std::condition_variable progress;  // callers wait for the thread here
    std::deque<Item> items;
    std::vector<std::string> spareBuffers;
    std::size_t pendingBytes = 0;
    bool busy = false;     // the thread works on items it took
    bool waiting = false;  // the thread waits for items
    bool stopping = false;
    bool finished = false;

    // The GUI side's session: its number, whether it is open, and whether it failed.
    std::uint64_t session = 0;
    bool sessionOpen = false;
    std::uint64_t failedSession = 0;
    std::string sessionPath;  // once the thread has created the file
    std::optional<JournalFault> fault;

    // Under the lock: the session fails, and the user hears of it once.
    void Fail(std::uint64_t failing, JournalFault what) {
        if (failedSession == failing) return;
        failedSession = failing;
        if (!fault) fault = std::move(what);
    }
};

namespace {

using Item = JournalWriter::Item;

// The thread's side of the open session: its file and its pending sync.
class SessionFile {
public:
    explicit SessionFile(JournalWriter::Shared& shared) : shared_(shared) {}
    ~SessionFile() { Close(); }

    void Handle(const Item& item) {
        if (item.kind == Item::Kind::End) {
            End();
            return;
        }
        if (item.session != session_) Open(item);
        if (failed_ || fd_ < 0) return;
        if (item.kind == Item::Kind::Events) {
            WriteEvents(item);
            return;
        }
        if (!WriteAll(fd_, item.bytes)) {
            Fail(errno);
            return;
        }
        SyncSoon();
    }

    std::optional<Clock::time_point> SyncDue() const { return syncDue_; }

    void SyncIfDue(Clock::time_point now) {
        if (syncDue_ && now >= *syncDue_) Sync();
    }

private:
    void SyncSoon() {
        if (!syncDue_) syncDue_ = Clock::now() + shared_.limits.syncDelay;
    }

    // The events file is made when the session's first events come. Its failure is told
    // once and leaves the rows going to the journal.
    void WriteEvents(const Item& item) {
        if (eventsFailed_) return;
        std::string_view start;
        if (eventsFd_ < 0) {
            eventsFd_ = CreateCompanionFile(path_, kEventsFileEnding);
            if (eventsFd_ < 0) {
                FailEvents(errno);
                return;
            }
            start = item.eventsFileStart;
        }
        if (!WriteAll(eventsFd_, start) || !WriteAll(eventsFd_, item.bytes)) {
            FailEvents(errno);
            return;
        }
        SyncSoon();
    }

    void FailEvents(int error) {
        eventsFailed_ = true;
        std::lock_guard<std::mutex> lock(shared_.mutex);
        if (!shared_.fault) {
            shared_.fault = JournalFault{SessionCompanionPath(path_, kEventsFileEnding), error};
        }
    }

    void Open(const Item& item) {
        End();
        session_ = item.session;
        CreatedJournal created = shared_.files.create(item.folder, item.firstRow);
        path_ = created.path;
        if (!created.ok()) {
            Fail(created.systemError);
            return;
        }
        fd_ = created.fd;
        std::lock_guard<std::mutex> lock(shared_.mutex);
        if (shared_.session == session_) shared_.sessionPath = path_;
    }

    void Sync() {
        syncDue_.reset();
        if (fd_ < 0 || failed_) return;
        if (::fdatasync(fd_) != 0) {
            Fail(errno);
            return;
        }
        if (eventsFd_ >= 0 && !eventsFailed_ && ::fdatasync(eventsFd_) != 0) FailEvents(errno);
        // Writes into a file whose folder was deleted succeed and reach nothing.
        struct stat info {};
        if (::fstat(fd_, &info) == 0 && info.st_nlink == 0) Fail(ENOENT);
    }

    void End() {
        if (session_ == 0) return;
        Sync();
        const bool created = fd_ >= 0;
        Close();
        if (created) shared_.files.recordEnd(path_);
        session_ = 0;
        failed_ = false;
        eventsFailed_ = false;
        path_.clear();
    }

    void Close() {
        for (int* fd : {&fd_, &eventsFd_}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    void Fail(int error) {
        failed_ = true;
        std::lock_guard<std::mutex> lock(shared_.mutex);
        shared_.Fail(session_, {path_, error});
    }

    JournalWriter::Shared& shared_;
    std::uint64_t session_ = 0;
    int fd_ = -1;
    bool failed_ = false;
    int eventsFd_ = -1;  // once the session's first events came
    bool eventsFailed_ = false;
    std::string path_;
    std::optional<Clock::time_point> syncDue_;
};

void RunWriter(const std::shared_ptr<JournalWriter::Shared>& shared) {
    SessionFile file(*shared);
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (true) {
        const auto ready = [&] { return !shared->items.empty() || shared->stopping; };
        shared->waiting = true;
        if (const auto due = file.SyncDue()) {
            shared->wake.wait_until(lock, *due, ready);
        } else {
            shared->wake.wait(lock, ready);
        }
        shared->waiting = false;
        if (shared->items.empty() && shared->stopping) break;
        std::deque<Item> taken;
        taken.swap(shared->items);
        shared->busy = true;
        lock.unlock();
        std::size_t bytes = 0;
        for (const Item& item : taken) {
            file.Handle(item);
            bytes += item.bytes.size();
        }
        file.SyncIfDue(Clock::now());
        lock.lock();
        for (Item& item : taken) {
            if (shared->spareBuffers.size() >= kSpareBuffers) break;
            item.bytes.clear();
            shared->spareBuffers.push_back(std::move(item.bytes));
        }
        shared->pendingBytes -= bytes;
        shared->busy = false;
        shared->progress.notify_all();
    }
    lock.unlock();
    file.SyncIfDue(Clock::time_point::max());
    lock.lock();
    shared->finished = true;
    shared->progress.notify_all();
}

constexpr std::chrono::milliseconds kDestructionBound{2000};

}  // namespace

const char* FaultReason(const JournalFault& fault) {
    return fault.systemError != 0 ? std::strerror(fault.systemError) : kDiskTooSlowReason;
}

JournalWriter::JournalWriter(JournalWriterLimits limits, JournalFiles files)
    : shared_(std::make_shared<Shared>(limits, std::move(files))), thread_(RunWriter, shared_) {}

JournalWriter::~JournalWriter() { Shutdown(kDestructionBound); }

bool JournalWriter::Append(const std::string& folder, std::string bytes, std::time_t firstRow) {
    return HandOver({0, Item::Kind::Rows, folder, std::move(bytes), firstRow, {}});
}

bool JournalWriter::AppendEvents(const std::string& folder, std::string fileStart,
                                 std::string lines, std::time_t now) {
    return HandOver({0, Item::Kind::Events, folder, std::move(lines), now, std::move(fileStart)});
}

bool JournalWriter::HandOver(Item item) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    Shared& s = *shared_;
    if (s.stopping) return false;
    if (!s.sessionOpen) {
        ++s.session;
        s.sessionOpen = true;
        s.sessionPath = item.folder;
    }
    if (s.failedSession == s.session) return false;
    if (s.pendingBytes + item.bytes.size() > s.limits.maxPendingBytes) {
        // The rows already handed over still go to the file, so it stays whole up to here.
        s.Fail(s.session, {s.sessionPath, 0});
        return false;
    }
    s.pendingBytes += item.bytes.size();
    item.session = s.session;
    s.items.push_back(std::move(item));
    const bool idle = s.waiting;
    lock.unlock();
    // Woken only when it waits, and after the lock is free, so that it does not wake up into
    // a held lock: the hand-off stays a few copies on the GUI thread.
    if (idle) s.wake.notify_one();
    return true;
}

void JournalWriter::EndSession() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    Shared& s = *shared_;
    if (!s.sessionOpen) return;
    s.sessionOpen = false;
    s.items.push_back({s.session, Item::Kind::End, {}, {}, 0, {}});
    s.wake.notify_one();
}

std::string JournalWriter::SpareBuffer() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto& spare = shared_->spareBuffers;
    if (spare.empty()) return {};
    std::string buffer = std::move(spare.back());
    spare.pop_back();
    return buffer;
}

std::optional<JournalFault> JournalWriter::TakeFault() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->fault, std::nullopt);
}

bool JournalWriter::WaitUntilWritten(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    return shared_->progress.wait_for(lock, bound, [this] {
        return (shared_->items.empty() && !shared_->busy) || shared_->finished;
    });
}

bool JournalWriter::Shutdown(std::chrono::milliseconds bound) {
    if (!thread_.joinable()) return true;
    EndSession();
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        shared_->wake.notify_one();
        ended = shared_->progress.wait_for(lock, bound, [this] { return shared_->finished; });
    }
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();
    }
    return ended;
}

}  // namespace zek::measure
