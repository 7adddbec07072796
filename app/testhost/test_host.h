#pragma once
// vornhall-testhost: the App and its operations behind the page server, for whole-program tests
// and benchmarks, on whichever platform the build has. Prints exactly one line on standard
// output ("vornhall-testhost listening on http://127.0.0.1:<port>/?token=<token>"), then serves
// until killed or until the page quits.
//
// Besides the page server's routes it has POST /test/dialogs, {"save": "...", "open": "..."}:
// what the next file dialogs answer (empty: the user cancelled).

#include "os/platform.h"

namespace vh::testhost {

// Gives the process's exit status when it cannot serve.
int runTestHost(os::Platform platform);

}  // namespace vh::testhost
