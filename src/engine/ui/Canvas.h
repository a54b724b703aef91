#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Font.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

namespace gf {

class Camera;

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // flat over everything; models inside are drawn with an orthographic view
  ScreenSpaceCamera,   // a plane m_planeDistance in front of m_worldCamera, seen in perspective
};

// The root of a screen-space interface: everything below it with a RectTransform is laid out in
// canvas units over the whole screen and drawn over the 3-D scene, canvases in ascending
// m_sortingOrder, children after (over) their parents, siblings in order. Canvas units scale
// with the screen from m_referenceResolution, matching width (0) or height (1) or between, or,
// with m_expand, as large as the whole reference rectangle still fits on the screen (a fixed
// window in the middle stays whole in either orientation; the canvas grows along the long side).
// On a camera canvas a node pushed back by its Transform's local z (canvas units, summed down
// the tree) shrinks toward the view's centre as the camera's perspective makes it; the camera
// (tagged "UICamera" by convention) should cull nothing and clear nothing, as the canvas draws
// its models itself.
class Canvas : public Component {
 public:
  int m_sortingOrder = 0;
  glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
  float m_matchWidthOrHeight = 0.5f;
  bool m_expand = false;  // on: m_matchWidthOrHeight is not used
  CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;      // camera canvases; null: drawn as an overlay
  float m_planeDistance = 100.0f; // world units from the camera to the canvas plane

  // Pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFactor(glm::ivec2 screen) const;
};

// Where a node of the interface sits: its layout against the parent's rectangle. The object's
// Transform local scale scales it around its pivot (tweens animate that); its local position
// moves it, x and y in canvas units, z away from the camera of a camera canvas.
class RectTransform : public Component {
 public:
  RectLayout m_layout;
  // On: what lies below is laid out, moved and lettered at this node's local scale too, as one
  // picture (a strip that shrinks as a whole). Off: only this node's own rectangle scales.
  bool m_scaleChildren = false;
  // On: laid out against the whole screen, past the safe area (UiSystem::SetSafeArea), whatever
  // the parent: a backdrop that must cover a notch too.
  bool m_fillScreen = false;
  // The rectangle in canvas units as of the last layout (the frame's pointer pass or drawing),
  // before any perspective.
  const Rect& WorldRect() const { return m_rect; }
  // Where it was on the screen at the last layout, pixels from the bottom left.
  const Rect& ScreenRect() const { return m_screenRect; }
  // Canvas units behind the canvas plane at the last layout.
  float Depth() const { return m_depth; }

 private:
  friend class UiSystem;
  Rect m_rect;
  Rect m_screenRect;
  float m_depth = 0.0f;
};

// Cuts what is drawn below its object to the shape of its image (its sprite where half opaque, in the
// stencil of the renderer, so models inside are cut as well as images), and pointers outside it
// miss the children. m_showMaskGraphic false: the mask's own graphic is not drawn.
class Mask : public Component {
 public:
  bool m_showMaskGraphic = true;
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
  // Draws into `rect` (pixels); `alpha` is the canvas groups' product, `scale` pixels per canvas unit
  // where it lies (less when pushed back on a camera canvas).
  virtual void Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) = 0;
};

class Image : public Graphic {
 public:
  const Sprite* m_sprite = nullptr;  // sprites live for the run (procedural or loaded assets)
  ImageType m_type = ImageType::Simple;
  float m_fillAmount = 1.0f;
  FillOrigin m_fillOrigin = FillOrigin::Bottom;
  bool m_fillClockwise = true;
  float m_rotation = 0.0f;  // Simple images: degrees counter-clockwise about the centre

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
