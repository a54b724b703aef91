/*
 * Runs the settings panel in two halves: the layout and sliding of the panel, and the sound and
 * vibration toggles. Awake closes up hidden rows and then records the open position and height
 * that Open and Close slide between. Start ties the toggles to the user profile: a click only
 * changes the profile value, and a separate subscription to that value changes the sprite.
 */
#include "ui/SettingsController.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/VibrationController.h"
#include "storage/UserDataManager.h"
#include "ui/widgets/CommonButtonUIController.h"

namespace gf {

void SettingsController::Awake() {
  // Close up the rows: the vibration row goes when the device cannot vibrate, and every hidden
  // row lifts the ones below it by a row.
  float space = 0.0f;
  if (!VibrationController::HasVibrationAbility()) {
    if (Button* vibration = m_vibrationButton.Get()) vibration->GetGameObject().SetActive(false);
    space += m_vibrationButtonSpaceY;
  }
  // The offset builds up from top to bottom, so the list order matters. With a row height of 100,
  // no vibration and a hidden second row, the first row rises by 100, the second raises the offset
  // to 200, and the third rises by 200.
  for (const Ref<GameObject>& ref : m_rows) {
    GameObject* row = ref.Get();
    if (!row) continue;
    if (row->ActiveSelf()) {
      Transform& t = row->GetTransform();
      t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, space, 0.0f));
    } else {
      space += m_vibrationButtonSpaceY;
    }
  }
  RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  // The panel must shrink before its height is stored below, because that height is also the
  // closed position.
  if (rect && space > 0.0f) rect->m_layout.sizeDelta.y -= space;
  m_firstPos = GetTransform().LocalPosition().y;
  m_height = rect ? rect->m_layout.sizeDelta.y : 0.0f;
}

void SettingsController::Start() {
  // The profile always exists here (the manager makes a default one), so only the buttons can be missing.
  UserData& user = UserDataManager::GetUserData();
  // Either button missing leaves both toggles unconnected.
  if (!m_SoundButton.Get() || !m_vibrationButton.Get()) {
    LogError("Some sound settings buttons null?");
    return;
  }
  if (!m_SoundOnSprite || !m_SoundOffSprite || !m_vibrationOnSprite || !m_vibrationOffSprite)
    LogWarning("Some sound settings sprites null?");

  user.MuteSound.Subscribe([this](const bool& muted) {
    ShowSprite(m_SoundButton, m_soundIcon, muted ? m_SoundOffSprite : m_SoundOnSprite);
  }).AddTo(Subscriptions());
  user.MuteVibration.Subscribe([this](const bool& muted) {
    ShowSprite(m_vibrationButton, m_vibrationIcon, muted ? m_vibrationOffSprite : m_vibrationOnSprite);
  }).AddTo(Subscriptions());

  m_SoundButton->OnClick().Subscribe([](const Unit&) {
    UserData& u = UserDataManager::GetUserData();
    u.MuteSound.SetValue(!u.MuteSound.Value());
  }).AddTo(Subscriptions());
  m_vibrationButton->OnClick().Subscribe([](const Unit&) {
    UserData& u = UserDataManager::GetUserData();
    u.MuteVibration.SetValue(!u.MuteVibration.Value());
    // The value has already been flipped here, so the call is made only when vibration has just
    // been switched on.
    if (!u.MuteVibration.Value()) CommonButtonUIController::PlayClickSE();
  }).AddTo(Subscriptions());
}

void SettingsController::ShowSprite(const Ref<Button>& button, const Ref<Image>& icon, const Sprite* sprite) {
  Image* image = icon.Get();
  if (!image && button.Get()) image = button->GetGameObject().GetComponent<Image>();
  // A missing sprite keeps the picture already shown.
  if (image && sprite) image->m_sprite = sprite;
}

bool SettingsController::IsShown() const { return GetGameObject().ActiveSelf(); }

void SettingsController::Open() {
  // Stops a running Close first; its completion step would otherwise hide the panel that is being
  // opened.
  m_slide.Kill();
  GetGameObject().SetActive(true);
  m_slide = TweenLocalPositionY(GetTransform(), m_firstPos, k_SLIDE_DURATION).SetEase(Ease::OutBack).SetTarget(this);
}

void SettingsController::Close(bool immediate) {
  m_slide.Kill();
  if (immediate) {
    // Over no time at all: nothing of the panel may show in the next frame.
    glm::vec3 p = GetTransform().LocalPosition();
    p.y = m_height;
    GetTransform().SetLocalPosition(p);
    GetGameObject().SetActive(false);
    return;
  }
  // The object stays active until the slide ends, so IsShown still returns true during an animated
  // close.
  m_slide = TweenLocalPositionY(GetTransform(), m_height, k_SLIDE_DURATION)
                .SetEase(Ease::InBack)
                .SetTarget(this)
                .OnComplete([this] { GetGameObject().SetActive(false); });
}

}  // namespace gf
