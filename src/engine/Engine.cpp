/*
 * Drives the game frame by frame and holds the scene's objects from creation to freeing. Step
 * takes one frame through input, physics, component callbacks, routines, tweens and drawing, and
 * frees or replaces objects only at its end, so pointers stay valid while the passes run.
 * Components pass through two queues on their way in, one for Awake when the outermost build scope
 * closes and one for Start before the next pass. Destroy only marks and queues; TearDownDestroyed
 * later runs the farewell callbacks and then erases. Boot must come before the first Step, since
 * it builds scene 0.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Scheduler.h"
#include "engine/RoutineTask.h"
#include "engine/Tween.h"
#include "engine/ui/UiSystem.h"

namespace gf {

Engine* Engine::s_current = nullptr;

Engine::Engine(std::unique_ptr<Backend> backend)
    : m_backend(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()),
      m_tweens(std::make_unique<TweenManager>()) {
  assert(!s_current && "Only one gf::Engine may exist at a time: destroy the previous one first");
  s_current = this;
  // The main scheduler outlives engines (tests make many): drop what an earlier run left and
  // count this run's time on from the scheduler's own clock.
  Scheduler::Main().CancelAll();
  // Step adds its own time to this base: with the scheduler at 12 s, an engine that has run 0.5 s
  // ticks it to 12.5 s, so its clock does not jump back.
  m_schedulerBase = Scheduler::Main().Now();
}

Engine::~Engine() {
  // Tear everything down as if destroyed in a last frame, so OnDestroy handlers run (they clear
  // static instances) while every object is still readable.
  m_tearingDown = true;
  m_tweens->KillAll();
  // OnDestroy handlers may create objects; a few rounds catch those too.
  for (int round = 0; round < 8 && !m_objects.empty(); ++round) {
    // Roots suffice, because marking and teardown both walk down to the children.
    for (size_t i = 0; i < m_objects.size(); ++i)
      if (!m_objects[i]->m_transform.Parent()) Destroy(m_objects[i].get());
    TearDownDestroyed();
  }
  // Component routines were stopped with their owners; what is left here are mainly routines
  // started without one.
  while (!m_tasks.empty()) {
    for (auto& task : m_tasks) DestroyTask(*task);
    m_tasks.clear();
  }
  // A second time, for tweens that OnDestroy handlers started after the first call.
  m_tweens->KillAll();
  m_objects.clear();
  Scheduler::Main().CancelAll();
  s_current = nullptr;
}

// Start-up ----------------------------------------------------------------------------------

void Engine::AddStartupHook(std::function<void()> hook) { m_startupHooks.push_back(std::move(hook)); }

void Engine::AddScene(int buildIndex, std::string name, std::function<void()> build) {
  m_scenes.push_back({buildIndex, std::move(name), std::move(build)});
}

void Engine::Boot() {
  assert(!m_booted && "Engine::Boot runs once");
  m_booted = true;
  for (auto& hook : m_startupHooks) hook();
  // Built at once rather than through m_pendingScene, so the first Step already finds the scene's
  // objects.
  BuildScene(0);
}

const std::string& Engine::ActiveSceneName() const {
  static const std::string none;
  for (const auto& scene : m_scenes)
    if (scene.buildIndex == m_activeScene) return scene.name;
  return none;
}

// Only records the request. The index is checked here so that an unknown one never costs the
// current scene its objects; with several valid requests in one frame the last wins.
void Engine::LoadScene(int buildIndex) {
  const bool known = std::any_of(m_scenes.begin(), m_scenes.end(),
                                 [&](const SceneEntry& s) { return s.buildIndex == buildIndex; });
  if (!known) {
    LogError("[Scenes] no scene with build index ", buildIndex, "?");
    return;
  }
  m_pendingScene = buildIndex;
}

void Engine::BuildScene(int buildIndex) {
  for (const auto& scene : m_scenes) {
    if (scene.buildIndex != buildIndex) continue;
    // Set before building, because Register stamps each new object with the active scene.
    m_activeScene = buildIndex;
    BuildScope scope;
    if (scene.build) scene.build();
    return;
  }
  LogError("[Scenes] no scene with build index ", buildIndex, "?");
}

void Engine::ApplySceneLoad() {
  if (m_pendingScene < 0) return;
  const int next = m_pendingScene;
  // Cleared before any handler runs, so a LoadScene called from OnDestroy or from the new scene's
  // Awake is kept for the end of the next frame.
  m_pendingScene = -1;
  for (const auto& object : m_objects)
    if (!object->m_transform.Parent() && !object->m_persistent) Destroy(object.get());
  // The old scene is gone before the new one is built, so the two never wake side by side.
  TearDownDestroyed();
  BuildScene(next);
}

// Frames ------------------------------------------------------------------------------------

void Engine::Step(double frameTime) {
  assert(m_booted && "Engine::Step before Boot");
  frameTime = std::clamp(frameTime, 0.0, k_MAX_FRAME_TIME);

  // 1. Time
  ++m_frameCount;
  m_frameTime = frameTime;
  m_time += frameTime;

  // 2. Input, and this frame's pointers to the interface
  m_backend->BeginFrame();
  const ScreenSize screen = m_backend->Screen();
  UiSystem::ProcessPointers({screen.width, screen.height});
  RunHooks(Phase::FrameStart);

  // 3. Physics steps owed by this frame
  m_physicsAccumulator = std::min(m_physicsAccumulator + frameTime,
                                  k_MAX_PHYSICS_TIME_PER_FRAME + k_FIXED_DELTA_TIME * 0.5);
  // The cap above is 20 steps plus half a step: 0.01 s left over and a frame of 1/3 s make 0.3433
  // s, cut to 0.3417 s, which runs 20 steps and leaves about 0.0083 s. The 1e-9 lets a sum that
  // rounding left just short of a step still count as one.
  while (m_physicsAccumulator >= k_FIXED_DELTA_TIME - 1e-9) {
    m_physicsAccumulator -= k_FIXED_DELTA_TIME;
    // While set, FrameTime() returns the fixed step, so code shared by FixedUpdate and Update
    // reads the right duration.
    m_inPhysics = true;
    RunStarts();
    ForEachTakingPart([](Component* c) { c->FixedUpdate(); });
    RunHooks(Phase::PhysicsStep);
    ResumeRoutines(routine_detail::Wait::PhysicsStep);
    m_inPhysics = false;
  }
  RunHooks(Phase::AfterPhysics);

  // 4. Frame callbacks
  RunStarts();
  ForEachTakingPart([](Component* c) { c->Update(); });

  // 5. Routines, scheduler, tweens
  ResumeRoutines(routine_detail::Wait::NextFrame);
  // The scheduler takes an absolute time, not a delta; the tolerance fires timers that summed
  // frame times miss by a hair.
  Scheduler::Main().Tick(m_schedulerBase + m_time + k_TIME_TOLERANCE);
  RunHooks(Phase::AfterUpdate);
  m_tweens->Update(frameTime, m_frameCount);

  // 6. Late callbacks and drawing
  ForEachTakingPart([](Component* c) { c->LateUpdate(); });
  RunHooks(Phase::BeforeRender);
  m_backend->Render();

  // 7. After the frame is drawn
  ForEachTakingPart([](Component* c) { c->OnFrameDrawn(); });
  ResumeRoutines(routine_detail::Wait::EndOfFrame);
  Scheduler::Main().EndOfFrame();
  RunHooks(Phase::AfterRender);
  m_backend->Present();

  // 8. Deferred destruction and scene changes
  TearDownDestroyed();
  ApplySceneLoad();
}

int Engine::Run(int maxFrames) {
  int frames = 0;
  m_lastWallFrame = -1;
  while (!QuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
    if (!RunFrame()) {
      // Waiting does not count toward maxFrames.
      m_backend->WaitWhileSuspended();
      continue;
    }
    ++frames;
    m_backend->WaitForNextFrame(m_lastWallFrame, m_targetFrameRate);
  }
  return frames;
}

bool Engine::RunFrame() {
  if (m_backend->Suspended()) {
    m_lastWallFrame = -1;  // the time away is never handed to a frame
    RunHooks(Phase::Suspended);
    return false;
  }
  const double start = m_backend->WallSeconds();
  // A frame without a predecessor to measure against is given one target frame.
  const double frameTime = m_lastWallFrame < 0 ? 1.0 / std::max(1, m_targetFrameRate) : start - m_lastWallFrame;
  // Measured from start to start, so the time Step and the wait take is part of the next frame's
  // time.
  m_lastWallFrame = start;
  Step(frameTime);
  return true;
}

int Engine::AddHook(Phase phase, std::function<void()> hook) {
  m_hooks.push_back({m_nextHookId, phase, std::move(hook)});
  return m_nextHookId++;
}

void Engine::RemoveHook(int id) {
  for (auto& hook : m_hooks)
    if (hook.id == id) hook.fn = nullptr;  // erased after the current phase
}

void Engine::RunHooks(Phase phase) {
  // Hooks added by a hook land past this count and wait for the next phase.
  const size_t count = m_hooks.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_hooks[i].phase != phase || !m_hooks[i].fn) continue;
    auto fn = m_hooks[i].fn;  // the hook may add hooks, which can move the vector
    fn();
  }
  m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [](const Hook& h) { return !h.fn; }),
                m_hooks.end());
}

template <typename Fn>
void Engine::ForEachTakingPart(Fn&& fn) {
  // Components added during the pass sit past `count`; those destroyed during it stop taking part.
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i) {
    // A component destroyed during the pass is still allocated, since freeing waits for
    // TearDownDestroyed.
    Component* c = m_components[i];
    if (c->m_started && c->TakesPart()) fn(c);
  }
}

// Object registry ---------------------------------------------------------------------------

GameObject* Engine::Register(std::unique_ptr<GameObject> object) {
  object->m_sceneIndex = m_activeScene;
  m_objects.push_back(std::move(object));
  return m_objects.back().get();
}

void Engine::RegisterComponent(Component* component) { m_components.push_back(component); }

void Engine::QueueStart(Component* component) {
  // Keeps one entry per component, however often it is disabled and enabled before its Start.
  if (component->m_startQueued) return;
  component->m_startQueued = true;
  m_startQueue.push_back(component);
}

void Engine::RunStarts() {
  if (m_startQueue.empty()) return;
  std::vector<Ref<Component>> queue;
  // Swapped out so that components queued by a Start wait for the next RunStarts instead of
  // growing the list being walked.
  queue.swap(m_startQueue);
  for (const auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->m_startQueued = false;
    if (c->m_started || !c->TakesPart()) continue;  // queued again when next enabled
    // Set before the call, so being queued again from within Start cannot run it twice.
    c->m_started = true;
    c->Start();
  }
}

void Engine::EndBuild() {
  assert(m_buildDepth > 0);
  // An Instantiate inside a scene build only takes the depth from 2 to 1; its components wake when
  // the scene's own scope closes.
  if (--m_buildDepth == 0) WakeBuilt();
}

void Engine::WakeBuilt() {
  // A woken component may build more; those join the queue and are woken by this same loop.
  std::vector<Ref<Component>> queue;
  while (!m_wakeQueue.empty()) {
    queue.clear();
    queue.swap(m_wakeQueue);
    for (const auto& ref : queue) {
      Component* c = ref.Get();
      if (!c || !c->GetGameObject().ActiveInHierarchy()) continue;  // inactive: wakes on activation
      // Awake and OnEnable run as a pair per component, so one component's OnEnable may run before
      // a later one's Awake.
      c->CallAwake();
      c->CallEnable();
    }
  }
}

// Destruction -------------------------------------------------------------------------------

void Engine::MarkDestroying(GameObject& object) {
  // The whole subtree is marked at once, but only the object handed to Destroy is queued.
  object.m_destroying = true;
  for (const auto& c : object.m_components) c->m_destroying = true;
  for (int i = 0; i < object.m_transform.ChildCount(); ++i)
    MarkDestroying(object.m_transform.GetChild(i)->GetGameObject());
}

void Engine::MarkDestroying(Component& component) { component.m_destroying = true; }

void Engine::QueueDestroy(Object* object) { m_destroyQueue.push_back(object); }

void Destroy(GameObject* object) {
  if (!object || object->IsDestroying()) return;
  Engine& engine = Engine::Get();
  engine.MarkDestroying(*object);
  engine.QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || component->IsDestroying()) return;
  Engine& engine = Engine::Get();
  engine.MarkDestroying(*component);
  engine.QueueDestroy(component);
}

void Engine::TearDownDestroyed() {
  std::vector<GameObject*> objects;
  std::vector<Component*> components;
  // OnDisable / OnDestroy may destroy more; keep going until nothing new is marked.
  while (!m_destroyQueue.empty()) {
    std::vector<Object*> batch;
    batch.swap(m_destroyQueue);
    for (Object* marked : batch) {
      if (auto* object = dynamic_cast<GameObject*>(marked)) {
        // The subtree, parents before children.
        const size_t first = objects.size();
        objects.push_back(object);
        // The list grows as it is walked, which gives the subtree level by level.
        for (size_t i = first; i < objects.size(); ++i)
          for (int k = 0; k < objects[i]->m_transform.ChildCount(); ++k)
            objects.push_back(&objects[i]->m_transform.GetChild(k)->GetGameObject());
        for (size_t i = first; i < objects.size(); ++i) {
          for (size_t k = 0; k < objects[i]->m_components.size(); ++k) TearDown(objects[i]->m_components[k].get());
        }
      } else {
        auto* component = static_cast<Component*>(marked);
        TearDown(component);
        components.push_back(component);
      }
    }
  }
  // Freed only after every callback has run, so an OnDestroy can still read the other objects
  // dying with it.
  if (!objects.empty() || !components.empty()) FreeDestroyed(objects, components);
}

void Engine::TearDown(Component* c) {
  // A child destroyed before its parent in the same frame is reached twice, once by its own entry
  // and once through the parent.
  if (c->m_tornDown) return;
  c->m_tornDown = true;
  c->m_destroying = true;  // also components added after their object was marked
  c->CallDisable();
  StopRoutinesOf(c);
  // A component whose object was never active has not woken and gets no OnDestroy.
  if (c->m_awake) c->OnDestroy();
  c->m_subscriptions.Clear();
}

void Engine::FreeDestroyed(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
  // Components of destroyed objects go with them; the rest are removed from their objects.
  std::vector<Component*> dead;
  for (GameObject* object : objects)
    for (const auto& c : object->m_components) dead.push_back(c.get());
  for (Component* c : components)
    if (!c->GetGameObject().IsDestroying()) dead.push_back(c);
  std::sort(dead.begin(), dead.end());
  // Taken out of the pass list while the pointers are still valid; the components themselves are
  // freed below.
  m_components.erase(std::remove_if(m_components.begin(), m_components.end(),
                                    [&](Component* c) { return std::binary_search(dead.begin(), dead.end(), c); }),
                     m_components.end());
  for (Component* c : components) {
    GameObject& owner = c->GetGameObject();
    if (owner.IsDestroying()) continue;
    auto& list = owner.m_components;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }), list.end());
  }
  std::sort(objects.begin(), objects.end());
  // Drops the repeats left by a child and its parent both being queued.
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  // Detached while all of them still exist, so no surviving parent keeps a freed child.
  for (GameObject* object : objects) object->m_transform.DetachFromParent();
  m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                 [&](const auto& p) { return std::binary_search(objects.begin(), objects.end(), p.get()); }),
                  m_objects.end());
}

// Scene object operations --------------------------------------------------------------------

GameObject* Instantiate(const TemplateRef& source, Transform* parent) {
  if (!source) {
    LogError("[Instantiate] template is null?");
    return nullptr;
  }
  // Closes on return: unless an outer scope is open, active components have woken by the time the
  // caller gets the root.
  BuildScope scope;
  GameObject* root = GameObject::Create(source->Name(), parent);
  source->BuildInto(*root);
  return root;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // ApplySceneLoad looks at the flag on roots only, so on a child it would have no effect.
  if (object->GetTransform().Parent()) {
    LogWarning("[Scenes] DontDestroyOnLoad only works for root objects: ", object->Name(), "?");
    return;
  }
  object->m_persistent = true;
}

GameObject* FindWithTag(std::string_view tag) {
  for (const auto& object : Engine::Get().Objects())
    if (!object->IsDestroying() && object->CompareTag(tag) && object->ActiveInHierarchy()) return object.get();
  return nullptr;
}

// Appends to `out` without clearing it.
void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  for (const auto& object : Engine::Get().Objects())
    if (!object->IsDestroying() && object->CompareTag(tag) && object->ActiveInHierarchy()) out.push_back(object.get());
}

}  // namespace gf
