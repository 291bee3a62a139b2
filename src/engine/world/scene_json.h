// The readable JSON form of scenes and items, shared by the data tools and
// the data sources: an item is its class, name, transform, mesh resources,
// passes, collision volumes, properties by display name and children; a
// scene adds the renderer settings, TickLength, Gravity and the lights.
// Building from JSON follows the scene reader step by step, so a scene built
// from its JSON form and saved is the scene the JSON was taken from.
//
//   {"class": "TItem", "name": "Rock", "flags": 3, "scale": [1, 1, 1],
//    "position": [0, 0, 0], "orientation": [1, 0, 0, 0],
//    "mesh": {"vertices": "RockVerts", "indices": "RockFaces"},
//    "passes": [{"srcBlend": 2, "destBlend": 1, "fog": true, "depthWrite": true,
//                "depthFunc": 3, "alphaFunc": 7, "alphaRef": 0, "material": "Default"}],
//    "volumes": [{"kind": "sphere", "centre": [0, 1, 0], "extents": [1, 1, 1]}],
//    "properties": {"Order": 0, "Cull mode": 2, "Process script": null},
//    "children": [...]}
//
// Only "class" is required; a member left out keeps what the class builds.
// Colours are "0xAARRGGBB" strings of the stored word, resources and
// materials are named, booleans are JSON booleans.
#pragma once

#include <memory>
#include <string>

#include "basics/json.h"

class TItem;
class TWorld;

TJsonValue ItemToJson(const TItem& Item);
// The world's scene as SaveScene would store it (the renderer settings only
// when the world has a renderer; items with the NotSaved flag left out).
TJsonValue SceneToJson(const TWorld& World);

// A new item of a registered class with its children, not added to the
// world. Null when the JSON names an unknown class, property, resource or
// material, or holds a value of the wrong kind; Error then says where.
std::unique_ptr<TItem> ItemFromJson(TWorld& World, const TJsonValue& Value, std::string& Error);
// Replaces the world's scene (as LoadScene does) with the JSON form. False
// with Error on the first problem; the world then holds what was built so far.
bool SceneFromJson(TWorld& World, const TJsonValue& Value, std::string& Error);
