// <windows.h> for the Win32 back ends. The engine's message numbers are
// declared first: the system's macros of the same names then stand for the same
// values. The system's A/W name macros that clash with the platform
// interfaces' own member names are removed; the back ends call the A functions.
#pragma once

#include "platform/window_messages.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef DefWindowProc
#undef DispatchMessage
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef SendMessage
