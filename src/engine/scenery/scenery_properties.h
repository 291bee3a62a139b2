// Display names of the scenery items' properties, as scene files store them.
#pragma once

#include <string_view>

namespace scenery_property {
// Several classes
inline constexpr std::string_view Geometry = "Geometry";
// Fader and plane colours, read and written as int32_t holding the uint32_t's bits.
inline constexpr std::string_view Color = "Color";
// Planes and grids read the repeats; their tesselators turn them into per-unit steps with
// TextureStep.
inline constexpr std::string_view TextureRepeatsInWidth = "Texture repeats in width";
inline constexpr std::string_view TextureRepeatsInHeight = "Texture repeats in height";
// Texture units per tick; the plane wraps its offset at 1 and the grid its phase at 2.
inline constexpr std::string_view TextureUShiftSpeed = "Texture U shift speed";
inline constexpr std::string_view TextureVShiftSpeed = "Texture V shift speed";
// Trees
inline constexpr std::string_view TweeningSpeed = "Tweening speed";
// Whole degrees; the tree clamps it to 0 .. 90 and keeps it in radians.
inline constexpr std::string_view MaxAngle = "Max. angle";
// From here to Crown start, except Stem, the names fill the tree's table of real-valued fields,
// whose order is the listing order.
inline constexpr std::string_view LevelHeight = "Level height";
inline constexpr std::string_view LevelStride = "Level stride";
inline constexpr std::string_view InnerRadius = "Inner radius";
inline constexpr std::string_view OuterRadius = "Outer radius";
inline constexpr std::string_view InnerRadiusStep = "Inner radius step";
inline constexpr std::string_view OuterRadiusStep = "Outer radius step";
inline constexpr std::string_view HeightFactor = "Height factor";
inline constexpr std::string_view Stem = "Stem";
inline constexpr std::string_view StemUHeight = "Stem U height";
inline constexpr std::string_view StemVHeight = "Stem V height";
inline constexpr std::string_view CrownUVRadius = "Crown UV radius";
inline constexpr std::string_view StemBottomRadius = "Stem bottom radius";
inline constexpr std::string_view StemTopRadius = "Stem top radius";
inline constexpr std::string_view StemHeight = "Stem height";
inline constexpr std::string_view CrownStart = "Crown start";
// Smooth and Levels are read as integers and listed as counts.
inline constexpr std::string_view Smooth = "Smooth";
inline constexpr std::string_view Levels = "Levels";
inline constexpr std::string_view StemColor = "Stem color";
inline constexpr std::string_view CrownColor = "Crown color";
inline constexpr std::string_view EndColor = "End color";
inline constexpr std::string_view BurningTime = "Burning time";
inline constexpr std::string_view BurningMaterial = "Burning material";
// Domes
inline constexpr std::string_view Sectors = "Sectors";
inline constexpr std::string_view Segments = "Segments";
inline constexpr std::string_view Radius = "Radius";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view UVScale = "UV scale";
inline constexpr std::string_view InnerDomeSurface = "Inner dome surface";
// Planes
inline constexpr std::string_view Width = "Width";
// Grids
inline constexpr std::string_view AttachedToCamera = "Attached to camera";
// Passed, with the camera-following switch, to the position test that decides whether a grid is
// drawn.
inline constexpr std::string_view FixedY = "Fixed Y";
inline constexpr std::string_view GridCenterColor = "Grid center color";
inline constexpr std::string_view GridSideColor = "Grid side color";
// The grid tesselator treats negative counts as 0 and refuses 65535 or more.
inline constexpr std::string_view GridSectors = "Grid sectors";
inline constexpr std::string_view GridRadius = "Grid radius";
// Faders and backgrounds
inline constexpr std::string_view FadeinSpeed = "Fadein speed";
// Level change per tick; 0 or below ends the fade at once.
inline constexpr std::string_view FadeoutSpeed = "Fadeout speed";
// A flashing fader starts fading out as soon as it is fully in.
inline constexpr std::string_view Flash = "Flash";
inline constexpr std::string_view Columns = "Columns";
inline constexpr std::string_view Rows = "Rows";
inline constexpr std::string_view Angle = "Angle";
inline constexpr std::string_view Zoom = "Zoom";
}  // namespace scenery_property
