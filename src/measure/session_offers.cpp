#include "measure/session_offers.h"

#include "measure/journal_file.h"

namespace zek::measure {

StartOffers PrepareSessionOffers(const std::string& folder) {
    StartOffers offers;
    offers.check = CheckJournalFolder(folder);
    if (!offers.check.ok()) return offers;
    for (const std::string& path : UnofferedCutOffSessions(folder)) {
        const SessionRows rows = ReadSessionRows(path);
        // A journal that cannot be read now may be offered at a later start.
        if (!rows.ok) continue;
        if (rows.rowsKept == 0) {
            MarkOffered(path);
            continue;
        }
        offers.sessions.push_back({path, SessionStartText(path), rows.rowsInSession});
    }
    TidySessions(folder);
    return offers;
}

}  // namespace zek::measure
