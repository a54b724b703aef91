#include "ui/Widgets.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"

namespace gf {

GameObject* UiNode(const std::string& name, Transform& parent, const RectLayout& layout) {
  GameObject* node = GameObject::Create(name, &parent);
  node->AddComponent<RectTransform>()->m_layout = layout;
  return node;
}

Text* Label(GameObject& node, const std::string& text, float size, Color color) {
  Text* label = node.AddComponent<Text>();
  label->m_text = text;
  label->m_fontSize = size;
  label->m_color = color;
  label->m_wrap = false;
  label->m_raycastTarget = false;
  label->m_shadowOffset = glm::vec2(4.0f, -5.0f);
  label->m_shadowColor = Color(0.05f, 0.12f, 0.25f, 0.6f);
  return label;
}

Button* MakeButton(Transform& parent, const std::string& name, const std::string& text, const RectLayout& layout,
                   Color surface) {
  GameObject* root = UiNode(name, parent, layout);
  GameObject* shadow = UiNode("Shadow", root->GetTransform(), RectLayout::Fill());
  shadow->GetComponent<RectTransform>()->m_layout.anchoredPosition = {0.0f, -12.0f};
  Image* slab = shadow->AddComponent<Image>();
  slab->m_sprite = &Sprites::RoundedRect(40);
  slab->m_type = ImageType::Sliced;
  slab->m_color = surface * 0.7f;
  slab->m_raycastTarget = false;
  Image* face = root->AddComponent<Image>();
  face->m_sprite = &Sprites::RoundedRect(40);
  face->m_type = ImageType::Sliced;
  face->m_color = surface;
  Button* button = root->AddComponent<Button>();
  button->m_targetGraphic = face;
  GameObject* label = UiNode("Label", root->GetTransform(), RectLayout::Fill());
  Label(*label, text, 72.0f);
  return button;
}

}  // namespace gf
