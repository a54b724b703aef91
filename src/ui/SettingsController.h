#pragma once
// The settings panel of the main menu: a column of rows (sound, vibration, then the layout's further
// rows) that unrolls downwards from under the settings button and rolls back up. The sound and
// vibration rows flip the profile's MuteSound / MuteVibration and show their state by sprite. On a
// device that cannot vibrate the vibration row is left out and the rows below close up.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class Button;
class GameObject;
class Image;
struct Sprite;

class SettingsController : public Component {
 public:
  static constexpr double k_SLIDE_DURATION = 0.3;  // seconds of Open and of an animated Close

  // Layout.
  float m_vibrationButtonSpaceY = 0.0f;  // canvas units of one row
  Ref<Button> m_SoundButton;
  Ref<Image> m_soundIcon;  // shows the sound sprites (null: the button's own image)
  const Sprite* m_SoundOnSprite = nullptr;
  const Sprite* m_SoundOffSprite = nullptr;
  Ref<Button> m_vibrationButton;
  Ref<Image> m_vibrationIcon;
  const Sprite* m_vibrationOnSprite = nullptr;
  const Sprite* m_vibrationOffSprite = nullptr;
  std::vector<Ref<GameObject>> m_rows;  // the rows below the vibration row, top to bottom

  // Shows the panel and slides it down to its open place (0.3 s, ease-out-back).
  void Open();
  // Slides it up by its height (0.3 s ease-in-back, or at once when `immediate`) and hides it.
  void Close(bool immediate = false);
  bool IsShown() const;
  float Height() const { return m_height; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowSprite(const Ref<Button>& button, const Ref<Image>& icon, const Sprite* sprite);

  float m_firstPos = 0.0f;  // local y when open
  float m_height = 0.0f;    // the panel's height, and its local y when closed
  Tween m_slide;
};

}  // namespace gf
