#pragma once
// Engine: the frame loop, the scene objects it owns, scenes by build index and the start-up hooks.
//
// One engine exists at a time (the game's, or a test's); the free functions below and Time,
// Scenes and Tweens act on it. A run is: construct with a backend (headless by default), register
// start-up hooks and scenes, Boot(), then Step(frameTime) once per frame — or Run() on the
// backend's clock. Frame order, each step of which sees the results of the ones before:
//
//   1. time advances by the frame time; frame count + 1
//   2. backend BeginFrame (window events, input); the interface's pointers (UiSystem::ProcessPointers);
//      FrameStart hooks
//   3. physics steps owed (fixed 1/60 s, at most 1/3 s worth per frame): pending Starts,
//      FixedUpdate, PhysicsStep hooks, routines waiting for a physics step; then, once per
//      frame even when no step ran, AfterPhysics hooks
//   4. pending Starts; Update
//   5. routines (next frame, seconds, until); the main scheduler's timers and per-frame streams
//      (core/Scheduler.h); AfterUpdate hooks; tweens
//   6. LateUpdate; BeforeRender hooks; backend Render
//   7. OnFrameDrawn; routines waiting for the end of the frame; the scheduler's end-of-frame
//      stream; AfterRender hooks; backend Present
//   8. objects destroyed during the frame are torn down (OnDisable, OnDestroy) and freed; a
//      requested scene load replaces the scene
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

namespace gf {

class TweenManager;
namespace routine_detail { struct Task; }

class Engine {
 public:
  // Length of a physics step in seconds. Rules that count steps (the match) keep their own clock.
  static constexpr double k_FIXED_DELTA_TIME = 1.0 / 60.0;
  // Engine time a single frame may hand to physics steps (s); a longer frame drops the rest so a
  // stall does not snowball into ever longer frames.
  static constexpr double k_MAX_PHYSICS_TIME_PER_FRAME = 1.0 / 3.0;
  // Longest frame time (s) a frame is given, on every backend. A stalled frame, a dragged window
  // or a phone back from its lock screen would otherwise hand the match hundreds of owed steps at
  // once, each with the opponents' search: the game would freeze and the match be decided unseen.
  static constexpr double k_MAX_FRAME_TIME = 1.0 / 3.0;
  static constexpr int k_DEFAULT_TARGET_FRAME_RATE = 60;
  // Engine time is a sum of frame times, so 30 frames of 1/60 s may add up to a hair under 0.5 s.
  // Waits, tweens and scheduler timers treat times this close (s) as reached.
  static constexpr double k_TIME_TOLERANCE = 1e-6;

  // Suspended is no phase of a frame: its hooks run in place of one, each time Run or RunFrame
  // finds the backend Suspended() (the game out of sight: a hidden page, a minimized window).
  enum class Phase { FrameStart, PhysicsStep, AfterPhysics, AfterUpdate, BeforeRender, AfterRender, Suspended };

  // Becomes the current engine; asserts if another one is alive. Null backend: headless.
  explicit Engine(std::unique_ptr<Backend> backend = nullptr);
  // Tears down every object (OnDisable, OnDestroy), stops routines and tweens.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine, or null.
  static Engine* Current() { return s_current; }
  static Engine& Get() {
    assert(s_current && "No engine: construct a gf::Engine first");
    return *s_current;
  }

  // Start-up ------------------------------------------------------------------------------------
  // Runs once in Boot, in registration order, before the first scene loads.
  void AddStartupHook(std::function<void()> hook);
  // `build` creates the scene's objects; it runs inside a build scope (see BuildScope).
  void AddScene(int buildIndex, std::string name, std::function<void()> build);
  // Runs the start-up hooks and loads the scene with build index 0 at once.
  void Boot();

  // Frames ------------------------------------------------------------------------------------
  // Runs one frame that lasted `frameTime` seconds, clamped to [0, k_MAX_FRAME_TIME].
  void Step(double frameTime);
  // Steps frames on the backend's wall clock until the backend or RequestQuit asks to stop, or
  // `maxFrames` frames have run (negative: no limit). Returns the number of frames run. While the
  // backend is Suspended() no frame runs, and the time away is not counted.
  int Run(int maxFrames = -1);
  // One frame of Run, for a platform that calls its front end once a frame (the browser): false,
  // and no frame but the Suspended hooks, while the backend is Suspended(); otherwise a Step of
  // the wall time since the previous frame run so (the first one, and the first after a
  // suspension: one target frame).
  bool RunFrame();
  void RequestQuit() { m_quitRequested = true; }
  bool QuitRequested() const { return m_quitRequested || m_backend->QuitRequested(); }

  // Calls `hook` at `phase` of every frame (see the frame order). Returns an id for RemoveHook.
  // Hooks added or removed during a frame take effect from the next phase that starts.
  int AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(int id);

  Backend& GetBackend() { return *m_backend; }

  // Time (also reachable through Time.h) ------------------------------------------------------
  double TimeSeconds() const { return m_time; }
  double FrameTime() const { return m_inPhysics ? k_FIXED_DELTA_TIME : m_frameTime; }
  int FrameCount() const { return m_frameCount; }
  int TargetFrameRate() const { return m_targetFrameRate; }
  void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }
  bool InPhysicsStep() const { return m_inPhysics; }
  // Engine time since the last physics step (s), in [0, k_FIXED_DELTA_TIME): how far a drawn pose
  // lies past the last step.
  double PhysicsTimeSinceStep() const { return m_physicsAccumulator; }

  // Scenes (also reachable through Scenes) ----------------------------------------------------
  // Replaces the scene at the end of the current frame: every object that does not persist
  // across scenes is destroyed, then the new scene is built. An unknown index logs an error.
  void LoadScene(int buildIndex);
  int ActiveSceneIndex() const { return m_activeScene; }
  const std::string& ActiveSceneName() const;

  // Objects -----------------------------------------------------------------------------------
  // Every live object, in creation order (including those being destroyed this frame).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }

  // Routines without an owner (services that are not components); they end with the engine.
  RoutineHandle StartRoutine(Routine routine) { return StartRoutine(std::move(routine), nullptr); }
  void StopRoutine(RoutineHandle handle);

  TweenManager& Tweens() { return *m_tweens; }

 private:
  friend class GameObject;
  friend class Component;
  friend class BuildScope;
  friend void Destroy(GameObject* object);
  friend void Destroy(Component* component);
  friend void routine_detail::Suspend(Routine::Handle, routine_detail::Wait, double, std::function<bool()>);
  friend struct Routine::promise_type;

  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  struct SceneEntry {
    int buildIndex;
    std::string name;
    std::function<void()> build;
  };

  // Object registry and lifecycle (Engine.cpp)
  GameObject* Register(std::unique_ptr<GameObject> object);
  void RegisterComponent(Component* component);
  void QueueStart(Component* component);
  void BeginBuild() { ++m_buildDepth; }
  void EndBuild();
  void WakeBuilt();
  void RunStarts();
  template <typename Fn> void ForEachTakingPart(Fn&& fn);
  void RunHooks(Phase phase);
  void MarkDestroying(GameObject& object);
  void MarkDestroying(Component& component);
  void QueueDestroy(Object* object);
  void TearDownDestroyed();
  void TearDown(Component* component);
  void FreeDestroyed(std::vector<GameObject*>& objects, std::vector<Component*>& components);
  void ApplySceneLoad();
  void BuildScene(int buildIndex);

  // Routines (Routine.cpp)
  RoutineHandle StartRoutine(Routine routine, Component* owner);
  void StopRoutinesOf(const Component* owner);
  void ResumeRoutines(routine_detail::Wait kind);
  void ResumeTask(routine_detail::Task& task);
  void DestroyTask(routine_detail::Task& task);
  void CompactTasks();

  static Engine* s_current;

  std::unique_ptr<Backend> m_backend;
  std::unique_ptr<TweenManager> m_tweens;
  std::vector<std::function<void()>> m_startupHooks;
  std::vector<SceneEntry> m_scenes;
  std::vector<Hook> m_hooks;
  int m_nextHookId = 1;

  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<Component*> m_components;      // creation order; passes iterate it by index
  std::vector<Ref<Component>> m_wakeQueue;   // built components waiting for their Awake
  std::vector<Ref<Component>> m_startQueue;  // enabled components waiting for their Start
  std::vector<Object*> m_destroyQueue;       // marked this frame, torn down at its end
  int m_buildDepth = 0;

  std::vector<std::unique_ptr<routine_detail::Task>> m_tasks;
  int m_nextTaskId = 1;
  int m_routinePass = 0;  // increases at every routine pass; a wait only ends in a later pass
  int m_routineDepth = 0; // > 0 while a routine pass runs

  double m_time = 0;
  double m_schedulerBase = 0;  // the main scheduler's time when this engine began
  double m_frameTime = 0;
  double m_physicsAccumulator = 0;
  int m_frameCount = 0;
  int m_targetFrameRate = k_DEFAULT_TARGET_FRAME_RATE;
  double m_lastWallFrame = -1;  // wall time of the last RunFrame; -1: the next one starts afresh
  bool m_inPhysics = false;
  bool m_quitRequested = false;
  bool m_booted = false;
  bool m_tearingDown = false;
  int m_activeScene = -1;
  int m_pendingScene = -1;
};

// Within a build scope, components added to objects wait for their Awake (and OnEnable) until the
// outermost scope closes, so that a template's or scene's layout fields are all set first.
// Instantiate and scene builds open one themselves.
class BuildScope {
 public:
  BuildScope() { Engine::Get().BeginBuild(); }
  ~BuildScope() { Engine::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Scene object operations ------------------------------------------------------------------------

// A copy of `source` under `parent` (null: the scene root), set up once the whole copy is built.
// A null template logs "[Instantiate] template is null?" and returns null.
GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr);
// Marks the object and everything below it; they leave the frame passes at once and are torn
// down and freed at the end of the frame. Null or already destroyed: nothing happens.
void Destroy(GameObject* object);
// Marks one component, likewise.
void Destroy(Component* component);
// Keeps a root object (and its subtree) through scene loads.
void DontDestroyOnLoad(GameObject* object);

// The first active object with the tag, in creation order, or null.
GameObject* FindWithTag(std::string_view tag);
void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out);
// The first component of type T (or derived) on an active object, in creation order, or null.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (const auto& object : Engine::Get().Objects()) {
    if (object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy())) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
  for (const auto& object : Engine::Get().Objects()) {
    if (object->IsDestroying() || (!includeInactive && !object->ActiveInHierarchy())) continue;
    object->GetComponents(out);
  }
}

// Scene facade for code that does not hold the engine.
struct Scenes {
  static void Load(int buildIndex) { Engine::Get().LoadScene(buildIndex); }
  static int ActiveIndex() { return Engine::Get().ActiveSceneIndex(); }
};

}  // namespace gf
