// SIGTERM, SIGINT and SIGHUP turned into a request to close, which the window
// system hands to the program as WM_CLOSE, so the program ends like a closed window.
#pragma once

// Installs the handlers (once per process).
void WatchTerminationSignals();
// Whether a termination signal arrived since the last call.
bool TakeTerminationRequest();
