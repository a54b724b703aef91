// gridfire: the game.
//
//   gridfire --headless [--frames N] [--seed S]
//   gridfire [--frames N] [--screenshot FILE] [--size WxH]   (windowed render check, for now)
//
// --headless runs without a window or GL on the headless backend, N frames of 1/60 s each (no N:
// until interrupted, paced in real time), logging each state change; exit status 0.
// --seed S seeds the shared random stream instead of a fresh random value, for reproducible runs.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "core/Log.h"
#include "engine/Engine.h"
#include "game/RenderCheck.h"
#include "game/Scenes.h"
#include "sim/Random.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: no limit
  std::optional<int32_t> seed;
};

bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: gridfire --headless [--frames N] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) headless = headless || std::strcmp(argv[i], "--headless") == 0;
  if (!headless) return gf::RunRenderCheck(argc, argv);

  Options options;
  for (int i = 1; i < argc; ++i) {
    long v = 0;
    if (std::strcmp(argv[i], "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && ParseInt(argv[i + 1], 0, 1L << 30, v)) {
      options.frames = static_cast<int>(v);
      ++i;
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc &&
               ParseInt(argv[i + 1], INT32_MIN, INT32_MAX, v)) {
      options.seed = static_cast<int32_t>(v);
      ++i;
    } else {
      return Usage();
    }
  }
  gf::Engine engine;  // headless backend
  engine.AddStartupHook([&] {
    if (options.seed) gf::RandomUtils::Shared().SetSeed(*options.seed);
  });
  gf::AddGameScenes(engine);
  engine.Boot();

  constexpr double k_FRAME_TIME = 1.0 / 60.0;
  auto due = std::chrono::steady_clock::now();
  int frames = 0;
  while ((options.frames < 0 || frames < options.frames) && !engine.QuitRequested()) {
    engine.Step(k_FRAME_TIME);
    ++frames;
    if (options.frames < 0) {
      due += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(due);
    }
  }
  gf::LogInfo("[gridfire] ran ", frames, " frames headless");
  return 0;
}
