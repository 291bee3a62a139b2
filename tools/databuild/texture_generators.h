// The texture generators, each painting one kind of picture from the
// parameters of its entry in the texture source. The entry's "generator"
// member picks one of them by name (TextureGenerator).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/pixels/pixel_image.h"

class TSourceObject;

struct TTextureRequest {
  const TSourceObject& Source;
  int32_t Width, Height;
  uint32_t Seed;
};

using TTextureGenerator = TPixelImage (*)(const TTextureRequest& Request);

// Null for an unknown name.
TTextureGenerator TextureGenerator(std::string_view Name);

// Landscape and sky (texture_nature.cpp).
TPixelImage SkyClouds(const TTextureRequest& Request);
TPixelImage SkyGradient(const TTextureRequest& Request);
TPixelImage Water(const TTextureRequest& Request);
TPixelImage CloudLayer(const TTextureRequest& Request);
TPixelImage GroundDetail(const TTextureRequest& Request);
TPixelImage MetalSkin(const TTextureRequest& Request);
TPixelImage CamouflageSkin(const TTextureRequest& Request);
// Particle sprites (texture_sprites.cpp).
TPixelImage SmokePuff(const TTextureRequest& Request);
TPixelImage FirePuff(const TTextureRequest& Request);
TPixelImage Spark(const TTextureRequest& Request);
TPixelImage Flare(const TTextureRequest& Request);
TPixelImage ShockRing(const TTextureRequest& Request);
TPixelImage FireballFrames(const TTextureRequest& Request);
// GUI pieces (texture_gui.cpp).
TPixelImage GuiPanel(const TTextureRequest& Request);
TPixelImage GuiButton(const TTextureRequest& Request);
TPixelImage GuiButtonStates(const TTextureRequest& Request);
TPixelImage GuiBar(const TTextureRequest& Request);
TPixelImage GuiKnob(const TTextureRequest& Request);
TPixelImage GuiCursor(const TTextureRequest& Request);
TPixelImage GuiArrow(const TTextureRequest& Request);
TPixelImage GuiFrame(const TTextureRequest& Request);
TPixelImage Plain(const TTextureRequest& Request);
// The weapon icon sheet (texture_icons.cpp).
TPixelImage WeaponIcons(const TTextureRequest& Request);
