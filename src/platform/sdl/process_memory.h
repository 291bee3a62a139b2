// The process's resident memory as Linux reports it in /proc/self/status.
#pragma once

#include "platform/window_system.h"

// VmRSS and VmHWM; zeros for what /proc does not give.
TMemoryUse ReadProcessMemoryUse();
