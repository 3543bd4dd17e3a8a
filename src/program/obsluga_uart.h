#pragma once
// ObslugaUART: the thermometer link and measurement operations. No data of its own: callers
// make a throw-away instance; the operations work on the program-wide state.

#include <cstddef>
#include <cstdint>
#include <ctime>

#include <wx/string.h>

namespace zek::measure {
struct SessionRows;
}

class ObslugaUART {
public:
    virtual ~ObslugaUART() = default;

    // One step of the search for the thermometer; comPortNumber 1 begins a new search.
    void DiscoveryStep();
    // Asks the linked thermometer for one measurement; dropped while one is still pending.
    void QueueTrigger();

    // On every rxTimer tick: every complete record received so far becomes a table row.
    void ProcessReceived();
    // Writes the complete records among `length` pending bytes into the table; returns how
    // many leading bytes are done with (0: no complete record yet, everything stays pending).
    std::size_t ParseRecord(const std::uint8_t* text, std::size_t length);

    // After the user's yes: empties the table.
    void ClearTable();

    // Empties the table, asks for a file and reads it (`folder`: where the dialog starts).
    void LoadMeasurements(const wxString& folder);
    void ReadMeasurementFile(const wxString& path);
    // Empties the table and reads a cut-off session's rows into it, as a load does; they begin
    // the next session at once, named for `sessionStart`, so that the table and its journal
    // hold the same rows.
    void LoadSessionRows(const zek::measure::SessionRows& rows, std::time_t sessionStart);
    // Asks for a folder and a file name and writes the table as it stood when asked.
    void SaveMeasurements(const wxString& folder);
};
