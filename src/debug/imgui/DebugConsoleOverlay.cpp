/*
 * Draws the developer console with Dear ImGui and turns its widgets into calls on
 * DebugUIController, which keeps the state of every tool. Each widget edits a local copy of a
 * console value, and the setter runs only when ImGui reports a change. DrawFrame runs after the
 * game's render: it builds the windows, draws them, then stores their rectangles and passes
 * ImGui's capture wishes to Input. At the start of the next frame HoldPressesOnTheConsole tests
 * new presses against those rectangles, before ImGui itself has seen them.
 */
#include "debug/imgui/DebugConsoleOverlay.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glfw.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "core/Log.h"
#include "debug/DebugUIController.h"
#include "debug/imgui/ImGuiGles3.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "match/GameFieldController.h"
#include "match/MatchSettings.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"

namespace gf {
namespace {

using Console = DebugUIController;
constexpr float k_MARGIN = 6.0f;        // pixels between the console's windows and the screen edge
constexpr float k_GRAPH_HEIGHT = 70.0f;  // pixels
const ImU32 k_STEP_COLOUR = IM_COL32(90, 200, 255, 255);
const ImU32 k_SEARCH_COLOUR = IM_COL32(255, 170, 60, 255);
const ImU32 k_DRAW_COLOUR = IM_COL32(140, 255, 120, 255);

// ImGui's callback for one row; `data` is the vector that List passes on. The text pointer is
// borrowed from the string, so the list must not change while its box is being drawn.
bool ListGetter(void* data, int index, const char** text) {
  const auto& items = *static_cast<const std::vector<std::string>*>(data);
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  *text = items[index].c_str();
  return true;
}

// A list box over a console list; true when the choice changed.
bool List(const char* label, int& choice, const std::vector<std::string>& items, int rows = 5) {
  // The cast is needed because ImGui takes a plain void pointer; ListGetter only reads through it.
  // ImGui writes the new index into `choice`, a local copy in the callers, which then hand it to
  // the console's setter.
  return ImGui::ListBox(label, &choice, ListGetter, const_cast<std::vector<std::string>*>(&items),
                        static_cast<int>(items.size()), rows);
}

// An unset value prints as a dash, so it can't be mistaken for a set 0.
void Optional(const char* name, const std::optional<int>& value) {
  if (value) {
    ImGui::Text("%s: %d", name, *value);
  } else {
    ImGui::Text("%s: -", name);
  }
}

// The three series of the frame-time history, drawn into one box with a shared scale.
void FrameGraph(const FrameTimeHistory& history) {
  using Series = FrameTimeHistory::Series;
  // The floor of 1 ms keeps the division below away from zero and stops tiny costs from filling
  // the box: maxima of 0.4, 0.2 and 0.7 give a top of 1.0, while a maximum of 7.5 gives 7.5.
  const float top = std::max({history.Max(Series::STEP), history.Max(Series::SEARCH), history.Max(Series::DRAW), 1.0f});
  ImGui::TextColored(ImColor(k_STEP_COLOUR), "step %.2f", history.Mean(Series::STEP));
  ImGui::SameLine();
  ImGui::TextColored(ImColor(k_SEARCH_COLOUR), "search %.2f", history.Mean(Series::SEARCH));
  ImGui::SameLine();
  ImGui::TextColored(ImColor(k_DRAW_COLOUR), "draw %.2f", history.Mean(Series::DRAW));
  ImGui::SameLine();
  ImGui::TextDisabled("ms mean, top %.1f", top);

  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 size(ImGui::GetContentRegionAvail().x, k_GRAPH_HEIGHT);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(0, 0, 0, 120));
  const size_t n = history.Count();
  // A line needs two points; with an empty history the unsigned n - 1 below would also wrap
  // around.
  if (n >= 2) {
    // The spacing is that of a full history, so a short one fills from the right and the newest
    // frame touches the right edge. With a box 299 wide and 100 frames, dx is 1 and the line
    // starts 200 from the left.
    const float dx = size.x / static_cast<float>(FrameTimeHistory::k_FRAMES - 1);
    const float left = origin.x + size.x - dx * static_cast<float>(n - 1);
    // Later series are drawn over earlier ones, so the search line stays on top where they cross.
    for (auto [series, colour] : {std::pair{Series::DRAW, k_DRAW_COLOUR}, std::pair{Series::STEP, k_STEP_COLOUR},
                                  std::pair{Series::SEARCH, k_SEARCH_COLOUR}}) {
      ImVec2 prev;
      for (size_t i = 0; i < n; ++i) {
        // Screen y grows downwards, hence the 1 minus: in a box 70 high with a top of 10, a cost
        // of 5 lies 35 below the upper edge and a cost of 0 on the lower one.
        const ImVec2 p(left + dx * static_cast<float>(i), origin.y + size.y * (1.0f - history.Value(series, i) / top));
        if (i > 0) draw->AddLine(prev, p, colour, 1.5f);
        prev = p;
      }
    }
  }
  // Draw list calls don't move ImGui's layout cursor; this reserves the box so that the next
  // widget starts below it.
  ImGui::Dummy(size);
}

// The screen's safe area (clear of a notch, a rounded corner, the home bar), in ImGui's units.
ImVec4 SafeInsets() {
  // The insets come in framebuffer pixels: 90 pixels at a scale of 3 are 30 units. The result
  // holds left, top, right, bottom in x, y, z, w. Without a valid scale it is all zero, which
  // avoids dividing by zero.
  const ScreenInsets insets = UiSystem::SafeArea();
  const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
  if (scale.x <= 0.0f || scale.y <= 0.0f) return ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  return ImVec4(insets.left / scale.x, insets.top / scale.y, insets.right / scale.x, insets.bottom / scale.y);
}

// The bottom left corner: every screen keeps it free (the name field and the match's name strip
// sit in the top left one).
void ShowButton(Console& console, const ImVec2& screen) {
  const ImVec4 safe = SafeInsets();
  // The pivot (0, 1) makes this the position of the window's lower left corner, so the auto-sized
  // window grows upwards from it. It is set on every frame and so follows a resized screen.
  ImGui::SetNextWindowPos(ImVec2(k_MARGIN + safe.x, screen.y - k_MARGIN - safe.w), ImGuiCond_Always,
                          ImVec2(0.0f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.35f);
  // Taking no focus on appearing matters: DrawFrame withholds the keyboard from the game while an
  // ImGui window has the focus.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoFocusOnAppearing;
  if (ImGui::Begin("##console-button", nullptr, flags)) {
    if (ImGui::SmallButton(console.IsPanelOpen() ? "DBG x" : "DBG")) console.TogglePanel();
  }
  // ImGui wants End after every Begin, even one that returned false, so it stands outside the
  // condition.
  ImGui::End();
}

void GeneralTools(Console& console) {
  if (ImGui::Button("Go to title")) console.GoToTitle();
  ImGui::SameLine();
  if (ImGui::Button("All skins")) console.GetAllSkins();
  ImGui::SameLine();
  if (ImGui::Button("All bullets")) console.GetAllBullets();
  ImGui::TextUnformatted("Vibrate");
  using V = VibrationController::VibrationTypes;
  for (auto [type, label] : {std::pair{V::SHOOT, "SHOOT"}, std::pair{V::COLLISION, "COLLISION"},
                             std::pair{V::DEATH, "DEATH"}, std::pair{V::VICTORY, "VICTORY"}}) {
    // Called before each button, so the first one joins the row of the "Vibrate" text.
    ImGui::SameLine();
    if (ImGui::SmallButton(label)) console.Vibrate(type);
  }
  if (ImGui::Button(console.LogVisible() ? "Hide log" : "Show log")) console.ToggleLog();
  ImGui::SameLine();
  // The rest of this frame is still drawn; the next DrawFrame finds the console hidden and
  // releases the input.
  if (ImGui::Button("Console off")) console.Hide();
  ImGui::SameLine();
  if (ImGui::Button("Delete save data")) console.DeleteSaveData();
}

void MatchTools(Console& console) {
  float difficulty = console.DifficultySlider();
  char shown[48];
  // The doubled percent sign survives snprintf as a format for the slider itself. At 3.7 the
  // string becomes "%.2f (difficulty 3)" and the row shows "3.70 (difficulty 3)". Below 0.5 the
  // cast truncates towards zero, so 0.2 gives difficulty 0 and not -1.
  std::snprintf(shown, sizeof shown, "%%.2f (difficulty %d)", static_cast<int>(difficulty - 0.5f));
  if (ImGui::SliderFloat("Difficulty", &difficulty, 0.0f, Console::k_DIFFICULTY_SLIDER_MAX, shown))
    console.SetDifficultySlider(difficulty);
  float width = console.HitboxWidthSlider();
  // The console's text serves as the slider's printf format and so decides what the row shows. A
  // label starting with ## is not displayed but still gives the slider its own ID.
  if (ImGui::SliderFloat("##hitbox-w", &width, 0.0f, Console::k_HITBOX_SLIDER_MAX, console.HitboxWidthText().c_str()))
    console.SetHitboxWidthSlider(width);
  float height = console.HitboxHeightSlider();
  if (ImGui::SliderFloat("##hitbox-h", &height, 0.0f, Console::k_HITBOX_SLIDER_MAX, console.HitboxHeightText().c_str()))
    console.SetHitboxHeightSlider(height);
  bool hitboxes = console.HitboxView();
  if (ImGui::Checkbox("Hitbox view", &hitboxes)) console.SetHitboxView(hitboxes);

  if (console.StageSelectShown()) {
    int map = console.MapChoice();
    if (List("Map", map, console.MapEntries(), 4)) console.ChooseMap(map);
    int theme = console.ThemeChoice();
    if (List("Theme", theme, console.ThemeEntries(), 4)) console.ChooseTheme(theme);
  }

  if (console.BattleToolsShown()) {
    using B = Console::BattleTool;
    if (ImGui::SmallButton("Win")) console.RunBattleTool(B::WIN);
    ImGui::SameLine();
    ImGui::TextUnformatted("Lose:");
    for (auto [tool, label] : {std::pair{B::LOSE_BULLET_HIT, "bullet"}, std::pair{B::LOSE_SPECIAL_HIT, "special"},
                               std::pair{B::LOSE_TIME_LIMIT, "time"}, std::pair{B::LOSE_STAGE_FALL, "fall"}}) {
      ImGui::SameLine();
      if (ImGui::SmallButton(label)) console.RunBattleTool(tool);
    }
    if (ImGui::SmallButton("Special item")) console.RunBattleTool(B::POP_SPECIAL);
    ImGui::SameLine();
    if (ImGui::SmallButton("Boost item")) console.RunBattleTool(B::POP_BOOST);
    // The camera is tested first, so the tree node is not submitted without one. TreePop belongs
    // only to a TreeNode that returned true.
    if (console.CameraButtonShown() && ImGui::TreeNode("Camera")) {
      for (const Console::CameraSlider& slider : Console::k_CAMERA_SLIDERS) {
        if (slider.hidden) continue;
        float value = console.CameraValue(slider.type);
        // Passed as the slider's format; digits and a point hold no conversion, so they show as
        // they are.
        const std::string text = Console::TwoDecimals(value);
        if (ImGui::SliderFloat(slider.label, &value, slider.min, slider.max, text.c_str()))
          console.SetCameraValue(slider.type, value);
      }
      ImGui::TreePop();
    }
  }

  if (console.ResultToolsShown()) {
    if (const GameFieldController* driver = GameFieldController::Current()) {
      ImGui::TextUnformatted("Places settled");
      for (const ResultData& r : driver->ResultDatas)
        ImGui::BulletText("%d. %s (participant %d)", r.BattleRank, r.UserName.c_str(), r.PlayerIndex);
    }
  }

  if (ImGui::SmallButton(console.TouchPanelOpen() ? "Touch <" : "Touch >")) console.ToggleTouchPanel();
  if (console.TouchPanelOpen()) {
    float sensitivity = console.Sensitivity();
    const std::string text = Console::TwoDecimals(sensitivity);
    if (ImGui::SliderFloat("Sensitivity", &sensitivity, 0.0f, Console::k_SENSITIVITY_MAX, text.c_str()))
      console.SetSensitivity(sensitivity);
  }
}

void ProfileTools(Console& console) {
  // Read afresh on every frame, before the buttons are handled, so experience added by a click
  // shows in the line above them one frame later.
  const UserData& user = UserDataManager::GetUserData();
  ImGui::Text("%s %d  exp %d", user.Rank.Value().Name.c_str(), user.Rank.Value().Rank, user.TotalExp.Value());
  for (int i = 0; i < static_cast<int>(Console::k_EXP_BUTTONS.size()); ++i) {
    if (i > 0) ImGui::SameLine();
    char label[32];
    // Entry 2 of k_EXP_BUTTONS is 0, standing for the amount to the next rank, so its number would
    // make a misleading label.
    if (i == 2) {
      std::snprintf(label, sizeof label, "+next rank##exp%d", i);
    } else {
      // ImGui derives a button's ID from its label, and 300 occurs twice. The hidden suffix keeps
      // "+300##exp1" and "+300##exp3" apart.
      std::snprintf(label, sizeof label, "+%d##exp%d", Console::k_EXP_BUTTONS[i], i);
    }
    if (ImGui::SmallButton(label)) console.AddExp(i);
  }

  bool skinTest = console.SkinTestOpen();
  if (ImGui::Checkbox("Skin test", &skinTest)) console.SetSkinTestOpen(skinTest);
  // Asked again after the checkbox, so the section opens or closes in the frame of the click.
  if (console.SkinTestOpen()) {
    int choice = console.SkinTestChoice();
    if (List("Skin", choice, console.SkinTestEntries())) console.SetSkinTestChoice(choice);
    if (ImGui::SmallButton("Queue new-skin popup")) console.QueueSkinGot();
    ImGui::SameLine();
    if (ImGui::SmallButton("Queue banner")) console.QueueSkinBanner();
  }

  bool rankTest = console.RankTestOpen();
  if (ImGui::Checkbox("Rank-up test", &rankTest)) console.SetRankTestOpen(rankTest);
  if (console.RankTestOpen()) {
    int from = console.RankTestFrom(), to = console.RankTestTo();
    if (List("From", from, console.RankTestEntries())) console.SetRankTestFrom(from);
    if (List("To", to, console.RankTestEntries())) console.SetRankTestTo(to);
    // Mirrors the condition under which RunRankUpTest refuses. The lists above have already
    // updated both locals, so a choice made in this frame counts: from 2 to 2 is disabled, from 2
    // to 3 enabled.
    ImGui::BeginDisabled(to <= from);
    if (ImGui::SmallButton("Queue rank-ups")) console.RunRankUpTest();
    ImGui::EndDisabled();
  }
}

void DeviceTools(Console& console) {
  ImGui::TextUnformatted(console.AdvertisingIdText().c_str());
  if (ImGui::SmallButton("Copy IDFA/ADID")) console.CopyAdvertisingIdToClipboard();
}

void SettingsView() {
  const MatchSettings& s = MatchSettings::Current();
  Optional("difficulty", s.difficulty);
  Optional("debugBoardNumber", s.debugBoardNumber);
  Optional("debugStageThemaId", s.debugStageThemaId);
  // For the local user override only its presence is shown, not its content.
  ImGui::Text("autoplay: %d  autoStart: %d  localUserOverride: %s", s.autoplay, s.autoStart,
              s.localUserOverride ? "set" : "-");
  if (const GameFieldController* driver = GameFieldController::Current())
    ImGui::Text("match: board %d, theme %d, %d participants, difficulty %d", driver->BoardNumber(),
                driver->StageNumber(), driver->PlayerNumber(), GameFieldController::s_difficulty);
}

void Panel(Console& console, const ImVec2& screen) {
  const float width = std::min(440.0f, screen.x - 2 * k_MARGIN);
  const ImVec4 safe = SafeInsets();
  // Position and size apply only when the window appears, so the player can move and resize it
  // until it is closed; reopening puts it back.
  ImGui::SetNextWindowPos(ImVec2(k_MARGIN + safe.x, k_MARGIN + safe.y), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(width, screen.y * 0.62f), ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.85f);
  // ImGui clears this when the title bar's close button is clicked. It starts true because Panel
  // is only called while the panel is open.
  bool open = true;
  if (ImGui::Begin("Developer console", &open, ImGuiWindowFlags_NoSavedSettings)) {
    if (ImGui::CollapsingHeader("General", ImGuiTreeNodeFlags_DefaultOpen)) GeneralTools(console);
    if (ImGui::CollapsingHeader("Match", ImGuiTreeNodeFlags_DefaultOpen)) MatchTools(console);
    if (ImGui::CollapsingHeader("Profile")) ProfileTools(console);
    if (ImGui::CollapsingHeader("Device")) DeviceTools(console);
    if (ImGui::CollapsingHeader("Frame times", ImGuiTreeNodeFlags_DefaultOpen)) FrameGraph(console.FrameTimes());
    if (ImGui::CollapsingHeader("Match settings", ImGuiTreeNodeFlags_DefaultOpen)) SettingsView();
  }
  ImGui::End();
  if (!open) console.ClosePanel();
}

void LogWindow(Console& console, const ImVec2& screen) {
  ImGui::SetNextWindowPos(ImVec2(k_MARGIN, screen.y * 0.7f), ImGuiCond_Appearing);
  // It ends above the show button's row.
  const float buttonRow = ImGui::GetFrameHeightWithSpacing() + 2 * ImGui::GetStyle().WindowPadding.y + k_MARGIN;
  // On a screen 1000 high with a button row of 40, the window starts at 700 and is 254 high,
  // ending at 954.
  ImGui::SetNextWindowSize(ImVec2(screen.x - 2 * k_MARGIN, screen.y * 0.3f - k_MARGIN - buttonRow), ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.75f);
  // A collapsed window skips the tab bar through the short circuit; EndTabBar must follow only a
  // BeginTabBar that returned true, while End is always due.
  if (ImGui::Begin("Log", nullptr, ImGuiWindowFlags_NoSavedSettings) && ImGui::BeginTabBar("categories")) {
    for (auto [category, label] : {std::pair{Console::LogCategory::General, "General"}, std::pair{Console::LogCategory::AD, "AD"}}) {
      // True only for the selected tab, so just one category's text is laid out; EndTabItem must
      // not follow a false result.
      if (!ImGui::BeginTabItem(label)) continue;
      ImGui::BeginChild(label);
      const std::string& text = console.LogText(category);
      // Printed unformatted, so percent signs in log lines stay literal.
      ImGui::TextUnformatted(text.data(), text.data() + text.size());
      // Scrolls only when the view is already within one unit of the end, so a player reading
      // older lines is not pulled away from them.
      if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f) ImGui::SetScrollHereY(1.0f);  // keep to the newest
      ImGui::EndChild();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
}

// A point of Input (pixels from the bottom left) in ImGui's units (from the top left); none
// before ImGui knows the window's size.
std::optional<ImVec2> ToConsole(glm::vec2 pixelsFromBottomLeft) {
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 scale = io.DisplayFramebufferScale;
  if (scale.x <= 0.0f || scale.y <= 0.0f) return std::nullopt;
  // With a scale of 2 and a display 600 by 1200 units, the pixel point (300, 400) becomes (150,
  // 1000): both axes are scaled and y is flipped.
  return ImVec2(pixelsFromBottomLeft.x / scale.x, io.DisplaySize.y - pixelsFromBottomLeft.y / scale.y);
}

}  // namespace

DebugConsoleOverlay::DebugConsoleOverlay(Engine& engine, GLFWwindow* window) : m_engine(engine), m_window(window) {
  if (!m_window) return;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6.0f;
  ImGui::GetStyle().FrameRounding = 3.0f;
  // The callbacks chain to the window's own, which feed Input; Input then hides what we hold.
  if (!ImGui_ImplGlfw_InitForOpenGL(m_window, true)) {
    LogError("[DebugConsole] Dear ImGui could not start on the window?");
    ImGui::DestroyContext();
    return;
  }
  m_renderer = std::make_unique<ImGuiGles3>();
  // Each failure undoes what has been started so far, in reverse order, and returns before m_valid
  // is set, so the destructor does not do it again.
  if (!m_renderer->IsValid()) {
    m_renderer.reset();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    return;
  }
  m_valid = true;
  // Both hooks capture `this`, so they must be removed before the object goes.
  m_hook = engine.AddHook(Engine::Phase::AfterRender, [this] { DrawFrame(); });
  m_pressHook = engine.AddHook(Engine::Phase::FrameStart, [this] { HoldPressesOnTheConsole(); });
}

DebugConsoleOverlay::~DebugConsoleOverlay() {
  if (!m_valid) return;
  m_engine.RemoveHook(m_hook);
  m_engine.RemoveHook(m_pressHook);
  // Lets go of any capture still held; no later DrawFrame would release it for the game.
  Input::SetCapture(false, false);
  m_renderer.reset();
  // The backend puts the window's earlier callbacks back and needs the ImGui context for it, so
  // the window must still exist and the context goes last.
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

// Touches reach the game as fingers, not as GLFW's mouse, so on a touch screen ImGui would see no
// pointer: the first finger stands in for its left button. A tap shorter than a frame still comes
// as a press and then a release, one frame apart.
void DebugConsoleOverlay::FollowFinger() {
  // The uncaptured list is needed because this overlay's own capture hides touches from the
  // ordinary readers of Input.
  const std::vector<Touch>& touches = Input::TouchesUncaptured();
  if (touches.empty() && !m_fingerDown) return;  // the mouse, if any, as GLFW reports it
  ImGuiIO& io = ImGui::GetIO();
  if (touches.empty()) {
    // The finger has left the list while the button was still down: release it once, then leave
    // the pointer to the mouse.
    io.MouseDown[0] = m_fingerDown = false;
    return;
  }
  const Touch& finger = touches.front();
  if (const std::optional<ImVec2> at = ToConsole(finger.position)) io.MousePos = *at;
  m_fingerDown = finger.phase != TouchPhase::Ended && finger.phase != TouchPhase::Canceled;
  io.MouseDown[0] = m_fingerDown;
}

// ImGui learns of a press only when it draws, after the game has handled the frame: without this
// the tap that opens the console would also shoot in a match.
void DebugConsoleOverlay::HoldPressesOnTheConsole() {
  // The rectangles are those of the last drawn frame, and there are none while the console is
  // hidden. A pointer that is already captured needs no further test.
  if (m_windows.empty() || Input::PointerCaptured()) return;
  auto onConsole = [&](glm::vec2 pixelsFromBottomLeft) {
    const std::optional<ImVec2> at = ToConsole(pixelsFromBottomLeft);
    if (!at) return false;
    for (const auto& w : m_windows)
      if (at->x >= w[0] && at->x < w[0] + w[2] && at->y >= w[1] && at->y < w[1] + w[3]) return true;
    return false;
  };
  bool pressed = false;
  // Every new touch is tested, not just the first, so a second finger landing on the console holds
  // the pointer too.
  for (const Touch& touch : Input::TouchesUncaptured()) pressed |= touch.phase == TouchPhase::Began && onConsole(touch.position);
  if (Input::GetMouseButtonDown(0) && onConsole(Input::MousePosition())) pressed = true;
  // Takes only the pointer and leaves the keyboard's state as it was. DrawFrame replaces both at
  // the end of the frame with ImGui's own answer.
  if (pressed) Input::SetCapture(true, Input::KeyboardCaptured());
}

void DebugConsoleOverlay::DrawFrame() {
  // Cleared before the early return, so a hidden console leaves no rectangles behind that would
  // swallow presses.
  m_windows.clear();
  Console* console = Console::Current();
  if (!console || !console->IsShown()) {
    Input::SetCapture(false, false);
    return;
  }

  ImGui_ImplGlfw_NewFrame();
  // Must come between the two NewFrame calls: the backend has then written the mouse state, which
  // the finger overrides, and ImGui has not yet read it.
  FollowFinger();
  ImGui::NewFrame();
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // The smaller ratio decides, and text never shrinks below its normal size: 1080 by 1920 gives 2,
  // while 1280 by 720 gives 0.75 and so 1.
  ImGui::GetIO().FontGlobalScale = std::max(1.0f, std::min(screen.x / 540.0f, screen.y / 960.0f));

  // The console is asked again after each call, so a click on the show button or on "Show log"
  // takes effect within this frame.
  ShowButton(*console, screen);
  if (console->IsPanelOpen()) Panel(*console, screen);
  if (console->LogVisible()) LogWindow(*console, screen);
  // The game's keys come back when the player clicks outside the console.
  const bool keyboard = ImGui::GetIO().WantCaptureKeyboard || ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow);
  const bool pointer = ImGui::GetIO().WantCaptureMouse;

  ImGui::Render();
  m_renderer->Render(*ImGui::GetDrawData());
  // The window list comes from ImGui's internal header. Child windows, such as the log's scroll
  // area, are left out because their parents' rectangles cover them. Positions and sizes are in
  // the units ToConsole returns.
  for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
    if (window->WasActive && !window->Hidden && !(window->Flags & ImGuiWindowFlags_ChildWindow))
      m_windows.push_back({window->Pos.x, window->Pos.y, window->Size.x, window->Size.y});
  // Held from the next frame's input on: ImGui has just seen this frame's events.
  Input::SetCapture(pointer, keyboard);
}

}  // namespace gf
