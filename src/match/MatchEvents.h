#pragma once
// What a match driver publishes as it steps and draws. Sound, vibration and the views (effects,
// name boards, crowns, the boost gauge) subscribe; the driver knows none of them. Every event is
// published synchronously, in the order the driver detects it; the streams complete when the driver
// is destroyed.
#include <string>
#include <vector>

#include "core/Reactive.h"
#include "sim/Direction.h"

namespace gf {

class GameObject;
class GameState;

// What one step changed that sound, vibration and effects react to, in the order they are issued.
struct StepFeedback {
  bool collisionSound = false;
  bool collisionVibration = false;  // participant 0 was bumped
  bool deathSound = false;
  bool deathVibration = false;      // someone else died while the local player is still in
  bool boostSound = false;
  bool superAttackSound = false;
  std::vector<int> hit, boost, super, invincible;  // participants, in index order
  std::vector<int> stopSuper, stopInvincible;      // running effects to stop

  // Compares each participant active in prev with cur. localOut: participant 0 has a result.
  static StepFeedback Detect(const GameState& prev, const GameState& cur, bool localOut);
};

enum class LoopingEffect { SHOCK_WAVE, INVINCIBLE };

// A participant and its character object (null while it has none).
struct CharacterEvent {
  int participant = 0;
  GameObject* character = nullptr;
};

// A bullet ended on a participant it could not kill.
struct PingArmourEvent {
  GameObject* bullet = nullptr;
  GameObject* character = nullptr;
  Direction playerDir = Direction::UP;
  Direction bulletDir = Direction::UP;
};

// Start (or stop) the looping effect of one kind on a participant. A start while one of that kind runs
// keeps the running one.
struct LoopingEffectEvent {
  int participant = 0;
  GameObject* character = nullptr;
  LoopingEffect effect = LoopingEffect::SHOCK_WAVE;
  bool start = true;
};

// A name board made under a participant's character, to be filled with its name by the board's view.
struct SignboardEvent {
  GameObject* board = nullptr;
  std::string name;
  int participant = 0;
};

struct CrownEvent {
  int participant = 0;
  bool crown = false;
};

struct KillEvent {
  int killer = 0;
  int dead = 0;
};

struct MatchEvents {
  Subject<StepFeedback> stepped;           // each step's changes, before the events below it caused
  Subject<CharacterEvent> bumped;          // a character ran into another participant
  Subject<CharacterEvent> spedUp;          // a boost was picked up
  Subject<CharacterEvent> fired;           // a bullet appeared on the field (drawn frame)
  Subject<PingArmourEvent> pingArmour;
  Subject<LoopingEffectEvent> loopingEffect;
  Subject<Unit> effectsReleased;           // the match is gone: every running effect ends
  Subject<SignboardEvent> signboardMade;
  Subject<KillEvent> kill;
  Subject<CrownEvent> crown;               // every participant after each ranking change
  ReactiveProperty<float> boostProgress;   // the followed participant's boost gauge (Focus), 0 … 1
};

}  // namespace gf
