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
#include <vector>

#include "app/StateController.h"
#include "core/Log.h"
#include "debug/DebugUIController.h"
#include "debug/imgui/DebugConsoleOverlay.h"
#include "engine/Engine.h"
#include "engine/backends/glfw/Window.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "game/CommandLine.h"
#include "game/ReplayWiring.h"
#include "game/Startup.h"
#include "match/GameFieldController.h"
#include "sim/GameState.h"
#include "storage/UserDataManager.h"
#include "ui/ScreenAwake.h"
#include "ui/results/ResultsScreenUIController.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace {

std::unique_ptr<gf::Engine> s_engine;
gf::WebBackend* s_backend = nullptr;
std::unique_ptr<gf::DebugConsoleOverlay> s_console;
gf::GameOptions s_options;  // from the page's query

// The page's frame callback, hidden or not: the engine's frame on the page's clock (hidden, the
// shared start-up's hook pauses the match instead).
void Frame() {
  if (s_engine->RunFrame()) s_backend->NoteFrameEnd();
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
  s_console = gf::AddGameStartup(*s_engine, s_options, s_backend->GetWindow()->Handle());
  gf::FollowScreenAwake(*s_engine, [](bool awake) {
    EM_ASM({ if (Module['gridfireKeepAwake']) Module['gridfireKeepAwake']($0 !== 0); }, awake ? 1 : 0);
  });
  gf::WatchReplayOfPage(*s_engine);  // a shared link plays at once
  s_engine->Boot();
  emscripten_set_main_loop(Frame, 0, 0);
}

// The game as the page (and its test) sees it:
//   {"state":S,"matchFrame":F,"consoleOpen":C,"awarded":A,"saveSynced":Y,"totalExp":E,"playCount":P,"name":"N"}
// F is -1 outside a match; C is whether the developer console's panel is open; A whether the
// results screen has put the match's experience into the profile; Y whether every profile write so
// far has reached IndexedDB; E, P and N come from the profile (loaded by this call if not yet).
// "popup":"O","popupMoving":M name the object of the first open popup ("" when none) and whether
// any popup is still growing or shrinking (its buttons ignore taps meanwhile); "editing":T whether
// a text field is being edited (the page's keyboard input holds its text); "paused":U whether the
// pause panel holds the match; "awake":K whether the game wants the screen kept on; "playback":B
// whether the match on the field plays a replay back.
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
  const gf::ResultsScreenUIController* results = gf::FindObjectOfType<gf::ResultsScreenUIController>();
  const bool awarded = results && results->Awarded();
  const bool synced = EM_ASM_INT({ return Module['gridfireSaveSynced'] ? Module['gridfireSaveSynced']() : 1; }) != 0;
  std::vector<gf::CommonPopupUIController*> popups;
  gf::FindObjectsOfType(popups);
  std::string popup;
  bool popupMoving = false;
  for (const gf::CommonPopupUIController* p : popups) {
    if (popup.empty()) popup = p->GetGameObject().Name();
    popupMoving = popupMoving || p->IsAnimating();
  }
  std::vector<gf::InputField*> fields;
  gf::FindObjectsOfType(fields);
  bool editing = false;
  for (const gf::InputField* f : fields) editing = editing || f->IsFocused();
  char head[256];
  std::snprintf(head, sizeof head,
                "{\"state\":%d,\"matchFrame\":%d,\"consoleOpen\":%s,\"awarded\":%s,\"saveSynced\":%s,"
                "\"totalExp\":%d,\"playCount\":%d,\"name\":\"",
                state, frame, consoleOpen ? "true" : "false", awarded ? "true" : "false", synced ? "true" : "false",
                profile.TotalExp.Value(), profile.GetGameRecordData().PlayCount());
  text = head + name + "\",\"popup\":\"" + popup + "\",\"popupMoving\":" + (popupMoving ? "true" : "false") +
         ",\"editing\":" + (editing ? "true" : "false") +
         ",\"paused\":" + (field && field->PlayerPaused() ? "true" : "false") +
         ",\"awake\":" + (gf::WantsScreenAwake() ? "true" : "false") +
         ",\"playback\":" + (field && field->PlaysBack() ? "true" : "false") + "}";
  return text.c_str();
}

// The controls on the screen now (shown buttons and text fields), for the page's test:
//   [{"name":"StartButton","x":X,"y":Y,"w":W,"h":H},...]  drawing-buffer pixels from the bottom left
EMSCRIPTEN_KEEPALIVE const char* gridfire_controls() {
  static std::string text;
  text = "[";
  auto add = [](const gf::Component& control) {
    const gf::RectTransform* rect = control.GetGameObject().GetComponent<gf::RectTransform>();
    if (!rect || !control.IsActiveAndEnabled()) return;
    const gf::Rect& r = rect->ScreenRect();
    char line[200];
    std::snprintf(line, sizeof line, "%s{\"name\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", text.size() > 1 ? "," : "",
                  control.GetGameObject().Name().c_str(), r.min.x, r.min.y, r.size.x, r.size.y);
    text += line;
  };
  if (s_engine) {
    std::vector<gf::Button*> buttons;
    gf::FindObjectsOfType(buttons);
    for (const gf::Button* b : buttons) add(*b);
    std::vector<gf::InputField*> fields;
    gf::FindObjectsOfType(fields);
    for (const gf::InputField* f : fields) add(*f);
  }
  text += "]";
  return text.c_str();
}

// The match on the field as a replay file and its last hash (CurrentReplayJson), for the page's test.
EMSCRIPTEN_KEEPALIVE const char* gridfire_replay() {
  static std::string text;
  text = s_engine ? gf::CurrentReplayJson() : "null";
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
    // Writes are counted; a sync that ends covers every write asked for before it began, and a
    // write asked for meanwhile starts another.
    var asked = 0;
    var stored = 0;
    var busy = false;
    function syncOut() {
      busy = true;
      var covers = asked;
      FS.syncfs(false, function(error) {
        busy = false;
        if (error) console.warn('[gridfire] the profile could not be stored in IndexedDB: ' + error);
        else stored = covers;
        if (covers !== asked) syncOut();
      });
    }
    Module['gridfireSyncOut'] = function() { ++asked; if (!busy) syncOut(); };
    Module['gridfireSaveSynced'] = function() { return stored === asked ? 1 : 0; };
    FS.syncfs(true, function(error) {
      if (error) console.warn('[gridfire] IndexedDB could not be read, starting afresh: ' + error);
      Module['_gridfire_start']();
    });
  });
  return 0;
}
