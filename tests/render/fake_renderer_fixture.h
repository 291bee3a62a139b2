// The fixture of the back-end tests: a TDX8Renderer on the recording fake
// graphics system, with a scripted window, clock and resource database.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/dx8_renderer.h"
#include "engine/resources/resource_manager.h"
#include "platform/fake/fake_graphics_device.h"
#include "platform/fake/fake_window_system.h"
#include "render/fake_render_window.h"

class FakeRendererTest : public testing::Test {
 protected:
  FakeRendererTest() : Resources(nullptr) {
    auto system = std::make_unique<TFakeGraphicsSystem>();
    System = system.get();
    Renderer = std::make_unique<TDX8Renderer>(&Resources, nullptr, std::move(system), Clock);
  }

  int32_t StartWindowed() { return Renderer->StartDevice(&Window, 640, 480, 32, false, 16, true, 0); }

  TFakeGraphicsDevice& Device() { return *System->Device(); }
  const TDeviceStates& States() { return Device().States(); }
  uint32_t Get(TRenderState state) { return States().Get(state); }
  uint32_t Get(uint32_t stage, TTextureStageState state) { return States().Get(stage, state); }

  // The recorded calls whose text starts with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> calls;
    for (const std::string& call : System->Script.Calls)
      if (call.starts_with(prefix)) calls.push_back(call);
    return calls;
  }

  TFakeWindowSystem Clock;
  TFakeRenderWindow Window;
  TResourceManager Resources;
  TFakeGraphicsSystem* System;
  std::unique_ptr<TDX8Renderer> Renderer;
};
