// The showcase scenes: each file of the data folder's showcase/ is a scene in
// the form of `rctool scene dump` that shows one effect on its own (the
// program shows it with --scene showcase/NAME.vsd).
#pragma once

#include <cstdint>
#include <filesystem>

class TOutputFolder;
class TWorld;

// Writes showcase/NAME.vsd for every showcase/NAME.json and sweeps out the
// scenes no source makes any more; returns the number of scenes.
int32_t BuildShowcase(const std::filesystem::path& Folder, TWorld& World, TOutputFolder& Out);
