#pragma once
// GamePlayBalloonController: a balloon tied to a character (an accessory of its model). In a match
// it leaves the model shortly after it appears and floats on its joints above the character, in a
// colour from the palette; when its participant dies it comes loose, stops turning and floats
// away, gone 4 s later. Outside a match, and on a model that is none of the match's characters
// (a screen's model during a match), it switches itself off.
#include <array>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"

namespace gf {

class RigidBody;

class GamePlayBalloonController : public Component {
 public:
  static constexpr double k_DETACH_DELAY = 0.1;     // seconds after it starts
  static constexpr double k_FLOAT_AWAY_SECONDS = 4.0;
  static constexpr float k_LIFT = 9.81f;            // upward acceleration, m/s²
  static constexpr std::array<Color, 8> k_BALLOON_COLORS = {
      Color(0.5f, 0.5f, 0.5f), Color(1.0f, 0.5f, 0.5f), Color(0.5f, 1.0f, 0.5f), Color(0.5f, 0.5f, 1.0f),
      Color(1.0f, 1.0f, 0.5f), Color(0.5f, 1.0f, 1.0f), Color(1.0f, 0.5f, 1.0f), Color(1.0f, 1.0f, 1.0f)};

  Ref<GameObject> m_parentTransform;  // the node it was tied to
  Ref<RigidBody> m_rigidbody;
  int m_playerIndex = -1;
  int m_colorIndex = -1;

  // Palette entry c (0 … 7) on its material's "_MainColor"; out of range is ignored.
  void SetColor(int c);
  bool Released() const { return m_released; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Release();
  bool m_released = false;
};

}  // namespace gf
