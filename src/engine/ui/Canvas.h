#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

#include "engine/Object.h"

namespace gf {

class Camera;

// The root of a screen-space interface: everything below it with a RectTransform is laid out in
// canvas units over the whole screen and drawn over the 3-D scene, canvases in ascending
// m_sortingOrder, children after (over) their parents, siblings in order. Canvas units scale
// with the screen from m_referenceResolution, matching width (0) or height (1) or between.
class Canvas : public Component {
 public:
  int m_sortingOrder = 0;
  glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
  float m_matchWidthOrHeight = 0.5f;
  // The camera the canvas is bound to and its distance in front of it, world units (set by the
  // layout's canvas binding; the screen-space drawing does not read them yet).
  Ref<Camera> m_worldCamera;
  float m_planeDistance = 100.0f;

  // Pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFactor(glm::ivec2 screen) const;
};

// Where a node of the interface sits: its layout against the parent's rectangle. The object's
// Transform local scale scales it around its pivot (tweens animate that).
class RectTransform : public Component {
 public:
  RectLayout m_layout;
  // The rectangle in canvas units as of the last layout (the frame's pointer pass or drawing).
  const Rect& WorldRect() const { return m_rect; }

 private:
  friend class UiSystem;
  Rect m_rect;
};

// Fades and locks a subtree: alpha multiplies everything drawn below; a group that is not
// interactable keeps the buttons below from reacting; one that does not block raycasts lets
// pointers through.
class CanvasGroup : public Component {
 public:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
};

// Something drawn in a rectangle. Raycast targets catch pointers for the handlers above them.
class Graphic : public Component {
 public:
  Color m_color = Color::White();
  bool m_raycastTarget = true;
  // Draws into `rect` (pixels); `alpha` is the canvas groups' product, `scale` pixels per unit.
  virtual void Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) = 0;
};

class Image : public Graphic {
 public:
  const Sprite* m_sprite = nullptr;  // sprites live for the run (procedural or loaded assets)
  ImageType m_type = ImageType::Simple;
  float m_fillAmount = 1.0f;
  FillOrigin m_fillOrigin = FillOrigin::Bottom;
  bool m_fillClockwise = true;

  void Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) override;
};

class Text : public Graphic {
 public:
  Text();
  std::string m_text;  // UTF-8
  std::shared_ptr<Font> m_font;  // null: Font::Default()
  float m_fontSize = 40.0f;      // canvas units
  TextAnchor m_alignment = TextAnchor::MiddleCenter;
  bool m_wrap = true;
  bool m_bestFit = false;
  float m_minSize = 10.0f;
  float m_lineSpacing = 1.0f;
  glm::vec2 m_shadowOffset{0.0f};  // canvas units; zero: no shadow
  Color m_shadowColor = Color(0, 0, 0, 0.35f);

  void Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) override;
};

}  // namespace gf
