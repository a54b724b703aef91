#pragma once
// Entry points the match driver calls into pieces that live above it or arrive later (gameplay
// effects, name boards and crowns, the boost gauge). Each is installed at
// start-up by the piece that provides it; an entry that is not installed is skipped, and the match
// runs on without that feedback.
#include <functional>
#include <string>

#include "sim/Direction.h"

namespace gf {

class GameObject;
class GameFieldController;

struct MatchHooks {
  enum class Effect { SHOCK_WAVE, INVINCIBLE };

  struct Feedback {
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

  // Uninstalls everything (tests).
  static void Reset() {
    feedback = {};
    setupSignboard = nullptr;
    setCrown = nullptr;
    setBoostProgress = nullptr;
  }
};

}  // namespace gf
