// The seeded island generator: fills a height map with an island made from
// a shape recipe and a palette. The same parameters give the same island.
#pragma once

class THCNMap;
struct TIslandParameters;

// Heights and base colours for every cell of Map, at its own size; normals
// and lighting are left to the caller (UpdateNormals, SetLight).
void GenerateIsland(const TIslandParameters& Parameters, THCNMap& Map);
