// gridfire in a browser: the game on the page's canvas (scripts/web.sh builds it, web/index.html
// is the page). The profile lives in IndexedDB: its folder is read back before the game starts and
// written out after every save.
// The page's query turns into flags (index.html): ?seed=S&theme=T&autoplay&effects=LIST mean what
// --seed, --theme, --autoplay and --effects mean to the desktop game, for reproducible pictures;
// ?no-console and ?console-open likewise.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/StateController.h"
#include "core/EngineRandom.h"
#include "core/Log.h"
#include "debug/DebugUIController.h"
#include "debug/imgui/DebugConsoleOverlay.h"
#include "engine/Engine.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/desktop/Window.h"
#include "engine/input/Input.h"
#include "engine/web/WebBackend.h"
#include "game/AnalyticsWiring.h"
#include "game/CommandLine.h"
#include "game/ProfileWiring.h"
#include "game/Scenes.h"
#include "match/GameFieldController.h"
#include "match/MatchSettings.h"
#include "sim/GameState.h"
#include "sim/Random.h"
#include "storage/UserDataManager.h"

namespace {

std::unique_ptr<gf::Engine> s_engine;
gf::WebBackend* s_backend = nullptr;
std::unique_ptr<gf::DebugConsoleOverlay> s_console;
double s_lastFrame = -1.0;  // wall seconds of the last frame run; -1: the next one starts afresh
gf::GameOptions s_options;  // from the page's query


void Frame() {
  if (s_backend->Suspended()) {
    s_lastFrame = -1.0;  // the time away is never handed to a frame
    return;
  }
  const double now = s_backend->WallSeconds();
  const double frameTime = s_lastFrame < 0 ? 1.0 / 60.0 : now - s_lastFrame;
  s_lastFrame = now;
  s_engine->Step(frameTime);
  s_backend->NoteFrameEnd();
}

}  // namespace

extern "C" {

// Called by the page once IndexedDB's copy of the data folder is in place.
EMSCRIPTEN_KEEPALIVE void gridfire_start() {
  static gf::WebPlatform platform;  // syncs the folder out after each of its writes
  gf::Platform::Install(&platform);

  auto owned = std::make_unique<gf::WebBackend>();
  s_backend = owned.get();
  if (!s_backend->IsOpen()) {
    gf::LogError("[gridfire] WebGL 2 is not available?");
    EM_ASM({ Module['showFailure'] && Module['showFailure']('webgl2'); });
    return;
  }
  s_engine = std::make_unique<gf::Engine>(std::move(owned));
  // Before the other after-render hooks, as on the desktop.
  if (s_options.console) s_console = std::make_unique<gf::DebugConsoleOverlay>(*s_engine, s_backend->GetWindow()->Handle());
  // Before the first scene: the simulation's pools, so no match allocates its states.
  s_engine->AddStartupHook([] { gf::GameState::InitializePools(); });
  if (const std::optional<int32_t> seed = s_options.seed) {
    s_engine->AddStartupHook([seed = *seed] {
      gf::RandomUtils::Shared().SetSeed(seed);
      static gf::SeededRandomSource s_engineRandom(static_cast<uint32_t>(seed));
      gf::EngineRandom::SetSource(&s_engineRandom);
    });
  }
  gf::MatchSettings::Current().autoplay = s_options.autoplay;
  gf::MatchSettings::Current().autoStart = s_options.autoplay;
  gf::MatchSettings::Current().debugStageThemaId = s_options.theme;
  if (s_options.effects)
    s_engine->AddHook(gf::Engine::Phase::BeforeRender, [effects = *s_options.effects] { effects.Apply(); });
  // The same wiring as the desktop: the services follow the profile's settings, rank-ups queue
  // their analytics event.
  s_engine->AddStartupHook([] {
    gf::FollowProfileSettings(gf::UserDataManager::GetUserData());
    static gf::Subscription s_rankUps = gf::FollowRankUpsToAnalytics(gf::UserDataManager::GetUserData());
    gf::StartAnalyticsDelivery();
  });
  gf::AddGameScenes(*s_engine, {s_options.console, s_options.consoleOpen});
  s_engine->Boot();
  emscripten_set_main_loop(Frame, 0, 0);
}

// The game as the page (and its test) sees it:
//   {"state":S,"matchFrame":F,"consoleOpen":C,"totalExp":E,"playCount":P,"name":"N"}
// F is -1 outside a match; C is whether the developer console's panel is open; E, P and N come
// from the profile (loaded by this call if not yet).
// "null" until the game has started: the profile must not be read before IndexedDB's copy is in.
EMSCRIPTEN_KEEPALIVE const char* gridfire_status() {
  static std::string text;
  if (!s_engine) return "null";
  const gf::StateController* controller = gf::StateController::Current();
  const int state = controller ? static_cast<int>(controller->GameState().Value()) : 0;
  const gf::GameFieldController* field = gf::GameFieldController::Current();
  const int frame = field && field->CurrentState() ? field->CurrentState()->m_gameTime : -1;
  gf::UserData& profile = gf::UserDataManager::GetUserData();
  std::string name;
  for (char c : profile.Name.Value()) {
    if (c == '"' || c == '\\') name += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) name += c;
  }
  const gf::DebugUIController* console = gf::DebugUIController::Current();
  const bool consoleOpen = console && console->IsShown() && console->IsPanelOpen();
  char head[160];
  std::snprintf(head, sizeof head,
                "{\"state\":%d,\"matchFrame\":%d,\"consoleOpen\":%s,\"totalExp\":%d,\"playCount\":%d,\"name\":\"", state,
                frame, consoleOpen ? "true" : "false", profile.TotalExp.Value(), profile.GetGameRecordData().PlayCount());
  text = head + name + "\"}";
  return text.c_str();
}

// The page's hidden text input, which the phone's keyboard types into: its whole text after an
// edit, and its Enter (which ends the edit, as the Enter key does).
EMSCRIPTEN_KEEPALIVE void gridfire_keyboard_text(const char* utf8) {
  if (utf8) gf::Input::OnEditedText(utf8);
}

EMSCRIPTEN_KEEPALIVE void gridfire_keyboard_enter() {
  gf::Input::OnKey(gf::Key::Enter, true);
  gf::Input::OnKey(gf::Key::Enter, false);
}

}  // extern "C"

int main(int argc, char** argv) {
  std::string error;
  if (std::optional<gf::GameOptions> options = gf::ParseCommandLine(argc, argv, error)) s_options = *options;
  else gf::LogWarning("[gridfire] the page's query is ignored: ", error);
  // IDBFS under the data folder; the page's script reads it in and then calls gridfire_start.
  EM_ASM({
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    var busy = false;
    var again = false;
    Module['gridfireSyncOut'] = function() {
      if (busy) { again = true; return; }
      busy = true;
      FS.syncfs(false, function(error) {
        busy = false;
        if (error) console.warn('[gridfire] the profile could not be stored in IndexedDB: ' + error);
        if (again) { again = false; Module['gridfireSyncOut'](); }
      });
    };
    FS.syncfs(true, function(error) {
      if (error) console.warn('[gridfire] IndexedDB could not be read, starting afresh: ' + error);
      Module['_gridfire_start']();
    });
  });
  return 0;
}
