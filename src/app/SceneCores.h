#pragma once
// The per-state cores: each configures the shared camera and light for its state when its group is
// created, and takes back what it added when its group is destroyed.
#include <vector>

#include "app/SceneSingleton.h"
#include "engine/Object.h"

namespace gf {

class MainMenuCore : public SceneSingleton<MainMenuCore> {
 public:
  // Resource path of the main menu's backdrop.
  static constexpr const char* k_BACKDROP_PATH = "GameField/Home_BG/Home_BG_01";

 protected:
  // Target frame rate 60; main-menu camera behaviour on the "MainCamera" object, its tilt-shift off;
  // no shadows on the "Light" object; a copy of the backdrop. Replaces the singleton registration.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Object>> m_created;  // objects and components to destroy with the core
};

class GamePlayCore : public SceneSingleton<GamePlayCore> {
 protected:
  // Gameplay camera behaviour on the "MainCamera" object; soft shadows on the "Light" object.
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Ref<Object>> m_created;
};

}  // namespace gf
