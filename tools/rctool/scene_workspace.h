// The world that the scene and material-list commands work in: the game world
// with every item class of the engine and the game, a renderer without a
// device that keeps the scene's settings and the material registry, and the
// resource database and material list that resolve the names a scene stores.
#pragma once

#include <memory>
#include <string>

#include "tool_group.h"

class TDX8Renderer;
class TFakeWindowSystem;
class TMemoryDStream;
class TWorld;

class TSceneWorkspace {
 public:
  // The database is --rdb, else the first "*.rdb" beside NearFile or in the
  // folder above; the material list likewise (--vml, "*.vml") when
  // WithMaterialList. A database or list that is named but unreadable is an
  // EToolError; one that is not found is noted on standard error, since the
  // names it would resolve then come out empty.
  TSceneWorkspace(const TToolOptions& Options, const std::string& NearFile, bool WithMaterialList);
  ~TSceneWorkspace();

  TWorld& World() { return *World_; }

 private:
  std::unique_ptr<TFakeWindowSystem> Clock;        // a renderer without a device never reads it
  std::unique_ptr<TMemoryDStream> DatabaseStream;  // the database loads resources from it on demand
  std::unique_ptr<TWorld> World_;
  std::unique_ptr<TDX8Renderer> Renderer;
};

// Loads the material list into the workspace's renderer (EToolError when it cannot).
void LoadToolMaterialList(TWorld& World, const std::string& FileName);
