/*
 * Keeps each measuring session as a text file in one folder and works out from the folder alone
 * what became of it. A session's state comes from marker files beside its journal and from a lock
 * that the writing program holds on the journal. Creating a session makes the folder, claims an
 * unused name and takes that lock; listing parses the names back, sorts them by time and probes
 * each state. Deleting old sessions and finding an interrupted one both start from that list, so
 * the names written and the names parsed must stay in step.
 */
#include "measure/journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>

#include "measure/measurement_file.h"
#include "measure/whole_file.h"

namespace zek::measure {

namespace {

constexpr std::string_view kNamePrefix = "sesja-";
constexpr std::string_view kNameSuffix = ".txt";
// A 'd' stands for any digit, every other character for itself.
constexpr std::string_view kStampPattern = "dddd-dd-dd_dd-dd-dd";
// Marker endings take the place of ".txt", so a marker never parses as a session of its own.
constexpr std::string_view kFinishedEnding = ".zakonczona";
constexpr std::string_view kOfferedEnding = ".przerwana";
constexpr const char* kDataSubfolder = "zek6418/sesje";
// The journal is the program's own working copy in the user's data folder: only the user
// reads it. Sharing a measurement is what the save command is for.
constexpr mode_t kJournalMode = 0600;
// Folders the program makes for itself in the user's data folder are private, as usual there.
constexpr mode_t kFolderMode = 0700;
// The last attempt is named "_100". The parser takes at most three digits after the underscore, so
// more than 999 attempts would make files the list passes over.
constexpr unsigned kNameAttempts = 100;

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The time of the name and the same-second sequence, which order the sessions.
struct SessionKey {
    // Fixed width and zero-padded from year to second, so comparing the text compares the times.
    std::string stamp;
    // The number as the name shows it: 0 without one, 2 for "_2".
    unsigned sequence = 0;
    bool operator<(const SessionKey& other) const {
        return std::tie(stamp, sequence) < std::tie(other.stamp, other.sequence);
    }
};

std::optional<SessionKey> ParseSessionFileName(std::string_view name) {
    // The length test comes first: it keeps the cuts below in range and the prefix and suffix from
    // overlapping.
    if (name.size() < kNamePrefix.size() + kStampPattern.size() + kNameSuffix.size() ||
        name.substr(0, kNamePrefix.size()) != kNamePrefix ||
        name.substr(name.size() - kNameSuffix.size()) != kNameSuffix) {
        return std::nullopt;
    }
    const std::string_view stamp = name.substr(kNamePrefix.size(), kStampPattern.size());
    for (std::size_t i = 0; i < kStampPattern.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (kStampPattern[i] == 'd' ? !digit : stamp[i] != kStampPattern[i]) return std::nullopt;
    }
    SessionKey key{std::string(stamp), 0};
    std::string_view rest = name.substr(kNamePrefix.size() + kStampPattern.size());
    rest.remove_suffix(kNameSuffix.size());
    if (rest.empty()) return key;
    // What is left is nothing, or an underscore and one to three digits without a leading zero,
    // such as "_12".
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '_' || rest[1] == '0') return std::nullopt;
    for (const char c : rest.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        key.sequence = key.sequence * 10 + static_cast<unsigned>(c - '0');
    }
    return key;
}

bool Exists(const std::string& path) {
    // The link itself is looked at, so a dangling symbolic link counts as existing, just as it
    // does for an exclusive create.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}


// Syncing the folder makes a new file's name survive a power cut. It is a best effort: a failure
// goes unreported.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // At least one character is kept, so "/a.txt" gives "/" and not an empty path.
    return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
}

bool CreateMarker(const std::string& journalPath, std::string_view ending) {
    const int fd = CreateCompanionFile(journalPath, ending);
    // A marker that is already there is a success, so marking twice does no harm.
    if (fd < 0) return errno == EEXIST && Exists(SessionCompanionPath(journalPath, ending));
    ::close(fd);
    return true;
}

// Whether some program holds the journal open for writing: its lock goes with its process.
bool HeldByRunningProgram(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that bears a journal's name could hang here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A shared lock is refused while the writer has its exclusive one. Locks belong to the open
    // file, not the process, so a journal this same program is writing shows as held too. Closing
    // drops the trial lock.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The order decides: a finished marker settles it before the lock is tried, and a held lock
// outweighs an offered marker.
SessionState StateOf(const std::string& journalPath) {
    if (Exists(SessionCompanionPath(journalPath, kFinishedEnding))) return SessionState::Finished;
    if (HeldByRunningProgram(journalPath)) return SessionState::Running;
    if (Exists(SessionCompanionPath(journalPath, kOfferedEnding))) {
        return SessionState::CutOffOffered;
    }
    return SessionState::CutOff;
}

}  // namespace

// Returns an open descriptor that the caller must close, or a negative value with errno from the
// open; an existing file gives EEXIST.
int CreateCompanionFile(const std::string& journalPath, std::string_view ending) {
    const std::string path = SessionCompanionPath(journalPath, ending);
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kJournalMode);
    if (fd >= 0) SyncFolder(FolderOf(journalPath));
    return fd;
}

JournalPlace JournalPlaceFrom(const char* journalSwitch, const char* journalDir,
                              const char* xdgDataHome, const char* home) {
    JournalPlace place;
    // Only exactly "0" switches the journal off. After that the first usable folder wins, and an
    // empty variable counts as unset.
    if (journalSwitch != nullptr && std::string_view(journalSwitch) == "0") return place;
    if (IsSet(journalDir)) {
        place.folder = journalDir;
    } else if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') {
        // A relative value is invalid and to be ignored, as the base directory rules say.
        place.folder = std::string(xdgDataHome) + "/" + kDataSubfolder;
    } else if (IsSet(home)) {
        place.folder = std::string(home) + "/.local/share/" + kDataSubfolder;
    }
    place.enabled = !place.folder.empty();
    return place;
}

JournalPlace JournalPlaceFromEnvironment() {
    return JournalPlaceFrom(std::getenv(kJournalSwitchVariable), std::getenv(kJournalDirVariable),
                            std::getenv(kDataHomeVariable), std::getenv("HOME"));
}

std::string SessionCompanionPath(const std::string& journalPath, std::string_view ending) {
    const bool isJournal = journalPath.size() >= kNameSuffix.size() &&
                           journalPath.compare(journalPath.size() - kNameSuffix.size(),
                                               kNameSuffix.size(), kNameSuffix) == 0;
    return journalPath.substr(0, journalPath.size() - (isJournal ? kNameSuffix.size() : 0)) +
           std::string(ending);
}

std::string SessionFileName(const std::tm& localTime, unsigned sequence) {
    char name[64];
    std::snprintf(name, sizeof name, "sesja-%04d-%02d-%02d_%02d-%02d-%02d",
                  localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                  localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    std::string text = name;
    // The second session of a second is "_2": sequence 0 adds nothing, sequence 1 writes 2.
    if (sequence > 0) text += "_" + std::to_string(sequence + 1);
    return text + std::string(kNameSuffix);
}

bool MakeJournalFolder(const std::string& folder) {
    // The search starts at 1 to skip a leading slash. "/a/b" makes "/a", then "/a/b", where no
    // slash is found and the whole path is the last prefix.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST above may also mean a plain file, so the end result is checked. errno is set by hand
    // because the caller reports it.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

CreatedJournal CreateSessionFile(const std::string& folder, std::time_t firstRow) {
    CreatedJournal created;
    created.path = folder;
    if (!MakeJournalFolder(folder)) {
        created.systemError = errno;
        return created;
    }
    std::tm local{};
    ::localtime_r(&firstRow, &local);
    // The exclusive create claims a name even when two programs start in the same second: the
    // loser gets EEXIST and tries the next sequence. Any other error ends the attempts.
    for (unsigned sequence = 0; sequence < kNameAttempts; ++sequence) {
        created.path = folder + "/" + SessionFileName(local, sequence);
        created.fd = ::open(created.path.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            kJournalMode);
        if (created.fd >= 0) break;
        created.systemError = errno;
        if (errno != EEXIST) return created;
    }
    if (!created.ok()) return created;
    // Clears the EEXIST that earlier taken names left behind.
    created.systemError = 0;
    // Nobody else has the new file yet; the lock only tells other starts it is running.
    ::flock(created.fd, LOCK_EX | LOCK_NB);
    SyncFolder(folder);
    return created;
}

// Oldest first, with the newest at the back, which the callers rely on. A folder that cannot be
// opened gives an empty list.
std::vector<SessionEntry> ListSessions(const std::string& folder) {
    std::vector<std::pair<SessionKey, std::string>> found;
    if (DIR* directory = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(directory)) {
            const std::optional<SessionKey> key = ParseSessionFileName(entry->d_name);
            if (!key) continue;
            const std::string path = folder + "/" + entry->d_name;
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            found.emplace_back(*key, path);
        }
        ::closedir(directory);
    }
    std::sort(found.begin(), found.end());
    std::vector<SessionEntry> sessions;
    sessions.reserve(found.size());
    for (auto& [key, path] : found) sessions.push_back({path, StateOf(path)});
    return sessions;
}

bool MarkFinished(const std::string& journalPath) {
    return CreateMarker(journalPath, kFinishedEnding);
}

bool MarkOffered(const std::string& journalPath) {
    return CreateMarker(journalPath, kOfferedEnding);
}

std::size_t TidySessions(const std::string& folder, std::size_t kept) {
    const std::vector<SessionEntry> sessions = ListSessions(folder);
    // Also keeps the unsigned subtraction below from wrapping.
    if (sessions.size() <= kept) return 0;
    std::size_t deleted = 0;
    // Only the oldest surplus is considered. With 5 sessions and 3 kept, the first two are
    // candidates; one that is running or not yet offered is passed over, and no newer one goes in
    // its place.
    for (std::size_t i = 0; i < sessions.size() - kept; ++i) {
        const SessionEntry& session = sessions[i];
        if (session.state != SessionState::Finished &&
            session.state != SessionState::CutOffOffered) {
            continue;
        }
        // The journal goes before its markers: were the finished marker deleted first and this
        // then failed, the session would read as cut off.
        if (::unlink(session.path.c_str()) != 0) continue;
        ++deleted;
        for (const std::string_view ending : {kFinishedEnding, kOfferedEnding, kEventsFileEnding}) {
            ::unlink(SessionCompanionPath(session.path, ending).c_str());
        }
    }
    return deleted;
}

// Only the newest session counts; an older cut-off one is not returned once a later session
// exists.
std::optional<std::string> UnofferedCutOffSession(const std::string& folder) {
    const std::vector<SessionEntry> sessions = ListSessions(folder);
    if (sessions.empty() || sessions.back().state != SessionState::CutOff) return std::nullopt;
    return sessions.back().path;
}

SessionRows ReadSessionRows(const std::string& journalPath) {
    SessionRows rows;
    ReadResult file = ReadWholeFile(journalPath);
    // An empty journal is a successful read too.
    if (file.status != ReadStatus::Ok && file.status != ReadStatus::Empty) {
        rows.systemError = file.systemError;
        return rows;
    }
    rows.ok = true;
    const ClosedRows closed = LastClosedRows(file.bytes, kMaxLoadRows);
    rows.rowsInSession = closed.rowsInText;
    rows.rowsKept = closed.rowsKept;
    rows.text = std::string(closed.text);
    return rows;
}

}  // namespace zek::measure
