// The two versions of a settings file and of a campaign file that the kill
// test's writer puts in place of each other: large enough that writing one
// takes a while, so that kills land in the middle of writes.
#pragma once

#include <string>

#include "engine/app/config.h"
#include "game/levels/campaigns.h"

inline TConfig KillTestSettings(int version) {
  TConfig config;
  for (int i = 0; i < 4000; ++i)
    config.AddOption("Option" + std::to_string(i), std::string(version ? "new-" : "old-") + std::to_string(i * 7));
  return config;
}

inline TCampaigns KillTestCampaigns(int version) {
  TCampaigns campaigns(version ? 300 : 200);
  for (size_t i = 0; i < campaigns.size(); ++i) {
    campaigns[i].CampaignName = (version ? "New " : "Old ") + std::to_string(i);
    for (size_t map = 0; map < 40; ++map) campaigns[i].Maps.push_back("L" + std::to_string(map + i + version));
  }
  return campaigns;
}
