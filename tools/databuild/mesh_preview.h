// A picture of an actor mesh from above and in front, flat shaded by its
// normals with a faint checker of its texture coordinates, for looking at
// what the mesh generators make.
#pragma once

#include "engine/pixels/pixel_image.h"

class TMeshBuilder;

TPixelImage MeshPreview(const TMeshBuilder& Mesh, int32_t Size);
