#pragma once
// What the program offers back at start: the cut-off sessions of the journal folder, once the
// folder is known to be the user's alone.

#include <cstddef>
#include <string>
#include <vector>

#include "measure/journal_folder_check.h"

namespace zek::measure {

struct SessionOffer {
    std::string path;
    std::string startText;  // when the session began, for the user
    std::size_t rows = 0;   // its whole rows
};

struct StartOffers {
    FolderCheck check;  // not ok: nothing in the folder is offered, and nothing deleted
    std::vector<SessionOffer> sessions;  // newest first
};

// Checks the folder; when it may be trusted, lists every cut-off session not yet offered that
// holds a row (one without a row has nothing to give and is marked offered at once), then
// tidies the folder.
StartOffers PrepareSessionOffers(const std::string& folder);

}  // namespace zek::measure
