/*
 * Turns the program's arguments into a GameOptions and prints the help, both from one table of
 * flags. The parser looks each argument up in the table, finds its value and hands it to the row's
 * function, which either stores it in the options or returns the reason for refusing it. The first
 * refusal ends parsing with an error that names the argument. Rules that span several flags are
 * checked only after the last argument, so the order in which flags are given does not matter to
 * them.
 */
#include "game/CommandLine.h"

#include <climits>
#include <functional>
#include <string_view>

#include "game/AppIcon.h"
#include "game/MenuScreenAtStart.h"

namespace gf {
namespace {

// A whole number in [min, max] written as plain digits (a minus sign only where negatives are allowed):
// no plus sign, spaces, or trailing text.
bool ParseWhole(std::string_view text, long long min, long long max, long long& out) {
  // A minus sign is stripped only when min is negative. Otherwise it stays among the digits and
  // the loop refuses it, so "-5" fails for a range that starts at 0.
  const bool negative = !text.empty() && text[0] == '-' && min < 0;
  const std::string_view digits = negative ? text.substr(1) : text;
  // Eighteen digits reach at most 999999999999999999, which fits a long long, so the sum below
  // cannot overflow before the range check. Leading zeros count towards the eighteen.
  if (digits.empty() || digits.size() > 18) return false;
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return false;
  // Written only on success, so a refused text leaves the caller's variable as it was.
  out = value;
  return true;
}

std::string Expected(const std::string& what, std::string_view got) {
  return "expected " + what + ", got '" + std::string(got) + "'";
}

std::string WholeRange(long long min, long long max) {
  return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// Returns the reason the value is refused, or "" when it was taken.
using Apply = std::function<std::string(GameOptions&, std::string_view)>;

// One row of the table. The parser compares the name whole, dashes included, and a null value
// placeholder both shortens the help line and tells the parser that the flag takes no value.
struct Flag {
  const char* name;
  const char* value;  // the value's placeholder in the help, or nullptr for a switch
  const char* help;
  Apply apply;
};

// Builds the apply function of a numeric flag: set runs only for a number inside the range, so the
// narrowing casts in the table rely on the bounds given here. The lambda captures by copy because
// it stays in the table long after this call has returned.
Apply Whole(long long min, long long max, std::function<void(GameOptions&, long long)> set) {
  return [=](GameOptions& o, std::string_view text) {
    long long v = 0;
    if (!ParseWhole(text, min, max, v)) return Expected(WholeRange(min, max), text);
    set(o, v);
    return std::string();
  };
}

// Builds the apply function of a flag that can only turn a field on. The text is ignored, since
// the parser has already refused a value for such a flag.
Apply Switch(bool GameOptions::*field) {
  return [field](GameOptions& o, std::string_view) {
    o.*field = true;
    return std::string();
  };
}

// 2 to the power 30 is 1073741824, which fits a 32-bit int, so the casts of frame numbers to int
// lose nothing.
constexpr long long k_maxFrames = 1LL << 30;
constexpr long long k_minSide = 16, k_maxSide = 8192;

// Built on the first call and kept for the rest of the run, so the parser may hold a pointer to a
// row. Names must stay unique: the lookup does not stop at the first match, and a later row of the
// same name would win.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> s_flags = {
      {"--help", nullptr, "print this help and exit", Switch(&GameOptions::help)},
      {"--headless", nullptr, "run without a window or GL, logging each state change", Switch(&GameOptions::headless)},
      {"--frames", "N", "stop after N frames of 1/60 s (default: until closed; 60 with --screenshot)",
       Whole(0, k_maxFrames, [](GameOptions& o, long long v) { o.frames = static_cast<int>(v); })},
      {"--size", "WxH", "window size in pixels, each side 16 to 8192 (default 540x960)",
       [](GameOptions& o, std::string_view text) {
         // Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" leaves "2x3" for the
         // height, which is refused as not all digits. The npos test has to come first, because
         // the substr calls after it rely on a real position.
         const size_t x = text.find('x');
         long long w = 0, h = 0;
         if (x == std::string_view::npos || !ParseWhole(text.substr(0, x), k_minSide, k_maxSide, w) ||
             !ParseWhole(text.substr(x + 1), k_minSide, k_maxSide, h))
           return Expected("WIDTHxHEIGHT, each a whole number from 16 to 8192", text);
         // Stored only once both sides have parsed, so a bad height does not leave a new width
         // behind.
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         return std::string();
       }},
      {"--screenshot", "FILE", "render in a hidden window and write the last frame to FILE as a PNG",
       [](GameOptions& o, std::string_view text) {
         if (text.empty()) return Expected("a file name", text);
         o.screenshot = std::string(text);
         return std::string();
       }},
      {"--screenshot-at", "F,F,...", "with --screenshot: a picture after each listed frame (ascending), to FILE-F.png",
       [](GameOptions& o, std::string_view text) {
         // Starts afresh, so giving the flag twice keeps the last list instead of joining the two.
         o.screenshotAt.clear();
         size_t start = 0;
         while (true) {
           const size_t comma = text.find(',', start);
           long long v = 0;
           // Without a further comma the count is npos and the item is the rest of the text. A
           // trailing comma, as in "10,", puts start at the end of the text. That is still a legal
           // substr position and yields an empty item, which ParseWhole refuses.
           const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
           // Strictly ascending: in "10,20,20" the third item is refused because 20 is not above
           // the last stored frame. The empty check guards back() on the first item.
           if (!ParseWhole(item, 1, k_maxFrames, v) || (!o.screenshotAt.empty() && v <= o.screenshotAt.back()))
             return Expected("ascending frame numbers from 1 to " + std::to_string(k_maxFrames) + ", separated by commas",
                             text);
           o.screenshotAt.push_back(static_cast<int>(v));
           if (comma == std::string_view::npos) return std::string();
           start = comma + 1;
         }
       }},
      {"--results-shots", "F,F,...", "with --screenshot FILE, --screenshot-at and --autoplay: a picture F frames after the match reached RESULTS (ascending), to FILE-rF.png",
       [](GameOptions& o, std::string_view text) {
         // Parsed by the same rules as --screenshot-at: a repeated flag replaces the list, and
         // equal, falling or empty items are refused. The numbers count from the arrival at
         // RESULTS, so they are not compared with the other list.
         o.resultsShots.clear();
         size_t start = 0;
         while (true) {
           const size_t comma = text.find(',', start);
           long long v = 0;
           const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
           if (!ParseWhole(item, 1, k_maxFrames, v) || (!o.resultsShots.empty() && v <= o.resultsShots.back()))
             return Expected("ascending frame numbers from 1 to " + std::to_string(k_maxFrames) + ", separated by commas",
                             text);
           o.resultsShots.push_back(static_cast<int>(v));
           if (comma == std::string_view::npos) return std::string();
           start = comma + 1;
         }
       }},
      {"--stats", nullptr, "print the CPU time, draw calls and triangles of each drawn frame on exit (windowed only)",
       Switch(&GameOptions::stats)},
      {"--seed", "S", "seed the shared random stream with S (-2147483648 to 2147483647) for a reproducible run",
       Whole(INT32_MIN, INT32_MAX, [](GameOptions& o, long long v) { o.seed = static_cast<int32_t>(v); })},
      {"--autoplay", nullptr, "start a match by itself and let the search play the player's side too",
       Switch(&GameOptions::autoplay)},
      {"--matches", "N", "with --autoplay: play N matches in a row, pressing RETRY after each but the last; the run ends after the last one's results",
       Whole(1, 1000000, [](GameOptions& o, long long v) { o.matches = static_cast<int>(v); })},
      {"--lineup", nullptr, "show the fifteen characters side by side in their idle pose", Switch(&GameOptions::lineup)},
      {"--icon", "KIND", "show the browser app's icon instead of the game: any, or maskable (the mask's safe circle)",
       [](GameOptions& o, std::string_view text) {
         if (!IsIconKind(text)) return Expected("any or maskable", text);
         o.icon = std::string(text);
         return std::string();
       }},
      {"--menu-screen", "NAME", "open a main-menu screen on arrival: skins, skins-locked, skin-popup or tournament",
       [](GameOptions& o, std::string_view text) {
         if (!IsMenuScreenName(text)) return Expected("skins, skins-locked, skin-popup or tournament", text);
         o.menuScreen = std::string(text);
         return std::string();
       }},
      {"--theme", "T", "stage theme of every match: 1 meadow, 2 desert, 3 snow, 4 night city",
       Whole(1, 4, [](GameOptions& o, long long v) { o.theme = static_cast<int>(v); })},
      {"--dump-ui", nullptr, "with --headless: print the interface tree on stdout at the end, one line per element",
       Switch(&GameOptions::dumpUi)},
      {"--effects", "LIST", "draw only these image effects: none, or tiltshift,bloom,ao,motionblur,aa (windowed only)",
       [](GameOptions& o, std::string_view text) {
         // The copy into a string supplies the terminating zero Parse needs, which a string_view
         // does not promise. An unknown name leaves effects empty, and that is what the next line
         // reports.
         o.effects = EffectSwitches::Parse(std::string(text).c_str());
         return o.effects ? std::string() : Expected("none, or a comma list of tiltshift, bloom, ao, motionblur, aa", text);
       }},
      {"--multisampling", "N", "draw the scene with N samples per pixel: 1 (the default), 2 or 4 (windowed only)",
       [](GameOptions& o, std::string_view text) {
         if (text != "1" && text != "2" && text != "4") return Expected("1, 2 or 4", text);
         // The text is exactly one of three single digits here, so subtracting '0' gives the
         // number: "4" becomes 4. Forms such as "04" were refused above.
         o.multisampling = text[0] - '0';
         return std::string();
       }},
      {"--no-console", nullptr, "leave the developer console out (F1 or backquote opens it otherwise)",
       [](GameOptions& o, std::string_view) {
         // Needs its own function because Switch can only set a field to true, and console starts
         // out true.
         o.console = false;
         return std::string();
       }},
      {"--console-open", nullptr, "start with the developer console's panel open", Switch(&GameOptions::consoleOpen)},
      {"--replay", "FILE", "watch the replay in FILE (a .gfr file from the data folder's Replays/) once the menu is up; exits with 3 for a file it cannot play",
       [](GameOptions& o, std::string_view text) {
         // An empty text can arrive from "--replay=" or from an empty argument.
         if (text.empty()) return Expected("a replay file", text);
         o.replay = std::string(text);
         return std::string();
       }},
      {"--share-address", "URL",
       "start the replay links SHARE copies with URL, the browser version's page (default http://localhost:8080/, "
       "where scripts/play.sh --web serves it)",
       [](GameOptions& o, std::string_view text) {
         if (!(text.starts_with("https://") || text.starts_with("http://")) || text.find('#') != std::string_view::npos)
           return Expected("an http:// or https:// address without a #", text);
         o.shareAddress = std::string(text);
         return std::string();
       }},
      {"--data-dir", "DIR", "keep the profile in DIR instead of the platform's data folder",
       [](GameOptions& o, std::string_view text) {
         if (text.empty()) return Expected("a folder (an empty one would mean the real profile)", text);
         o.dataDir = std::string(text);
         return std::string();
       }},
  };
  return s_flags;
}

}  // namespace

// Starts at argv[1], since argv[0] is the program's name. The string views point into argv, so
// rows that keep a text copy it into a string of their own.
std::optional<GameOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
  GameOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> joined;  // "--flag=value"
    // Only arguments that begin with two dashes are split, and at the first equals sign, so the
    // value may hold more of them: "--data-dir=a=b" gives the flag --data-dir and the value "a=b".
    if (const size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      joined = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const Flag* flag = nullptr;
    for (const Flag& f : Flags())
      if (arg == f.name) flag = &f;
    if (!flag) {
      error = "unknown argument '" + std::string(argv[i]) + "'";
      return std::nullopt;
    }
    std::string_view value;
    if (flag->value) {
      if (joined) {
        value = *joined;
      } else if (i + 1 < argc) {
        // Steps past the next argument and takes it as the value whatever it starts with, which is
        // what lets "--seed -5" through.
        value = argv[++i];
      } else {
        error = std::string(flag->name) + ": missing its value " + flag->value;
        return std::nullopt;
      }
    } else if (joined) {
      // Even "--stats=" ends here: joined is then present but empty, which differs from being
      // absent.
      error = std::string(flag->name) + ": takes no value, got '" + std::string(*joined) + "'";
      return std::nullopt;
    }
    if (const std::string why = flag->apply(o, value); !why.empty()) {
      error = std::string(flag->name) + ": " + why;
      return std::nullopt;
    }
  }
  // Help skips the checks of combinations below, but not the loop above: a malformed argument
  // anywhere on the line is still an error.
  if (o.help) return o;
  if (o.headless && (!o.screenshot.empty() || o.stats)) {
    error = "--headless: cannot be combined with --screenshot or --stats (they need a window)";
    return std::nullopt;
  }
  if (o.dumpUi && !o.headless) {
    error = "--dump-ui: needs --headless";
    return std::nullopt;
  }
  if (!o.console && o.consoleOpen) {
    error = "--console-open: cannot be combined with --no-console";
    return std::nullopt;
  }
  if (!o.screenshotAt.empty() && o.screenshot.empty()) {
    error = "--screenshot-at: needs --screenshot FILE";
    return std::nullopt;
  }
  // Tests the number, not whether the flag was given: "--matches 1" equals the default and passes
  // without --autoplay.
  if (o.matches > 1 && !o.autoplay) {
    error = "--matches: needs --autoplay";
    return std::nullopt;
  }
  // Each would start its own match from the menu.
  if (o.replay && (o.autoplay || o.lineup || !o.icon.empty() || !o.menuScreen.empty())) {
    error = "--replay: cannot be combined with --autoplay, --lineup, --icon or --menu-screen";
    return std::nullopt;
  }
  // Needs all three companions, and the message lists them together whichever is absent.
  if (!o.resultsShots.empty() && (o.screenshot.empty() || o.screenshotAt.empty() || !o.autoplay)) {
    error = "--results-shots: needs --screenshot FILE, --screenshot-at and --autoplay";
    return std::nullopt;
  }
  return o;
}

std::string CommandLineHelp() {
  // The usage lines are written by hand, while the list after them comes from the table. A new row
  // therefore shows up in the list by itself, but in the usage only when it is added here.
  std::string text =
      "usage: gridfire [--frames N] [--size WxH] [--screenshot FILE [--screenshot-at F,F,...] [--results-shots F,F,...]]\n"
      "                [--stats]\n"
      "                [--seed S] [--autoplay [--matches N]] [--lineup] [--icon KIND] [--theme T] [--menu-screen NAME] [--replay FILE] [--data-dir DIR] [--effects LIST]\n"
      "                [--multisampling N] [--no-console | --console-open] [--share-address URL]\n"
      "       gridfire --headless [--frames N] [--seed S] [--autoplay [--matches N]] [--replay FILE] [--data-dir DIR] [--dump-ui] [--no-console]\n"
      "\n"
      "Keys: swipe with the mouse, the arrow keys or WASD to turn; click or Space to shoot.\n"
      "F1 or backquote opens the developer console. In a match Escape pauses; elsewhere Escape or closing the window quits.\n"
      "\n";
  for (const Flag& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : std::string());
    // Pads short flags so their help texts line up. A longer one is not cut: "  --screenshot-at
    // F,F,..." has 25 characters, and the space added below still separates it from its help.
    if (left.size() < 24) left.resize(24, ' ');
    text += left + " " + f.help + "\n";
  }
  return text;
}

}  // namespace gf
