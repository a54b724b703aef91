/*
 * Assembles the interface's common widgets out of nodes and components, each builder returning the
 * component its caller is likely to adjust or link further. Both button builders go through
 * ButtonBody, which makes the root, the shadow, the face and the optional decorator, and then put
 * their label or icon on the face and register it with the decorator. The child names are part of
 * the contract, because IconOf finds an icon again by "Face" and "Icon".
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprites.h"
#include "ui/widgets/CommonButtonUIController.h"
#include "ui/widgets/PanelRootUIController.h"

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
  // A caller that wants several lines turns wrapping on afterwards, as the tutorial's captions do.
  label->m_wrap = false;
  label->m_raycastTarget = false;
  label->m_shadowOffset = glm::vec2(4.0f, -5.0f);
  label->m_shadowColor = Color(0.05f, 0.12f, 0.25f, 0.6f);
  return label;
}

Image* Panel(GameObject& node, Color color, int radius, Press press) {
  Image* image = node.AddComponent<Image>();
  image->m_sprite = &Sprites::RoundedRect(radius);
  // Slicing keeps the corners at their radius whatever size the node is stretched to.
  image->m_type = ImageType::Sliced;
  image->m_color = color;
  image->m_raycastTarget = press == Press::Catch;
  return image;
}

namespace {

// The slab under the face, then the face, so that the face is drawn over it. The button on the
// root takes the presses that land on the face.
Button* ButtonBody(Transform& parent, const std::string& name, const RectLayout& layout, Color surface, GameObject*& face,
                   CommonButtonUIController*& decorator, bool clickSound = true) {
  GameObject* root = UiNode(name, parent, layout);
  GameObject* shadow = UiNode("Shadow", root->GetTransform(), RectLayout::Fill());
  // The slab has the same size as the face and sits 12 units lower, so only a strip along the
  // bottom shows as the button's darker edge.
  shadow->GetComponent<RectTransform>()->m_layout.anchoredPosition = {0.0f, -12.0f};
  Image* slab = Panel(*shadow, surface * 0.7f, 40);
  face = UiNode("Face", root->GetTransform(), RectLayout::Fill());
  Image* top = Panel(*face, surface, 40, Press::Catch);
  Button* button = root->AddComponent<Button>();
  // The root has no image of its own, so the button is pointed at the face's.
  button->m_targetGraphic = top;
  // The decorator plays the click sound; without it the button stays silent.
  decorator = clickSound ? root->AddComponent<CommonButtonUIController>() : nullptr;
  if (decorator) {
    // Only the face and the slab exist at this point; the callers add their text or icon to the
    // decorator once they have made it.
    decorator->m_surfaces = {top};
    decorator->m_shadows = {slab};
  }
  return button;
}

}  // namespace

Button* MakeButton(Transform& parent, const std::string& name, const std::string& text, const RectLayout& layout,
                   Color surface) {
  GameObject* face = nullptr;
  CommonButtonUIController* decorator = nullptr;
  Button* button = ButtonBody(parent, name, layout, surface, face, decorator);
  GameObject* label = UiNode("Label", face->GetTransform(), RectLayout::Fill());
  // The decorator needs no null check here, since ButtonBody is called with its default click
  // sound and so adds one.
  decorator->m_surfaceTexts = {Label(*label, text, 72.0f)};
  return button;
}

Button* MakeIconButton(Transform& parent, const std::string& name, Icon icon, const std::string& caption,
                       const RectLayout& layout, Color surface, bool clickSound) {
  GameObject* face = nullptr;
  CommonButtonUIController* decorator = nullptr;
  Button* button = ButtonBody(parent, name, layout, surface, face, decorator, clickSound);
  const bool captioned = !caption.empty();
  RectLayout iconLayout = RectLayout::Fill();
  // With a caption the icon stands on a line at 36% of the button's height, leaving room below it;
  // without one it is centred.
  iconLayout.anchorMin = {0.5f, captioned ? 0.36f : 0.5f};
  iconLayout.anchorMax = iconLayout.anchorMin;
  iconLayout.pivot = {0.5f, captioned ? 0.0f : 0.5f};
  // Sized from the shorter side: a 150 by 130 button gives 130 * 0.7 = 91, or 130 * 0.58 = 75.4
  // with a caption. This needs a layout whose sizeDelta is the button's real size, as
  // RectLayout::At is given; a stretched layout would not supply it.
  const float side = std::min(layout.sizeDelta.x, layout.sizeDelta.y) * (captioned ? 0.58f : 0.7f);
  iconLayout.sizeDelta = {side, side};
  GameObject* iconNode = UiNode("Icon", face->GetTransform(), iconLayout);
  Image* image = iconNode->AddComponent<Image>();
  image->m_sprite = &IconSprite(icon);
  image->m_raycastTarget = false;
  if (decorator) decorator->m_surfacesIcon = {image};
  if (captioned) {
    GameObject* label = UiNode("Label", face->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0.0f, 30.0f}, {layout.sizeDelta.x, 40.0f}));
    Text* text = Label(*label, caption, 28.0f);
    // A shorter shadow than Label's own, in keeping with the smaller lettering.
    text->m_shadowOffset = glm::vec2(2.0f, -3.0f);
    if (decorator) decorator->m_surfaceTexts = {text};
  }
  return button;
}

// Searches by name, the children of the button for "Face" and then that node's children for
// "Icon", so renaming either in the builders breaks the lookup. A button from MakeButton has a
// face but no icon and gives null.
Image* IconOf(Button& button) {
  for (int i = 0; i < button.GetTransform().ChildCount(); ++i) {
    Transform* face = button.GetTransform().GetChild(i);
    if (face->GetGameObject().Name() != "Face") continue;
    for (int j = 0; j < face->ChildCount(); ++j)
      if (face->GetChild(j)->GetGameObject().Name() == "Icon") return face->GetChild(j)->GetGameObject().GetComponent<Image>();
  }
  return nullptr;
}

PanelRootUIController* MakePanelRoot(Transform& parent, const std::string& name, Color shade) {
  GameObject* root = UiNode(name, parent, RectLayout::Fill());
  root->AddComponent<Image>()->m_color = shade;
  Button* backdrop = root->AddComponent<Button>();
  // White as the pressed tint leaves the shade's colour unchanged.
  backdrop->m_pressedColor = Color::White();
  auto* panelRoot = root->AddComponent<PanelRootUIController>();
  panelRoot->m_backdrop = backdrop;
  return panelRoot;
}

}  // namespace gf
