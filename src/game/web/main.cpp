// gridfire in a browser: the game on the page's canvas (scripts/web.sh builds it, web/index.html
// is the page). The profile lives in IndexedDB: its folder is read back before the game starts and
// written out after every save.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/web/WebBackend.h"
#include "game/Scenes.h"
#include "match/GameFieldController.h"
#include "sim/GameState.h"
#include "storage/UserDataManager.h"

namespace {

std::unique_ptr<gf::Engine> s_engine;
gf::WebBackend* s_backend = nullptr;
double s_lastFrame = -1.0;  // wall seconds of the last frame run; -1: the next one starts afresh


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
  // Before the first scene: the simulation's pools, so no match allocates its states.
  s_engine->AddStartupHook([] { gf::GameState::InitializePools(); });
  gf::AddGameScenes(*s_engine);
  s_engine->Boot();
  emscripten_set_main_loop(Frame, 0, 0);
}

// The game as the page (and its test) sees it:
//   {"state":S,"matchFrame":F,"totalExp":E,"playCount":P,"name":"N"}
// F is -1 outside a match; E, P and N come from the profile (loaded by this call if not yet).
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
  char head[128];
  std::snprintf(head, sizeof head, "{\"state\":%d,\"matchFrame\":%d,\"totalExp\":%d,\"playCount\":%d,\"name\":\"", state,
                frame, profile.TotalExp.Value(), profile.GetGameRecordData().PlayCount());
  text = head + name + "\"}";
  return text.c_str();
}

// Renames the player, saved like any change of the profile (the page's way in until the menus
// have a name field; the browser test uses it to check that saves survive a reload).
EMSCRIPTEN_KEEPALIVE void gridfire_set_player_name(const char* name) {
  if (name && s_engine) gf::UserDataManager::GetUserData().Name.SetValue(name);
}

}  // extern "C"

int main() {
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
