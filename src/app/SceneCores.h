#pragma once
// The per-state cores: each configures the shared camera and light for its state when its group is
// created, and takes back what it added when its group is destroyed. The camera behaviours live in
// layers above the shell: the game's wiring hears Entered() and hands what it adds to Adopt.
#include <vector>

#include "engine/SceneSingleton.h"
#include "core/Reactive.h"
#include "engine/Object.h"

namespace gf {

// What a core's subscribers get at its set-up: the core and the shared "MainCamera" object.
template <typename Core>
struct CoreEntered {
  Core* core = nullptr;
  GameObject* camera = nullptr;
};

class MainMenuCore : public SceneSingleton<MainMenuCore> {
 public:
  // Resource path of the main menu's backdrop.
  static constexpr const char* k_BACKDROP_PATH = "GameField/Home_BG/Home_BG_01";

  // Each main-menu core's set-up, after its own (only when the camera exists).
  static Observable<CoreEntered<MainMenuCore>> Entered();
  // `created` (an object or a component) is destroyed with the core.
  void Adopt(Object& created) { m_created.emplace_back(&created); }

 protected:
  // Target frame rate 60; no shadows on the "Light" object; a copy of the backdrop; then Entered().
  // Replaces the singleton registration.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Object>> m_created;  // objects and components to destroy with the core
};

class GamePlayCore : public SceneSingleton<GamePlayCore> {
 public:
  // Each gameplay core's set-up, after its own (only when the camera exists).
  static Observable<CoreEntered<GamePlayCore>> Entered();
  // `created` (an object or a component) is destroyed with the core.
  void Adopt(Object& created) { m_created.emplace_back(&created); }

 protected:
  // Soft shadows on the "Light" object; then Entered().
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Object>> m_created;
};

}  // namespace gf
