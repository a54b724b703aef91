/*
 * Shows newly obtained skins one after another on a sliding banner. The profile's OnSkinGot only
 * adds IDs to a queue; Update takes the next one when no slide is running, builds its model and
 * calls Play, whose sequence clears m_isAnimating at its end and so lets the next one through.
 * Awake measures the two positions that Start and Play use.
 */
#include "ui/skins/SkinGetPanelUIController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"

namespace gf {

void SkinGetPanelUIController::Awake() {
  UserDataManager::GetUserData().OnSkinGot.Subscribe([this](int id) { m_toShowList.push_back(id); }).AddTo(Subscriptions());
  if (RectTransform* banner = m_rectTransform.Get()) {
    m_showPosX = banner->m_layout.anchoredPosition.x;
    // Hidden means one banner width to the left: shown at 20 with a width of 300, it rests at
    // -280. The layout's own width stands in while the measured one is not positive.
    m_hidePosX = m_showPosX - banner->WorldRect().size.x;
    if (banner->WorldRect().size.x <= 0.0f) m_hidePosX = m_showPosX - banner->m_layout.sizeDelta.x;
  }
}

void SkinGetPanelUIController::Start() { SetBannerX(m_hidePosX); }

float SkinGetPanelUIController::BannerX() const {
  const RectTransform* banner = m_rectTransform.Get();
  return banner ? banner->m_layout.anchoredPosition.x : 0.0f;
}

void SkinGetPanelUIController::SetBannerX(float x) {
  if (RectTransform* banner = m_rectTransform.Get()) banner->m_layout.anchoredPosition.x = x;
}

void SkinGetPanelUIController::Update() {
  if (m_toShowList.empty() || m_isAnimating) return;
  const int id = m_toShowList.front();
  m_toShowList.pop_front();
  GenerateSkinPrefab(id);
  Play();
}

void SkinGetPanelUIController::GenerateSkinPrefab(int skinId) {
  if (GameObject* old = m_skinPrefab.Get()) Destroy(old);
  m_skinPrefab = nullptr;
  const auto& table = SkinData::Table();
  // IDs count from 1 and the table from 0. An ID outside the table leaves the banner without a
  // model, though Update still slides it.
  if (skinId < 1 || skinId > static_cast<int>(table.size())) return;
  if (TemplateRef prefab = table[static_cast<size_t>(skinId - 1)].LoadPrefab())
    m_skinPrefab = Instantiate(prefab, m_skinRoot ? m_skinRoot : &GetTransform());
}

void SkinGetPanelUIController::Play() {
  m_isAnimating = true;
  auto get = [this] { return BannerX(); };
  auto set = [this](const float& x) { SetBannerX(x); };
  // Play is public and may be called during a slide; the old sequence is stopped so that two do
  // not move the banner at once.
  m_sequence.Kill();
  m_sequence = MakeSequence();
  // With the default durations one skin takes 0.5 + 1.0 + 0.5 = 2 seconds.
  m_sequence.Append(TweenTo<float>(get, set, m_showPosX, m_showingDuration).SetEase(Ease::OutBack))
      .AppendInterval(m_displayDuration)
      .Append(TweenTo<float>(get, set, m_hidePosX, m_hidingDuration).SetEase(Ease::InBack))
      .AppendCallback([this] { m_isAnimating = false; })
      .SetTarget(this);
}

}  // namespace gf
