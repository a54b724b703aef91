#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace gf {
namespace {

struct Pressed {
  Ref<Component> handler;
  Ref<Canvas> canvas;
};
std::map<int, Pressed>& PressedByPointer() {
  static std::map<int, Pressed> s_pressed;
  return s_pressed;
}

// The first pointer handler on `object` or above it, as a component.
Component* HandlerOf(GameObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

Canvas* CanvasOf(GameObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace

void UiSystem::Collect(glm::ivec2 screen, UiDrawList* list, std::vector<Target>* targets) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  std::vector<Canvas*> canvases;
  FindObjectsOfType(canvases);
  // Only root canvases; a nested canvas is drawn as part of its parent.
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                [](Canvas* c) {
                                  Transform* p = c->GetTransform().Parent();
                                  return !c->Enabled() || (p && CanvasOf(&p->GetGameObject()));
                                }),
                 canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });

  UiDrawList unused;  // the painter's target when only raycast targets are wanted
  for (Canvas* canvas : canvases) {
    const float scale = canvas->ScaleFactor(screen);
    UiPainter painter(list ? *list : unused);
    // Depth-first, parents before children; alpha and flags accumulate down the tree.
    struct Frame {
      Transform* node;
      Rect parentRect;
      float alpha;
      bool interactable;
      bool blocks;
    };
    const Rect canvasRect{{0, 0}, glm::vec2(screen) / scale};
    std::vector<Frame> stack{{&canvas->GetTransform(), canvasRect, 1.0f, true, true}};
    while (!stack.empty()) {
      Frame f = stack.back();
      stack.pop_back();
      GameObject& object = f.node->GetGameObject();
      if (!object.ActiveInHierarchy() || object.IsDestroying()) continue;
      Rect rect = f.parentRect;
      if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        RectLayout layout = rt->m_layout;
        const glm::vec3 s = f.node->LocalScale();
        layout.scale *= glm::vec2(s.x, s.y);
        rect = layout.Resolve(f.parentRect);
        rt->m_rect = rect;
      }
      if (CanvasGroup* g = object.GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled()) {
        f.alpha *= g->m_alpha;
        f.interactable = f.interactable && g->m_interactable;
        f.blocks = f.blocks && g->m_blocksRaycasts;
      }
      const Rect pixels{rect.min * scale, rect.size * scale};
      std::vector<Graphic*> graphics;
      object.GetComponents(graphics);
      for (Graphic* g : graphics) {
        if (!g->IsActiveAndEnabled()) continue;
        if (list) g->Paint(painter, pixels, f.alpha, scale);
        if (targets && g->m_raycastTarget && f.blocks) {
          targets->push_back({&object, pixels.min.x, pixels.min.y, pixels.Max().x, pixels.Max().y, f.interactable});
        }
      }
      // Children in sibling order: pushed in reverse so the first is drawn first.
      for (int i = f.node->ChildCount() - 1; i >= 0; --i) {
        stack.push_back({f.node->GetChild(i), rect, f.alpha, f.interactable, f.blocks});
      }
    }
  }
}

void UiSystem::Draw(UiDrawList& list, glm::ivec2 screen) { Collect(screen, &list, nullptr); }

GameObject* UiSystem::Raycast(glm::vec2 p, glm::ivec2 screen) {
  std::vector<Target> targets;
  Collect(screen, nullptr, &targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (p.x >= it->left && p.x <= it->right && p.y >= it->bottom && p.y <= it->top) return it->object;
  }
  return nullptr;
}

void UiSystem::ProcessPointers(glm::ivec2 screen) {
  if (!Engine::Current()) return;
  // Pointers of this frame: real touches, or the mouse's left button as pointer 0.
  struct Pointer {
    int id;
    glm::vec2 position;
    bool down, up, held;
  };
  std::vector<Pointer> pointers;
  if (Input::TouchCount() > 0) {
    for (const Touch& t : Input::Touches()) {
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      pointers.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended});
    }
  } else if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::GetMouseButton(0)) {
    pointers.push_back({0, Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0)});
  }
  if (pointers.empty()) return;

  // A screen fade that is running or still covering swallows new presses.
  std::vector<ScreenFade*> fades;
  FindObjectsOfType(fades);
  bool blocked = false;
  for (ScreenFade* f : fades) blocked = blocked || (f->IsActiveAndEnabled() && f->BlocksInput());

  auto& pressed = PressedByPointer();
  for (const Pointer& p : pointers) {
    if (blocked && p.down) continue;
    auto eventFor = [&](Component* handler) {
      Canvas* canvas = handler ? CanvasOf(&handler->GetGameObject()) : nullptr;
      const float scale = canvas ? canvas->ScaleFactor(screen) : 1.0f;
      return PointerEvent{p.id, p.position / scale};
    };
    if (p.down) {
      GameObject* hit = Raycast(p.position, screen);
      Component* handler = HandlerOf(hit);
      pressed[p.id] = Pressed{handler, CanvasOf(hit)};
      if (handler) dynamic_cast<IPointerHandler*>(handler)->OnPointerDown(eventFor(handler));
    }
    auto it = pressed.find(p.id);
    if (it == pressed.end()) continue;
    Component* handler = it->second.handler.Get();
    if (handler && p.held && !p.down) dynamic_cast<IPointerHandler*>(handler)->OnDrag(eventFor(handler));
    if (p.up) {
      pressed.erase(it);
      if (!handler) continue;
      auto* h = dynamic_cast<IPointerHandler*>(handler);
      h->OnPointerUp(eventFor(handler));
      // Click only when released over the same handler; the handler may be gone after its up.
      GameObject* hit = Raycast(p.position, screen);
      if (HandlerOf(hit) == handler) h->OnPointerClick(eventFor(handler));
    }
  }
}

void UiSystem::Reset() { PressedByPointer().clear(); }

}  // namespace gf
