#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/Font.h"
#include "engine/ui/UiGeometry.h"

namespace gf {

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct ImageStyle {
  Color color = Color::White();
  const Sprite* sprite = nullptr;  // nullptr = plain colour
  ImageType type = ImageType::Simple;
  // Filled images: a radial 360-degree fill from `origin`, `fillAmount` of the way round.
  float fillAmount = 1.0f;
  FillOrigin origin = FillOrigin::Bottom;
  bool clockwise = true;
  // Simple images: degrees counter-clockwise about the rectangle's centre.
  float rotation = 0.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  float fontSize = 32.0f;  // pixels per em
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float lineSpacing = 1.0f;
  bool wrap = true;
  // Shrinks the size (down to minSize) until the text fits its rectangle.
  bool bestFit = false;
  float minSize = 10.0f;
  // A drop shadow under the glyphs, offset in pixels (zero = none).
  glm::vec2 shadowOffset{0.0f};
  Color shadowColor = Color(0, 0, 0, 0.35f);
};

// A laid-out glyph, positions in canvas pixels.
struct GlyphQuad {
  Rect rect;
  glm::vec2 uvMin, uvMax;
};

// Lines of `text` laid into `rect`: wraps at spaces, and anywhere between full-width or
// Japanese characters. Returns the size the text takes.
glm::vec2 LayoutText(Font& font, const std::u32string& text, const TextStyle& style, float fontSize, const Rect& rect,
                     std::vector<GlyphQuad>* out);

// Appends canvas drawing to a UiDrawList, batching consecutive quads of the same texture and clip.
class UiPainter {
 public:
  explicit UiPainter(UiDrawList& list) : m_list(list) {}

  void DrawImage(const Rect& rect, const ImageStyle& style, float alpha = 1.0f);
  void DrawText(Font& font, const std::string& utf8, const TextStyle& style, const Rect& rect, float alpha = 1.0f);
  // Clip later drawing to `rect` (intersected with the current clip) until PopClip.
  void PushClip(const Rect& rect);
  void PopClip();
  // Later drawing goes through the stencil as `op` at mask level `ref` (see UiStencilOp).
  void SetStencil(int ref, UiStencilOp op = UiStencilOp::None);
  // The model group drawn at this point of the list; consecutive calls at one stencil level and
  // with one view share a group. The returned group stays valid until the next call.
  UiModelGroup& Models(const CameraView& view);

 private:
  // Opens or continues the batch for images from `texture` (nullptr: plain colour) or, with a
  // font atlas, for that font's glyphs.
  void Begin(const Texture2D* texture, const Texture2D* font = nullptr);
  void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, Color c);
  void DrawSliced(const Rect& rect, const Sprite& sprite, Color c);
  void DrawRadial(const Rect& rect, const ImageStyle& style, Color c);

  UiDrawList& m_list;
  std::vector<Rect> m_clips;
  int m_stencilRef = 0;
  UiStencilOp m_stencilOp = UiStencilOp::None;
};

}  // namespace gf
