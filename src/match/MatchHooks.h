#pragma once
// Entry points the match driver calls into pieces that live above it or arrive later (sound,
// vibration, gameplay effects, name boards, the boost gauge, the follow camera). Each is installed at
// start-up by the piece that provides it; an entry that is not installed is skipped, and the match
// runs on without that feedback.
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "sim/Direction.h"

namespace gf {

class GameObject;
class GameFieldController;

struct MatchHooks {
  enum class Sound { SHOOT, COLLISION, DEATH, BOOST, SUPER_ATTACK };
  enum class Vibration { SHOOT, COLLISION, DEATH };
  enum class Effect { SHOCK_WAVE, INVINCIBLE };

  struct Feedback {
    std::function<void(Sound)> playSound;
    std::function<void(Vibration)> vibrate;
    // The character bumped another participant / sped up / fired.
    std::function<void(GameObject* character)> hitOtherPlayer;
    std::function<void(GameObject* character)> speedUp;
    std::function<void(GameObject* character)> fireBullet;
    // A bullet ended on a participant it could not kill.
    std::function<void(GameObject* bullet, GameObject* character, Direction playerDir, Direction bulletDir)> pingArmour;
    // Starts the looping effect on participant i unless one of that kind runs; stops it.
    std::function<void(int participant, GameObject* character, Effect)> startEffect;
    std::function<void(int participant, Effect)> stopEffect;
    std::function<void()> releaseAllEffects;
  };
  static inline Feedback feedback;

  // Fills a name board made under a character; false when the board cannot show one.
  static inline std::function<bool(GameObject& board, const std::string& name, int participant)> setupSignboard;
  static inline std::function<void(int participant, bool crown)> setCrown;
  static inline std::function<void(float progress)> setBoostProgress;
  // Gives every mesh of the object the material at `path` (road pieces and poles of a theme).
  static inline std::function<void(GameObject& object, const std::string& path)> applyMaterial;
  // World point to the main camera's viewport point (x, y in 0 … 1, z = depth); false without a camera.
  static inline std::function<bool(const glm::vec3& world, glm::vec3& viewport)> worldToViewport;
  // The follow camera of the scene learns of (on) or forgets (off) the match driver.
  static inline std::function<void(GameFieldController*, bool on)> setFieldController;

  // Uninstalls everything (tests).
  static void Reset() {
    feedback = {};
    setupSignboard = nullptr;
    setCrown = nullptr;
    setBoostProgress = nullptr;
    setFieldController = nullptr;
    worldToViewport = nullptr;
    applyMaterial = nullptr;
  }
};

}  // namespace gf
