// The one set of run counters.
#include "basics/run_counters.h"

TRunCounters RunCounters;
