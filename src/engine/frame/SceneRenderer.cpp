#include "engine/frame/SceneRenderer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ScreenFade.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenImage.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace gf {

namespace {

// What one walk over the scene's objects finds for a frame, in creation order; kept from frame to
// frame so that a steady scene allocates nothing here.
struct SceneParts {
  struct Drawn {
    Component* component;
    unsigned layerBit;  // 0: on no layer a camera can see
  };
  std::vector<Camera*> cameras;         // enabled
  std::vector<Drawn> renderers;         // enabled, with a mesh and a material
  std::vector<Drawn> particles;         // enabled and alive
  std::vector<ScreenFade*> fades;       // enabled
  std::vector<const void*> claimed;     // drawn by the interface, sorted

  void Clear() {
    cameras.clear();
    renderers.clear();
    particles.clear();
    fades.clear();
    claimed.clear();
  }
};

SceneParts& Reused() {
  static SceneParts s_parts;
  return s_parts;
}

// A pass of the last frame made ready for this one, its lists emptied but their storage kept.
void Reset(CameraPass& pass) {
  std::vector<DrawItem> items = std::move(pass.items);
  std::vector<ParticleDraw> particles = std::move(pass.particles);
  std::vector<ImageEffect*> effects = std::move(pass.effects);
  pass = CameraPass{};
  items.clear();
  particles.clear();
  effects.clear();
  pass.items = std::move(items);
  pass.particles = std::move(particles);
  pass.effects = std::move(effects);
}

// Stable like std::stable_sort, which takes a buffer from the heap each call; these lists are a
// handful long.
template <typename T, typename Less>
void SortStable(std::vector<T*>& list, Less less) {
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

unsigned LayerBit(const Component& c) {
  const int layer = c.GetGameObject().Layer();
  return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Every component of active objects a frame draws, in one walk. The interface's drawing changes no
// object's activity, so what is found before it still holds after it.
void FindSceneParts(RenderFrame& frame, SceneParts& parts) {
  for (const auto& object : Engine::Get().Objects()) {
    if (object->IsDestroying() || !object->ActiveInHierarchy()) continue;
    for (const auto& owned : object->Components()) {
      Component* c = owned.get();
      if (c->IsDestroying() || !c->Enabled()) continue;
      if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
        if (r->m_mesh && r->SharedMaterial()) parts.renderers.push_back({r, LayerBit(*r)});
      } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
        if (p->IsAlive()) parts.particles.push_back({p, LayerBit(*p)});
      } else if (auto* camera = dynamic_cast<Camera*>(c)) {
        parts.cameras.push_back(camera);
      } else if (auto* light = dynamic_cast<Light*>(c)) {
        if (!frame.hasLight) {
          frame.light = light->Data();
          frame.hasLight = true;
        }
      } else if (auto* image = dynamic_cast<ScreenImage*>(c)) {
        if (image->m_texture) frame.screenImages.push_back(image->m_texture.get());
      } else if (auto* fade = dynamic_cast<ScreenFade*>(c)) {
        parts.fades.push_back(fade);
      }
    }
  }
}

}  // namespace

void CollectRenderFrame(RenderFrame& frame, glm::ivec2 screen) {
  frame.size = screen;
  frame.ui.Clear();
  frame.screenImages.clear();
  frame.environment = RenderSettings::Environment();
  frame.hasLight = false;
  if (!Engine::Current()) {
    frame.cameras.clear();
    return;
  }

  SceneParts& parts = Reused();
  parts.Clear();
  FindSceneParts(frame, parts);
  SortStable(parts.cameras, [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
  // The interface first: models inside canvases are its own and stay out of the cameras' passes.
  UiSystem::Draw(frame.ui, screen);
  parts.claimed.assign(frame.ui.claimed.begin(), frame.ui.claimed.end());
  std::sort(parts.claimed.begin(), parts.claimed.end());
  auto isUi = [&parts](const void* c) { return std::binary_search(parts.claimed.begin(), parts.claimed.end(), c); };
  if (!parts.claimed.empty()) {
    std::erase_if(parts.renderers, [&](const SceneParts::Drawn& d) { return isUi(d.component); });
    std::erase_if(parts.particles, [&](const SceneParts::Drawn& d) { return isUi(d.component); });
  }

  frame.cameras.resize(parts.cameras.size());
  for (size_t k = 0; k < parts.cameras.size(); ++k) {
    Camera* camera = parts.cameras[k];
    CameraPass& pass = frame.cameras[k];
    Reset(pass);
    pass.view = camera->View();
    pass.clearColor = camera->m_clearFlags == CameraClearFlags::SolidColor;
    pass.clearDepth = camera->m_clearFlags != CameraClearFlags::Nothing;
    pass.background = camera->m_backgroundColor;
    pass.target = camera->m_targetTexture.get();
    const unsigned mask = camera->m_cullingMask;
    for (const SceneParts::Drawn& d : parts.renderers) {
      if (!(mask & d.layerBit)) continue;
      auto* r = static_cast<MeshRenderer*>(d.component);
      pass.items.push_back({r->m_mesh.get(), r->SharedMaterial().get(), r->GetTransform().LocalToWorld(), r->m_castShadows,
                            r->m_receiveShadows, true, true, r->m_shadowMesh.get()});
    }
    for (const SceneParts::Drawn& d : parts.particles) {
      if (!(mask & d.layerBit)) continue;
      auto* p = static_cast<ParticleSystem*>(d.component);
      pass.particles.push_back({&p->Simulation(), p->m_material.get()});
    }
    pass.shadows = frame.hasLight && frame.light.shadows != LightShadows::None;
    if (pass.shadows) pass.shadowViewProjection = ShadowViewProjection(frame.light, pass.view);
    CullPass(pass);
    for (const auto& c : camera->GetGameObject().Components()) {
      if (auto* effect = dynamic_cast<ImageEffect*>(c.get()); effect && c->IsActiveAndEnabled()) pass.effects.push_back(effect);
    }
  }

  // Screen fades cover everything, the interface included.
  UiPainter painter(frame.ui);
  for (ScreenFade* f : parts.fades) {
    if (f->Opacity() <= 0.0f) continue;
    ImageStyle cover;
    cover.color = Color(f->m_color.r, f->m_color.g, f->m_color.b, f->m_color.a * f->Opacity());
    painter.DrawImage(Rect{{0, 0}, glm::vec2(screen)}, cover);
  }
}

}  // namespace gf
