// Codes of the application command queue that the engine application handles,
// and the notification it posts when its window is minimised.
#pragma once

#include <cstdint>

namespace engine_command {
constexpr int32_t ToggleFullScreen = 65835;
constexpr int32_t Minimise = 65836;
// x delta + y delta x 65536, as the controller's mouse-movement binding gives it.
constexpr int32_t MouseMoved = 66035;
constexpr int32_t MouseWheel = 66036;  // signed wheel delta, 120 a notch
// Drags 0 (pan), 1 (rotate), 2 (zoom): begin, then end.
constexpr int32_t BeginPan = 66236;
constexpr int32_t BeginRotate = 66237;
constexpr int32_t BeginZoom = 66238;
// Begin a rotate or zoom drag when the mouse may steer the camera.
constexpr int32_t MouseRotate = 66239;
constexpr int32_t MouseZoom = 66240;
constexpr int32_t EndPan = 66241;
constexpr int32_t EndRotate = 66242;
constexpr int32_t EndZoom = 66243;
// Camera keys pressed: left, forward, back, right, Q, E, Z, C.
constexpr int32_t CameraKeyFirst = 66245;
constexpr int32_t CameraKeyLast = 66252;
}  // namespace engine_command

// Posted into the world's Notifications when the window is minimised.
inline constexpr int32_t kNotifyMinimised = 65645;
