#pragma once
// The new-skin banner: whenever the player is given a skin (not when one is merely equipped), it
// slides in from the left with the skin's model, stays a moment and slides out; several skins
// follow one another.
#include <deque>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class RectTransform;
class Transform;

class SkinGetPanelUIController : public Component {
 public:
  // Layout.
  Ref<RectTransform> m_rectTransform;  // the banner
  Transform* m_skinRoot = nullptr;
  double m_showingDuration = 0.5;
  double m_displayDuration = 1.0;
  double m_hidingDuration = 0.5;

  // Slides the banner in, waits and slides it out.
  void Play();
  // Replaces the shown model with skin `skinId`'s.
  void GenerateSkinPrefab(int skinId);
  // Queues skin `id` for the banner as if it had just been obtained.
  void AddDebugShow(int id) { m_toShowList.push_back(id); }

  bool IsAnimating() const { return m_isAnimating; }
  float ShowPosX() const { return m_showPosX; }
  float HidePosX() const { return m_hidePosX; }
  GameObject* SkinModel() const { return m_skinPrefab.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetBannerX(float x);
  float BannerX() const;

  Ref<GameObject> m_skinPrefab;
  std::deque<int> m_toShowList;
  bool m_isAnimating = false;
  float m_showPosX = 0.0f;
  float m_hidePosX = 0.0f;
  Sequence m_sequence;
};

}  // namespace gf
