// What the command line asks of the game: the first level, and a game played
// by a person.
#pragma once

#include <string>

struct TGameOptions {
  std::string Level;        // the level (identifier or number) of the first game
  bool Play = false;        // a person plays, from the main menu, in an ordinary window
  bool FullScreen = false;  // with Play, the window fills the screen
};
