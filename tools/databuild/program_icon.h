// The program's icon for desktop menus: a tank on an island in the sea under
// the sky, inside a round frame, painted at each size a menu asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pixels/pixel_image.h"

class TOutputFolder;

// The sizes in pixels of the square icons stored.
inline const std::vector<int32_t> kProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The icon Size pixels square (words with alpha); outside its frame it is transparent.
TPixelImage ProgramIcon(int32_t Size);
// The icon of each size as icons/hicolor/NxN/apps/Name.png, as the desktop's icon theme lays them out.
void StoreProgramIcons(const std::string& Name, TOutputFolder& Out);
