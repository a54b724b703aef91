// gridfire: the game.
//
//   gridfire [--frames N] [--size WxH] [--screenshot FILE [--screenshot-at F,F,...]] [--stats] [--seed S]
//            [--autoplay] [--lineup] [--icon KIND] [--theme T] [--menu-screen NAME] [--data-dir DIR] [--effects LIST]
//   gridfire --headless [--frames N] [--seed S] [--autoplay] [--data-dir DIR] [--dump-ui]
//
// Windowed (the default): opens the game's window and runs until it is closed (or Escape), or for
// N frames. --screenshot FILE renders N frames (default 60) of 1/60 s each in a hidden window as
// fast as it can and writes the last one as a PNG, then exits. --stats prints, on exit, the CPU
// time of our own code per frame (input, updates, routines, tweens, scene collection and draw
// submission; the buffer swap excluded) with its scene-collection part, the draw calls,
// triangles (all, the cameras', the shadow maps'), target switches, and the objects culling left
// out of the cameras and of the shadow maps, as percentiles; and the longest frame from START to
// the first step of play (MatchStartStats.h).
// --headless runs without a window or GL on the headless backend, N frames of 1/60 s each (no N:
// until interrupted, paced in real time), logging each state change; exit status 0. --dump-ui then
// prints the interface tree on stdout, one line per element (engine/ui/UiDump.h).
// --screenshot-at F,F,... writes a picture after each listed frame instead, to FILE with "-F" before
// its extension; the run then lasts to the last listed frame, or with --autoplay until the match
// has reached RESULTS (plus eight seconds: the award and a rank-up), unless --frames says otherwise.
// --results-shots F,F,... (with --autoplay) also writes a picture F frames after the match reached
// RESULTS, to FILE with "-rF" before its extension.
// --lineup shows the fifteen characters side by side instead of the game; --icon the browser
// app's icon (scripts/web.sh takes its pictures).
// --menu-screen NAME opens a main-menu screen on arrival (skins, skins-locked, skin-popup, tournament).
// --replay FILE watches a kept replay once the menu is up; exit status 3 for a file it cannot play.
// --autoplay presses the main menu's start button by itself and lets the opponents' search play
// participant 0 too (demos and display tests); it closes the first-match popups as a player would.
// --matches N (with --autoplay) plays N matches in a row, pressing RETRY after each but the last;
// without --frames the run ends after the last one's results (headless: unpaced, for soaks), and
// the RESULTS of --screenshot-at and --results-shots are the last match's.
// --seed S seeds the shared random stream (and the engine's own random source) instead of a fresh
// random value, for reproducible runs.
// --data-dir DIR (either path) keeps the profile in DIR instead of the platform's data folder.
// --help lists every flag (the table is in CommandLine.cpp). One game at a time holds a data folder.
// --effects LIST draws only the listed image effects ("none", or a comma list of tiltshift, bloom,
// ao, motionblur, aa) instead of the defaults, to compare their pictures and costs.
// --multisampling N draws the scene with N samples per pixel (1, the default, 2 or 4).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stb_image_write.h>

#include "app/StateController.h"
#include "core/Log.h"
#include "debug/imgui/DebugConsoleOverlay.h"
#include "engine/Engine.h"
#include "engine/backends/desktop/DesktopBackend.h"
#include "engine/backends/desktop/DesktopPlatform.h"
#include "engine/backends/glfw/Window.h"
#include "engine/ui/UiDump.h"
#include "ui/results/ReplaySharing.h"
#include "game/CommandLine.h"
#include "game/MatchStartStats.h"
#include "game/ReplayWiring.h"
#include "game/Startup.h"
#include "sim/GameState.h"
#include "storage/PersistentUserData.h"
#include "ui/PausePanel.h"

namespace {

using Options = gf::GameOptions;

// FILE with "-F" before its extension ("shots/match.png", 300 -> "shots/match-300.png").
std::string ShotName(const std::string& file, int frame, const char* prefix = "") {
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? file.substr(0, dot) : file;
  return stem + "-" + prefix + std::to_string(frame) + (hasExt ? file.substr(dot) : std::string(".png"));
}

// Frame times of our own code, milliseconds, measured from the start of a frame to just before
// the buffer swap.
// The render part (collecting the scene and issuing GL calls) is also shown on its own, and so
// are the renderer's draw calls, triangles and render-target switches per frame. Only drawn
// frames count: with --screenshot-at, those of the pictures and the frame before each.
class FrameStats {
 public:
  void Attach(gf::Engine& engine, const gf::DesktopBackend& backend) {
    engine.AddHook(gf::Engine::Phase::FrameStart, [this] { m_start = Now(); });
    engine.AddHook(gf::Engine::Phase::AfterRender, [this, &backend] {
      if (m_start < 0 || !backend.IsDrawing()) return;  // a screenshot run's undrawn frames
      m_frame.push_back((Now() - m_start) * 1000.0);
      m_render.push_back(backend.LastRenderSeconds() * 1000.0);
      m_collect.push_back(backend.LastCollectSeconds() * 1000.0);
      const gf::RenderStats counts = backend.LastRenderStats();
      m_drawCalls.push_back(counts.drawCalls);
      m_triangles.push_back(static_cast<double>(counts.triangles));
      m_cameraTriangles.push_back(static_cast<double>(counts.triangles - counts.shadowTriangles));
      m_shadowTriangles.push_back(static_cast<double>(counts.shadowTriangles));
      m_targets.push_back(counts.targetSwitches);
      const gf::CullCounts culled = backend.LastCullCounts();
      m_objects.push_back(culled.objects);
      m_culledView.push_back(culled.outOfView);
      m_culledShadow.push_back(culled.outOfShadow);
    });
  }
  void Print() const {
    if (m_frame.empty()) return;
    std::fprintf(stderr, "frames %zu\n", m_frame.size());
    PrintLine("cpu_ms", m_frame);
    PrintLine("render_ms", m_render);
    PrintLine("collect_ms", m_collect);
    PrintLine("draw_calls", m_drawCalls);
    PrintLine("triangles", m_triangles);
    PrintLine("camera_triangles", m_cameraTriangles);
    PrintLine("shadow_triangles", m_shadowTriangles);
    PrintLine("targets", m_targets);
    PrintLine("objects", m_objects);
    PrintLine("culled_view", m_culledView);
    PrintLine("culled_shadow", m_culledShadow);
  }

 private:
  static void PrintLine(const char* name, std::vector<double> s) {
    std::sort(s.begin(), s.end());
    auto pct = [&](double p) { return s[std::min(s.size() - 1, static_cast<size_t>(p / 100.0 * (s.size() - 1) + 0.5))]; };
    double sum = 0;
    for (double v : s) sum += v;
    std::fprintf(stderr, "%s mean %.2f p50 %.2f p90 %.2f p99 %.2f max %.2f\n", name, sum / s.size(), pct(50), pct(90),
                 pct(99), s.back());
  }
  static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  double m_start = -1;
  std::vector<double> m_frame, m_render, m_collect;
  // Per frame, from the renderer's counts and the frame's culling.
  std::vector<double> m_drawCalls, m_triangles, m_cameraTriangles, m_shadowTriangles, m_targets;
  std::vector<double> m_objects, m_culledView, m_culledShadow;
};

constexpr int k_FRAMES_AFTER_RESULTS = 480;  // the results screen's delay, award and a rank-up

// Counts the matches that reached RESULTS; `last` is the frame the last of --matches did, once it has.
class MatchCount {
 public:
  void Attach(gf::Engine& engine, int matches) {
    engine.AddHook(gf::Engine::Phase::AfterRender, [this, &engine, matches] {
      const gf::StateController* states = gf::StateController::Current();
      const bool results = states && states->GameState().Value() == gf::State::RESULTS;
      if (results && !m_inResults && ++m_reached == matches) {
        m_last = engine.FrameCount();
        gf::LogInfo("[gridfire] the match reached RESULTS at frame ", m_last);
      }
      m_inResults = results;
    });
  }
  int Last() const { return m_last; }

 private:
  bool m_inResults = false;
  int m_reached = 0;
  int m_last = -1;
};

int RunHeadless(const Options& options) {
  gf::Engine engine;  // headless backend
  const auto console = gf::AddGameStartup(engine, options, nullptr);  // no window: no overlay
  MatchCount matches;
  matches.Attach(engine, options.matches);
  engine.Boot();
  constexpr double k_FRAME_TIME = 1.0 / 60.0;
  auto due = std::chrono::steady_clock::now();
  int frames = 0;
  // Several matches (a soak) run as fast as they can and end after the last one's results.
  const bool soak = options.matches > 1 && options.frames < 0;
  while ((options.frames < 0 || frames < options.frames) && !engine.QuitRequested()) {
    engine.Step(k_FRAME_TIME);
    ++frames;
    if (soak && matches.Last() >= 0 && engine.FrameCount() >= matches.Last() + k_FRAMES_AFTER_RESULTS) break;
    if (options.frames < 0 && !soak) {
      due += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(due);
    }
  }
  gf::LogInfo("[gridfire] ran ", frames, " frames headless");
  if (options.dumpUi) {
    const gf::ScreenSize s = engine.GetBackend().Screen();
    gf::DumpUiTree(std::cout, {s.width, s.height});
  }
  return 0;
}

// The window's back buffer as read after a frame.
struct Picture {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
};

// Writes `picture` to `name` as a PNG, saying so; null (nothing could be read back) or a failed
// write is logged as an error. Returns whether the picture was written.
bool SavePicture(const std::string& name, const Picture* picture) {
  if (!picture || !stbi_write_png(name.c_str(), picture->width, picture->height, 4, picture->rgba.data(), picture->width * 4)) {
    gf::LogError("[gridfire] could not write the screenshot ", name);
    return false;
  }
  gf::LogInfo("[gridfire] wrote ", name, " (", picture->width, "x", picture->height, ")");
  return true;
}

// What a windowed run mode works on: the engine, booted, on the window's backend.
struct WindowedRun {
  const Options& options;
  gf::Engine& engine;
  gf::DesktopBackend& backend;
  const MatchCount& matches;
};

// The frames --screenshot-at and --results-shots keep: the listed ones, and those after the results
// (known once the match has reached them, at `resultsFrame`).
struct KeptFrames {
  const Options& options;
  int resultsFrame = -1;

  bool Listed(int frame) const { return std::binary_search(options.screenshotAt.begin(), options.screenshotAt.end(), frame); }
  // Frames after the results, or -1 before them.
  int AfterResults(int frame) const { return resultsFrame >= 0 ? frame - resultsFrame : -1; }
  bool KeptAfterResults(int frame) const {
    return std::binary_search(options.resultsShots.begin(), options.resultsShots.end(), AfterResults(frame));
  }
  bool Kept(int frame) const { return Listed(frame) || KeptAfterResults(frame); }
};

// --screenshot-at: several pictures of one run; with autoplay and no frame count it lasts until the
// results (and the pictures after them).
int RunShotSeries(const WindowedRun& run) {
  const Options& options = run.options;
  gf::Engine& engine = run.engine;
  constexpr int k_MAX_AUTOPLAY_FRAMES = 20000;  // per match: a whole match with fly-in is about 5700
  const bool untilResults = options.autoplay && options.frames < 0;
  const int limit = options.frames >= 0 ? options.frames
                    : untilResults      ? k_MAX_AUTOPLAY_FRAMES * options.matches
                                        : options.screenshotAt.back();
  KeptFrames kept{options};
  int status = 0;
  const int hook = engine.AddHook(gf::Engine::Phase::AfterRender, [&] {
    const int frame = engine.FrameCount();
    kept.resultsFrame = run.matches.Last();
    const bool atFrame = kept.Listed(frame);
    if (!atFrame && !kept.KeptAfterResults(frame)) return;
    const std::string name = atFrame ? ShotName(options.screenshot, frame)
                                     : ShotName(options.screenshot, kept.AfterResults(frame), "r");
    Picture picture;
    if (!SavePicture(name, run.backend.ReadPixels(picture.rgba, picture.width, picture.height) ? &picture : nullptr))
      status = 1;
  });
  const int lastAfter = std::max(k_FRAMES_AFTER_RESULTS, options.resultsShots.empty() ? 0 : options.resultsShots.back());
  for (int i = 0; i < limit && !engine.QuitRequested(); ++i) {
    // Draw only the kept frames and the one before each (image effects read the previous frame).
    const int next = engine.FrameCount() + 1;
    run.backend.SetDrawing(kept.Kept(next) || kept.Kept(next + 1));
    engine.Step(1.0 / 60.0);
    if (untilResults && kept.resultsFrame >= 0 && engine.FrameCount() >= kept.resultsFrame + lastAfter &&
        engine.FrameCount() >= options.screenshotAt.back())
      break;
  }
  engine.RemoveHook(hook);
  return status;
}

// --screenshot alone: fixed frame times, no pacing, so the picture depends only on the frame count.
int RunShot(const WindowedRun& run) {
  gf::Engine& engine = run.engine;
  const int frames = run.options.frames < 0 ? 60 : std::max(run.options.frames, 1);
  std::optional<Picture> captured;
  const int hook = engine.AddHook(gf::Engine::Phase::AfterRender, [&] {
    Picture picture;
    if (engine.FrameCount() == frames && run.backend.ReadPixels(picture.rgba, picture.width, picture.height))
      captured = std::move(picture);
  });
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    run.backend.SetDrawing(run.options.stats || engine.FrameCount() + 2 >= frames);
    engine.Step(1.0 / 60.0);
  }
  engine.RemoveHook(hook);
  return SavePicture(run.options.screenshot, captured ? &*captured : nullptr) ? 0 : 1;
}

// The window for a player, on the wall clock until it is closed or --frames have run; a soak of
// --matches (no --frames) ends after the last match's results.
int RunPlay(const WindowedRun& run) {
  gf::Engine& engine = run.engine;
  const bool soak = run.options.matches > 1 && run.options.frames < 0;
  const int hook = !soak ? 0 : engine.AddHook(gf::Engine::Phase::AfterRender, [&] {
    if (run.matches.Last() >= 0 && engine.FrameCount() >= run.matches.Last() + k_FRAMES_AFTER_RESULTS) engine.RequestQuit();
  });
  engine.Run(run.options.frames);
  if (soak) engine.RemoveHook(hook);
  return 0;
}

// The game's window: hidden and unpaced for pictures. Null (logged) when it cannot be opened.
std::unique_ptr<gf::DesktopBackend> OpenWindow(const Options& options, gf::DesktopPlatform& platform) {
  gf::DesktopBackend::Options backendOptions;
  backendOptions.size = glm::ivec2(options.width, options.height);
  const bool screenshot = !options.screenshot.empty();
  backendOptions.visible = !screenshot;
  backendOptions.vsync = !screenshot;
  auto backend = std::make_unique<gf::DesktopBackend>(backendOptions);
  if (!backend->IsOpen()) {
    gf::LogError("[gridfire] the window could not be opened; is there a display with OpenGL ES 3.0?");
    return nullptr;
  }
  platform.SetWindow(backend->GetWindow()->Handle());
  // In a match Escape opens the pause panel; elsewhere it quits.
  backend->SetEscapeQuits([] { return !gf::MatchIsPausable(); });
  return backend;
}

int RunWindowed(const Options& options, gf::DesktopPlatform& platform) {
  std::unique_ptr<gf::DesktopBackend> owned = OpenWindow(options, platform);
  if (!owned) return 1;
  gf::DesktopBackend& backend = *owned;
  gf::Engine engine(std::move(owned));
  const auto console = gf::AddGameStartup(engine, options, backend.GetWindow()->Handle());
  FrameStats stats;
  if (options.stats) stats.Attach(engine, backend);
  MatchCount matches;
  matches.Attach(engine, options.matches);
  gf::MatchStartStats matchStart;
  if (options.stats) matchStart.Attach(engine);
  engine.Boot();

  const WindowedRun run{options, engine, backend, matches};
  const int status = !options.screenshotAt.empty() ? RunShotSeries(run)
                     : !options.screenshot.empty() ? RunShot(run)
                                                   : RunPlay(run);
  if (options.stats) {
    stats.Print();
    matchStart.Print(stderr);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = gf::ParseCommandLine(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "gridfire: %s (gridfire --help lists the flags)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(gf::CommandLineHelp().c_str(), stdout);
    return 0;
  }

  // The platform first: everything after it reads the data folder, the clock and the seed from it.
  gf::DesktopPlatform platform;
  gf::Platform::Install(&platform);
  if (options->dataDir) platform.SetDataFolder(*options->dataDir);
  if (options->replay && !gf::WatchReplayFileAtStart(*options->replay)) return 3;
  gf::SetShareAddress(options->shareAddress);
  // Two games on one folder would each overwrite the other's profile. Without a home there is no
  // folder at all: the current directory is not ours to write in.
  if (const gf::FileResult locked = platform.LockDataFolder({gf::PersistentUserData::k_savedDataPath + 1}); !locked) {
    if (locked.busy)
      std::fprintf(stderr, "gridfire: %s; is another game running? Close it, or use --data-dir.\n", locked.error.c_str());
    else
      std::fprintf(stderr, "gridfire: %s; use --data-dir DIR to keep the profile elsewhere.\n", locked.error.c_str());
    return 1;
  }
  return options->headless ? RunHeadless(*options) : RunWindowed(*options, platform);
}
