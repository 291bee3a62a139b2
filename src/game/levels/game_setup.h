// The game world's set-up from the start scene: its tanks become the tank
// templates, its weapons the weapon templates, its explosion group the
// explosion templates; the groups "Traces" and "Shells" stay in the scene.
#pragma once

class TGameWorld;

// Also sets the tick lengths of normal and fast play and takes the scene's
// landscape as the world's. False when one of the weapons "Standard gun",
// "Energy gun" and "Rocket launcher" is missing.
bool PrepareGameWorld(TGameWorld& World);
