#pragma once
// WorldText: a line of text standing in the world (name boards over characters). The text is baked
// once per change into its own RGBA texture, with a dark outline so it reads over any ground, and
// drawn on one alpha-blended quad centred on the object, facing -z like Mesh::Quad. Turning it
// toward the camera is the owner's job.
//
// Baking beats drawing glyph quads from the font atlas: the atlas keeps coverage in one channel,
// which the world shaders do not read, and a name changes once per match.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/render/Color.h"

namespace gf {

class MeshRenderer;
class Material;
class Texture2D;

class WorldText : public Component {
 public:
  static constexpr int k_PIXELS_PER_UNIT = 64;  // texture pixels per world unit of text height
  static constexpr int k_OUTLINE_PX = 5;        // outline thickness in texture pixels

  // Sets the text (UTF-8) and rebakes it; an empty text draws nothing.
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_text; }
  // Fill and outline colours; the change shows at once.
  void SetColors(Color fill, Color outline);
  Color FillColor() const { return m_fill; }
  // Height of a line in world units; the width follows the text.
  void SetHeight(float worldUnits);
  // World size of the drawn quad (0, 0 before a text was set).
  glm::vec2 Size() const { return m_size; }

 protected:
  void Awake() override;

 private:
  void Rebake();

  std::string m_text;
  Color m_fill = Color::White();
  Color m_outline = Color(0.08f, 0.1f, 0.16f, 1.0f);
  float m_height = 0.8f;
  glm::vec2 m_size{0.0f};
  MeshRenderer* m_renderer = nullptr;
  GameObject* m_quad = nullptr;
  std::shared_ptr<Material> m_material;
  std::shared_ptr<Texture2D> m_texture;
};

}  // namespace gf
