// The material list of the data set, from the "materials" list of its
// source: each entry names a material, its lighting colours and its texture
// stages (operations, arguments, address mode and filters by their names).
// An entry may start as a copy of an earlier one ("like") and may set the
// texture of its first stage directly ("texture"). "Default" is the
// renderer's own material and may be changed like any other.
#pragma once

class TRenderer;
class TSourceObject;

void BuildMaterials(const TSourceObject& Source, TRenderer& Renderer);
