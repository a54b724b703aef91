/*
 * Writes the interface as text by walking the transform tree. DumpUiTree runs the layout first so
 * that the rectangles are current, then starts DumpNode at each outermost canvas. DumpNode prints
 * a line and recurses into the children, handing down the path and the alpha gathered so far,
 * while KindOf supplies both the component name and the interactable flag.
 */
#include "engine/ui/UiDump.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace gf {
namespace {

// Keeps an element on one line: a quote or backslash gets a backslash in front, and a line feed
// becomes a backslash and an n.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// The first match wins, so the order matters: a button that also has an Image is reported as
// Button. The four controls replace the canvas groups' answer with their own; the other kinds keep
// it.
const char* KindOf(const GameObject& o, bool& interactable) {
  interactable = GroupsAllowInteraction(o.GetTransform());
  if (auto* c = o.GetComponent<InputField>()) return interactable = c->IsInteractable(), "InputField";
  if (auto* c = o.GetComponent<Slider>()) return interactable = c->IsInteractable(), "Slider";
  if (auto* c = o.GetComponent<Toggle>()) return interactable = c->IsInteractable(), "Toggle";
  if (auto* c = o.GetComponent<Button>()) return interactable = c->IsInteractable(), "Button";
  if (o.GetComponent<ScrollRect>()) return "ScrollRect";
  if (o.GetComponent<Mask>()) return "Mask";
  if (o.GetComponent<Text>()) return "Text";
  if (o.GetComponent<Image>()) return "Image";
  if (o.GetComponent<Canvas>()) return "Canvas";
  return "Rect";
}

void DumpNode(std::ostream& out, const Transform& node, const std::string& parentPath, float alpha, glm::ivec2 screen) {
  const GameObject& o = node.GetGameObject();
  if (o.IsDestroying()) return;
  const std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
  // alpha is this call's own copy, so a group dims its object and descendants but not its
  // siblings; 0.5 inside 0.5 gives 0.25.
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) alpha *= g->m_alpha;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  // An object with neither prints nothing, yet its name stays in the path and its children are
  // visited.
  if (rt || o.GetComponent<Canvas>()) {
    bool interactable = true;
    const char* kind = KindOf(o, interactable);
    std::string text;
    if (const InputField* f = o.GetComponent<InputField>()) text = f->GetText();
    else if (const Text* t = o.GetComponent<Text>()) text = t->m_text;
    const Rect r = rt ? rt->ScreenRect() : Rect{{0, 0}, glm::vec2(screen)};  // a bare canvas covers the screen
    out << path << ' ' << kind << " [" << std::lround(r.min.x) << ',' << std::lround(r.min.y) << ' ' << std::lround(r.size.x)
        << 'x' << std::lround(r.size.y) << "] \"" << Escape(text) << "\" shown=" << (o.ActiveInHierarchy() && alpha > 0.0f ? 1 : 0)
        << " interactable=" << (interactable ? 1 : 0) << '\n';
  }
  for (int i = 0; i < node.ChildCount(); ++i) DumpNode(out, *node.GetChild(i), path, alpha, screen);
}

}  // namespace

void DumpUiTree(std::ostream& out, glm::ivec2 screen) {
  if (!Engine::Current()) return;
  UiSystem::Layout(screen);
  std::vector<Canvas*> canvases;
  FindObjectsOfType(canvases, true);
  for (Canvas* c : canvases) {
    // Root canvases only; nested ones are part of their parent's tree.
    const Transform* p = c->GetTransform().Parent();
    if (p && p->GetGameObject().GetComponentInParent<Canvas>()) continue;
    std::string parentPath;
    // Walks upwards and puts each name in front: first B, then A/B.
    for (const Transform* t = p; t; t = t->Parent()) parentPath = t->GetGameObject().Name() + (parentPath.empty() ? "" : "/" + parentPath);
    DumpNode(out, c->GetTransform(), parentPath, 1.0f, screen);
  }
}

}  // namespace gf
