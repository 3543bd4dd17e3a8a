// The program's entry point: the toolkit's main starting ZEK6418App.
#include "app/zek6418_app.h"

wxIMPLEMENT_APP(ZEK6418App);
