#pragma once
// Whether a journal folder may be trusted, as ssh trusts its files: rows offered back from it
// go into the table, so the folder and every journal in it must belong to the user and be
// writable by nobody else. Otherwise another user could plant rows or delete a live journal.

#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace zek::measure {

enum class FolderTrust {
    Trusted,
    NotAFolder,
    FolderOwnedByOther,
    FolderWritableByOthers,
    FileOwnedByOther,
    FileWritableByOthers,
};

struct FolderCheck {
    FolderTrust trust = FolderTrust::Trusted;
    std::string path;  // of the folder, or of the file at fault
    bool ok() const { return trust == FolderTrust::Trusted; }
};

// A folder that does not exist yet is trusted: the program makes it private itself.
FolderCheck CheckJournalFolder(const std::string& folder, uid_t user = ::geteuid());

// Why a folder is not trusted, in words for the user (UTF-8); empty for Trusted.
const char* TrustReason(FolderTrust trust);

}  // namespace zek::measure
