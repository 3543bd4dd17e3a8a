/*
 * Judges a journal folder by owner and write permission, first the folder itself and then the
 * entries in it that carry the session prefix. The first failure ends the check and decides both
 * the verdict and the path reported with it; a separate function turns the verdict into text for
 * the user.
 */
#include "measure/journal_folder_check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

namespace zek::measure {

namespace {

// Journals and their markers all begin so; other files of the folder are not the program's.
constexpr std::string_view kSessionFilePrefix = "sesja-";
// Mode 0664 & 0022 leaves 0020, so group write alone is enough to fail; 0644 leaves 0.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// The owner is tested first, so an entry that fails both tests is reported as another user's.
FolderTrust TrustOf(const struct stat& info, uid_t user, bool folder) {
    if (info.st_uid != user) {
        return folder ? FolderTrust::FolderOwnedByOther : FolderTrust::FileOwnedByOther;
    }
    // A symbolic link's own mode means nothing; whom it belongs to does.
    if (!S_ISLNK(info.st_mode) && (info.st_mode & kWritableByOthers) != 0) {
        return folder ? FolderTrust::FolderWritableByOthers : FolderTrust::FileWritableByOthers;
    }
    return FolderTrust::Trusted;
}

}  // namespace

FolderCheck CheckJournalFolder(const std::string& folder, uid_t user) {
    FolderCheck check{FolderTrust::Trusted, folder};
    struct stat info {};
    // Follows a symbolic link, so a linked folder is judged by its target.
    if (::stat(folder.c_str(), &info) != 0) return check;
    if (!S_ISDIR(info.st_mode)) {
        check.trust = FolderTrust::NotAFolder;
        return check;
    }
    check.trust = TrustOf(info, user, true);
    if (!check.ok()) return check;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return check;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        // Names shorter than the prefix, such as "..", just compare unequal, as substr clamps the
        // length.
        if (name.substr(0, kSessionFilePrefix.size()) != kSessionFilePrefix) continue;
        const std::string path = folder + "/" + entry->d_name;
        // Looks at a link itself, not at its target.
        if (::lstat(path.c_str(), &info) != 0) continue;
        check.trust = TrustOf(info, user, false);
        if (!check.ok()) {
            check.path = path;
            // Leaves only the loop, so that the directory still gets closed.
            break;
        }
    }
    ::closedir(directory);
    return check;
}

const char* TrustReason(FolderTrust trust) {
    switch (trust) {
        case FolderTrust::NotAFolder: return "To nie jest katalog.";
        case FolderTrust::FolderOwnedByOther: return "Katalog należy do innego użytkownika.";
        case FolderTrust::FolderWritableByOthers:
            return "Do katalogu mogą zapisywać inni użytkownicy.";
        case FolderTrust::FileOwnedByOther: return "Ten plik należy do innego użytkownika.";
        case FolderTrust::FileWritableByOthers:
            return "Do tego pliku mogą zapisywać inni użytkownicy.";
        case FolderTrust::Trusted: break;
    }
    return "";
}

}  // namespace zek::measure
