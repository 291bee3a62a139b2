// SDL's keyboard and mouse-button state as the state of Windows virtual-key codes.
#pragma once

#include <cstdint>

// keys[code] := 0x80 for every virtual key whose key is down in scancodes (SDL's
// state array of count entries) or, for codes 1, 2 and 4, whose mouse button is
// in buttons (SDL's button mask); 0 for the others. A modifier sets its common
// code and its side's own code.
void VirtualKeyState(const uint8_t* scancodes, int count, uint32_t buttons, uint8_t keys[256]);
