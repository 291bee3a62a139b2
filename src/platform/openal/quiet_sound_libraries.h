// Keeps the sound libraries' own messages off standard error.
#pragma once

// OpenAL Soft logs nothing unless ALSOFT_LOGLEVEL already asks for a level, and
// ALSA's error messages go nowhere. Takes effect when called before the first
// OpenAL call of the process (OpenAL Soft reads its settings then).
void QuietSoundLibraries();
