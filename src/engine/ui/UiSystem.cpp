#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"

namespace gf {
namespace {

struct Pressed {
  Ref<Component> handler;   // took the down (IPointerHandler)
  Ref<Component> dragger;   // may take a drag (IDragHandler)
  Ref<Canvas> canvas;
  glm::vec2 pressPixels{0.0f};
  glm::vec2 lastPixels{0.0f};
  bool dragging = false;
  bool eligibleForClick = true;
};
std::map<int, Pressed>& PressedByPointer() {
  static std::map<int, Pressed> s_pressed;
  return s_pressed;
}
Ref<GameObject>& SelectedObject() {
  static Ref<GameObject> s_selected;
  return s_selected;
}

// The first component of interface I on `object` or above it.
template <typename I>
Component* FirstAbove(GameObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

Canvas* CanvasOf(GameObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

// Stable like std::stable_sort, which takes a buffer from the heap each call; these lists are a
// handful long.
template <typename T, typename Less>
void SortStable(std::vector<T*>& list, Less less) {
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const glm::vec2 mn = glm::max(a.min, b.min), mx = glm::min(a.Max(), b.Max());
  return Rect{mn, glm::max(mx - mn, glm::vec2(0.0f))};
}

}  // namespace

// How one canvas maps its units to the screen and, for models, to a world seen by a view.
struct UiSystem::Space {
  float scale = 1.0f;            // pixels per canvas unit
  Rect canvasRect;               // canvas units
  float depthFactor = 0.0f;      // camera canvases: shrink per canvas unit of depth
  CameraView view;               // what models are drawn with
  glm::mat4 toWorld{1.0f};       // canvas units (z away from the viewer) to the view's world

  // Where a rectangle `depth` units behind the canvas plane lands on the screen, in pixels.
  // `pixelsPerUnit` is the scale there (smaller for what lies further back).
  bool Project(const Rect& r, float depth, Rect& out, float& pixelsPerUnit) const {
    float f = 1.0f;
    if (depthFactor > 0.0f) {
      const float d = 1.0f + depth * depthFactor;
      if (d < 0.05f) return false;  // at or behind the camera
      f = 1.0f / d;
    }
    const glm::vec2 c = canvasRect.Center();
    out = Rect{(c + (r.min - c) * f) * scale, r.size * f * scale};
    pixelsPerUnit = scale * f;
    return true;
  }
};

// What a node hands down to the nodes below it while the layout pass descends.
struct UiSystem::Inherited {
  Rect rect;          // canvas units
  float depth = 0.0f; // canvas units behind the plane
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  glm::vec2 inheritedScale{1.0f};  // product of the scales of ancestors that scale their children
  Rect clip;          // pixels, when clipped
  int stencil = 0;
  // Models below a node without a RectTransform hang from the nearest node with one.
  int anchor = -1;
};

// One laid-out node, in depth-first order: what painting and the hit targets read.
struct UiSystem::Node {
  GameObject* object = nullptr;
  int end = 0;              // index one past the last node below this one
  int anchor = -1;          // the node with a RectTransform that models on this one hang from
  Rect rect;                // canvas units (anchors)
  float depth = 0.0f;
  Rect pixels;              // on the screen
  float pixelsPerUnit = 1.0f;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;     // by the masks above; a node's own mask clips only what lies below it
  Rect clip;                // pixels, when clipped
  int stencil = 0;          // the mask level this node's own graphics are drawn at
  Mask* mask = nullptr;     // active mask on this node: what lies below draws one level up
  bool hasModels = false;   // mesh renderers or particle systems on the object, enabled or not
  int firstGraphic = 0;     // its enabled graphics, in component order, in Buffers::graphics
  int graphicCount = 0;
};

// What the passes fill, kept from frame to frame so that a steady screen allocates nothing.
struct UiSystem::Buffers {
  std::vector<Canvas*> canvases;
  std::vector<Node> nodes;
  std::vector<Graphic*> graphics;
  std::vector<Target> targets;
};

UiSystem::Buffers& UiSystem::Reused() {
  static Buffers s_buffers;
  return s_buffers;
}

void UiSystem::LayOut(const Space& space, Transform& node, const Inherited& parent, Buffers& out) {
  GameObject& object = node.GetGameObject();
  // Only the canvas root is reached without its parent being active.
  if (!object.ActiveSelf() || object.IsDestroying()) return;
  // The components this pass and the later ones look at, found in one walk (the first of each kind).
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  GridLayoutGroup* grid = nullptr;
  Mask* mask = nullptr;
  bool hasModels = false;
  const int firstGraphic = static_cast<int>(out.graphics.size());
  for (const auto& c : object.Components()) {
    Component* component = c.get();
    if (component->IsDestroying()) continue;
    if (auto* g = dynamic_cast<Graphic*>(component)) {
      if (g->Enabled()) out.graphics.push_back(g);
    } else if (!rt && (rt = dynamic_cast<RectTransform*>(component))) {
    } else if (!group && (group = dynamic_cast<CanvasGroup*>(component))) {
    } else if (!grid && (grid = dynamic_cast<GridLayoutGroup*>(component))) {
    } else if (!mask && (mask = dynamic_cast<Mask*>(component))) {
    } else if (!hasModels) {
      hasModels = dynamic_cast<MeshRenderer*>(component) || dynamic_cast<ParticleSystem*>(component);
    }
  }
  const int index = static_cast<int>(out.nodes.size());
  Inherited st = parent;
  if (rt) {
    RectLayout layout = rt->m_layout;
    const glm::vec3 s = node.LocalScale();
    const glm::vec3 p = node.LocalPosition();
    layout.scale *= glm::vec2(s.x, s.y);
    layout.sizeDelta *= parent.inheritedScale;
    layout.anchoredPosition *= parent.inheritedScale;
    st.rect = layout.Resolve(rt->m_fillScreen ? space.canvasRect : parent.rect);
    st.rect.min += glm::vec2(p.x, p.y) * parent.inheritedScale;
    if (rt->m_scaleChildren) st.inheritedScale = parent.inheritedScale * glm::vec2(s.x, s.y);
    st.depth = parent.depth + p.z;
    rt->m_rect = st.rect;
    rt->m_depth = st.depth;
    st.anchor = index;
  }
  Rect pixels;
  float pixelsPerUnit = space.scale;
  if (!space.Project(st.rect, st.depth, pixels, pixelsPerUnit)) {
    out.graphics.resize(firstGraphic);
    return;
  }
  pixelsPerUnit *= parent.inheritedScale.y;
  if (rt) rt->m_screenRect = pixels;

  if (group && group->Enabled()) {
    st.alpha *= group->m_alpha;
    st.interactable = st.interactable && group->m_interactable;
    st.blocks = st.blocks && group->m_blocksRaycasts;
  }
  if (grid && grid->Enabled()) grid->Arrange();
  if (mask && !mask->Enabled()) mask = nullptr;

  Node& n = out.nodes.emplace_back();
  n.object = &object;
  n.anchor = st.anchor;
  n.rect = st.rect;
  n.depth = st.depth;
  n.pixels = pixels;
  n.pixelsPerUnit = pixelsPerUnit;
  n.alpha = st.alpha;
  n.interactable = st.interactable;
  n.blocks = st.blocks;
  n.clipped = st.clipped;
  n.clip = st.clip;
  n.stencil = st.stencil;
  n.mask = mask;
  n.hasModels = hasModels;
  n.firstGraphic = firstGraphic;
  n.graphicCount = static_cast<int>(out.graphics.size()) - firstGraphic;

  // A mask cuts what lies below to its rectangle, one stencil level up.
  if (mask) {
    st.stencil = parent.stencil + 1;
    st.clip = st.clipped ? Intersect(pixels, st.clip) : pixels;
    st.clipped = true;
  }
  for (int i = 0; i < node.ChildCount(); ++i) LayOut(space, *node.GetChild(i), st, out);
  out.nodes[index].end = static_cast<int>(out.nodes.size());  // `n` may have moved
}

int UiSystem::Paint(const Space& space, const Buffers& laidOut, int index, UiPainter& painter, UiDrawList& list) {
  const Node& n = laidOut.nodes[index];
  GameObject& object = *n.object;
  if (!n.mask || n.mask->m_showMaskGraphic)
    for (int g = 0; g < n.graphicCount; ++g)
      laidOut.graphics[n.firstGraphic + g]->Paint(painter, n.pixels, n.alpha, n.pixelsPerUnit);

  // A mask writes its rectangle one stencil level up; what lies below is drawn at that level.
  // Its shape is its image's sprite (a rounded panel cuts round corners), opaque whatever its colour.
  ImageStyle maskShape;
  const int stencil = n.mask ? n.stencil + 1 : n.stencil;
  if (n.mask) {
    if (const Image* image = object.GetComponent<Image>(); image && image->m_type != ImageType::Filled) {
      maskShape.sprite = image->m_sprite;
      maskShape.type = image->m_type;
    }
    painter.SetStencil(stencil, UiStencilOp::Push);
    painter.DrawImage(n.pixels, maskShape);
    painter.SetStencil(stencil);
  }

  // Models and particles on this object, drawn with the canvas's view at this point.
  if (n.hasModels && n.anchor >= 0) {
    const Node& a = laidOut.nodes[n.anchor];
    const Transform& anchor = a.object->GetTransform();
    const glm::mat4 anchorToWorld = space.toWorld * glm::translate(glm::mat4(1.0f), glm::vec3(a.rect.Center(), a.depth)) *
                                    glm::mat4_cast(anchor.LocalRotation()) * glm::scale(glm::mat4(1.0f), anchor.LocalScale());
    const glm::mat4 toWorld = anchorToWorld * anchor.WorldToLocal();
    UiModelGroup* models = nullptr;
    for (const auto& c : object.Components()) {
      auto* m = c->IsDestroying() ? nullptr : dynamic_cast<MeshRenderer*>(c.get());
      if (!m || !m->IsActiveAndEnabled() || !m->m_mesh || !m->SharedMaterial()) continue;
      list.claimed.push_back(m);
      if (!models) models = &painter.Models(space.view);
      models->items.push_back({m->m_mesh.get(), m->SharedMaterial().get(), toWorld * object.GetTransform().LocalToWorld(), false, false});
    }
    for (const auto& c : object.Components()) {
      auto* p = c->IsDestroying() ? nullptr : dynamic_cast<ParticleSystem*>(c.get());
      if (!p || !p->IsActiveAndEnabled() || !p->IsAlive()) continue;
      list.claimed.push_back(p);
      if (!models) models = &painter.Models(space.view);
      models->particles.push_back({&p->Simulation(), p->m_material.get(), toWorld});
    }
    painter.SetStencil(stencil);
  }

  for (int child = index + 1; child < n.end;) child = Paint(space, laidOut, child, painter, list);

  if (n.mask) {
    painter.SetStencil(stencil, UiStencilOp::Pop);
    painter.DrawImage(n.pixels, maskShape);
    painter.SetStencil(n.stencil);
  }
  return n.end;
}

void UiSystem::AddTargets(const Buffers& laidOut, std::vector<Target>& targets) {
  for (const Node& n : laidOut.nodes) {
    if (!n.blocks) continue;
    const Rect hit = n.clipped ? Intersect(n.pixels, n.clip) : n.pixels;
    if (!(hit.size.x > 0 && hit.size.y > 0)) continue;
    for (int g = 0; g < n.graphicCount; ++g)
      if (laidOut.graphics[n.firstGraphic + g]->m_raycastTarget)
        targets.push_back({n.object, hit.min.x, hit.min.y, hit.Max().x, hit.Max().y, n.interactable});
  }
}

namespace {
ScreenInsets s_safeArea;
}  // namespace

void UiSystem::SetSafeArea(ScreenInsets insets) {
  s_safeArea = {std::max(insets.left, 0.0f), std::max(insets.right, 0.0f), std::max(insets.top, 0.0f),
                std::max(insets.bottom, 0.0f)};
}

ScreenInsets UiSystem::SafeArea() { return s_safeArea; }

Rect UiSystem::SafeRect(glm::ivec2 screen) {
  const ScreenInsets& i = s_safeArea;
  // Insets that would leave nothing are ignored: better under a notch than nowhere.
  const glm::vec2 size(screen.x - i.left - i.right, screen.y - i.top - i.bottom);
  if (size.x < 1.0f || size.y < 1.0f) return Rect{{0, 0}, glm::vec2(screen)};
  return Rect{{i.left, i.bottom}, size};
}

float UiSystem::CanvasScale(const Canvas& canvas, glm::ivec2 screen) {
  const glm::vec2 safe = SafeRect(screen).size;
  return canvas.ScaleFactor(glm::ivec2(std::lround(safe.x), std::lround(safe.y)));
}

void UiSystem::Collect(glm::ivec2 screen, UiDrawList* list, std::vector<Target>* targets) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  Buffers& buffers = Reused();
  std::vector<Canvas*>& canvases = buffers.canvases;
  canvases.clear();
  FindObjectsOfType(canvases);
  // Only root canvases; a nested canvas is drawn as part of its parent.
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                [](Canvas* c) {
                                  Transform* p = c->GetTransform().Parent();
                                  return !c->Enabled() || (p && CanvasOf(&p->GetGameObject()));
                                }),
                 canvases.end());
  SortStable(canvases, [](Canvas* a, Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });

  for (Canvas* canvas : canvases) {
    Space space;
    space.scale = CanvasScale(*canvas, screen);
    space.canvasRect = Rect{{0, 0}, glm::vec2(screen) / space.scale};
    const Rect safe = SafeRect(screen);
    const glm::vec2 size = space.canvasRect.size;
    Camera* camera = canvas->m_renderMode == CanvasRenderMode::ScreenSpaceCamera ? canvas->m_worldCamera.Get() : nullptr;
    if (camera && camera->IsActiveAndEnabled() && !camera->m_orthographic) {
      // The canvas fills the camera's view at the plane distance; k world units per canvas unit.
      space.view = camera->View();
      space.view.m_targetSize = screen;
      const float d = canvas->m_planeDistance;
      const float tanHalf = std::tan(glm::radians(space.view.m_fieldOfView) * 0.5f);
      const float k = 2.0f * d * tanHalf / size.y;
      space.depthFactor = k / d;
      space.toWorld = glm::translate(glm::mat4(1.0f), space.view.m_position) * glm::mat4_cast(space.view.m_rotation) *
                      glm::translate(glm::mat4(1.0f), glm::vec3(-size.x * 0.5f * k, -size.y * 0.5f * k, d)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(k));
    } else {
      // Overlay: the world is the screen in pixels, z into it, seen from far in front.
      constexpr float k_DEPTH_RANGE = 20000.0f;
      space.view.m_orthographic = true;
      space.view.m_orthographicSize = screen.y * 0.5f;
      space.view.m_position = glm::vec3(screen.x * 0.5f, screen.y * 0.5f, -k_DEPTH_RANGE * 0.5f);
      space.view.m_nearClip = 1.0f;
      space.view.m_farClip = k_DEPTH_RANGE;
      space.view.m_targetSize = screen;
      space.toWorld = glm::scale(glm::mat4(1.0f), glm::vec3(space.scale));
    }
    // Layout first, then painting and hit targets over what it left.
    Inherited root;
    root.rect = Rect{safe.min / space.scale, safe.size / space.scale};
    buffers.nodes.clear();
    buffers.graphics.clear();
    LayOut(space, canvas->GetTransform(), root, buffers);
    if (list && !buffers.nodes.empty()) {
      UiPainter painter(*list);
      Paint(space, buffers, 0, painter, *list);
    }
    if (targets) AddTargets(buffers, *targets);
  }
}

void UiSystem::Draw(UiDrawList& list, glm::ivec2 screen) { Collect(screen, &list, nullptr); }

void UiSystem::Layout(glm::ivec2 screen) { Collect(screen, nullptr, nullptr); }

GameObject* UiSystem::Raycast(glm::vec2 p, glm::ivec2 screen) {
  std::vector<Target>& targets = Reused().targets;
  targets.clear();
  Collect(screen, nullptr, &targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (p.x >= it->left && p.x <= it->right && p.y >= it->bottom && p.y <= it->top) return it->object;
  }
  return nullptr;
}

GameObject* UiSystem::Selected() { return SelectedObject().Get(); }

void UiSystem::SetSelected(GameObject* object) {
  GameObject* previous = SelectedObject().Get();
  if (previous == object) return;
  SelectedObject() = object;
  if (previous)
    for (const auto& c : previous->Components())
      if (auto* s = dynamic_cast<ISelectHandler*>(c.get())) s->OnDeselect();
  if (object)
    for (const auto& c : object->Components())
      if (auto* s = dynamic_cast<ISelectHandler*>(c.get())) s->OnSelect();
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
    auto eventFor = [&](Component* handler, const Pressed& state) {
      Canvas* canvas = handler ? CanvasOf(&handler->GetGameObject()) : nullptr;
      const float scale = canvas ? CanvasScale(*canvas, screen) : 1.0f;
      PointerEvent e;
      e.pointerId = p.id;
      e.position = p.position / scale;
      e.screenPosition = p.position;
      e.screenDelta = p.position - state.lastPixels;
      e.delta = e.screenDelta / scale;
      e.pressPosition = state.pressPixels / scale;
      return e;
    };
    if (p.down) {
      GameObject* hit = Raycast(p.position, screen);
      Pressed state;
      state.handler = FirstAbove<IPointerHandler>(hit);
      state.dragger = FirstAbove<IDragHandler>(hit);
      state.canvas = CanvasOf(hit);
      state.pressPixels = state.lastPixels = p.position;
      pressed[p.id] = state;
      // A press elsewhere takes the keyboard from a text field.
      Component* selectable = FirstAbove<ISelectHandler>(hit);
      SetSelected(selectable ? &selectable->GetGameObject() : nullptr);
      if (Component* h = state.handler.Get()) dynamic_cast<IPointerHandler*>(h)->OnPointerDown(eventFor(h, state));
    }
    auto it = pressed.find(p.id);
    if (it == pressed.end()) continue;
    Pressed& state = it->second;
    // Drags begin once the pointer has moved far enough, and follow it while it moves.
    if (Component* d = state.dragger.Get(); d && !p.down) {
      auto* drag = dynamic_cast<IDragHandler*>(d);
      const bool moved = p.position != state.lastPixels;
      if (!state.dragging && glm::length(p.position - state.pressPixels) >= k_DRAG_THRESHOLD) {
        state.dragging = true;
        if (state.handler.Get() != d) state.eligibleForClick = false;
        drag->OnBeginDrag(eventFor(d, state));
        // The first step carries the whole way from the press, so what is dragged stays under
        // the finger.
        Pressed fromPress = state;
        fromPress.lastPixels = state.pressPixels;
        drag->OnDrag(eventFor(d, fromPress));
      } else if (state.dragging && moved) {
        drag->OnDrag(eventFor(d, state));
      }
    }
    if (p.up) {
      const Pressed done = state;
      pressed.erase(it);
      Component* handler = done.handler.Get();
      if (handler) {
        auto* h = dynamic_cast<IPointerHandler*>(handler);
        h->OnPointerUp(eventFor(handler, done));
        // Click only when released over the same handler; the handler may be gone after its up.
        GameObject* hit = Raycast(p.position, screen);
        if (done.eligibleForClick && handler == done.handler.Get() && FirstAbove<IPointerHandler>(hit) == handler)
          h->OnPointerClick(eventFor(handler, done));
      }
      if (Component* d = done.dragger.Get(); d && done.dragging) dynamic_cast<IDragHandler*>(d)->OnEndDrag(eventFor(d, done));
      continue;
    }
    state.lastPixels = p.position;
  }
}

void UiSystem::Reset() {
  PressedByPointer().clear();
  SelectedObject() = nullptr;
}

}  // namespace gf
