// The program's entry point: the command line is answered first, then the toolkit's main
// starts ZEK6418App.
#include <iostream>

#include "app/command_line.h"
#include "app/zek6418_app.h"

wxIMPLEMENT_APP_NO_MAIN(ZEK6418App);

int main(int argc, char** argv) {
    // Before the toolkit: starting GTK needs a display, --help and --version do not.
    if (const auto status = zek::app::AnswerCommandLine(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    return wxEntry(argc, argv);
}
