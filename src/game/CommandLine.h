#pragma once
// The game's command line: one table of flags (CommandLine.cpp), each with its value's form and a
// line of help, so a new flag is one more row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/EffectSwitches.h"

namespace gf {

struct GameOptions {
  bool help = false;
  bool headless = false;
  int frames = -1;  // -1: no limit
  std::optional<int32_t> seed;
  std::string screenshot;
  std::vector<int> screenshotAt;  // frames to capture; empty: the last frame only
  std::vector<int> resultsShots;  // frames after RESULTS to capture as well (autoplay)
  bool autoplay = false;
  int matches = 1;  // with autoplay: matches played in a row, RETRY pressed after each but the last
  std::optional<int> theme;  // stage theme 1 … 4 of every match instead of a random one
  bool stats = false;
  bool dumpUi = false;
  bool lineup = false;  // the fifteen characters side by side instead of the game
  std::string icon;     // "any" or "maskable": the browser app's icon instead of the game (AppIcon.h)
  bool console = true;       // the developer console (--no-console: none)
  bool consoleOpen = false;  // its panel open from the start
  std::string menuScreen;  // a main-menu screen opened on arrival (MenuScreenAtStart.h); empty: none
  int width = 540, height = 960;  // a phone held upright
  std::optional<std::string> dataDir;
  std::optional<std::string> replay;  // a replay file watched once the menu has arrived
  std::string shareAddress;  // the page replay links start with; empty: k_DEFAULT_SHARE_ADDRESS
  std::optional<EffectSwitches> effects;  // none: the states' own choices
  std::optional<int> multisampling;       // samples per pixel of the scene; none: the default (1)
};

// The options of `argv`; nothing, with the offending argument and why in `error`, when they are
// malformed ("--frames: expected a whole number from 0 to 1073741824, got 'abc'").
std::optional<GameOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error);
// The usage line and one line per flag, for --help.
std::string CommandLineHelp();

}  // namespace gf
