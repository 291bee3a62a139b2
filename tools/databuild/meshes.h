// The actor meshes of the data set, made from the "meshes" list of their
// source: the tank's hull and barrel, debris, stones and projectiles. Each
// becomes a vertex array named after the entry and an index array with the
// prefix "IND_".
#pragma once

#include <functional>
#include <string>

class TMeshBuilder;
class TResourceSet;
class TSourceObject;

using TMeshPreviewSink = std::function<void(const std::string& Name, const TMeshBuilder& Mesh)>;

void BuildMeshes(const TSourceObject& Source, TResourceSet& Resources, const TMeshPreviewSink& Preview);
