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

void CollectRenderFrame(RenderFrame& frame, glm::ivec2 screen) {
  frame.size = screen;
  frame.cameras.clear();
  frame.ui.Clear();
  frame.screenImages.clear();
  frame.environment = RenderSettings::Environment();
  frame.hasLight = false;
  if (!Engine::Current()) return;

  std::vector<Light*> lights;
  FindObjectsOfType(lights);
  for (Light* l : lights) {
    if (l->IsActiveAndEnabled()) {
      frame.light = l->Data();
      frame.hasLight = true;
      break;
    }
  }

  std::vector<Camera*> cameras;
  FindObjectsOfType(cameras);
  cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->IsActiveAndEnabled(); }), cameras.end());
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
  // The interface first: models inside canvases are its own and stay out of the cameras' passes.
  UiSystem::Draw(frame.ui, screen);
  std::vector<const void*> claimed = frame.ui.claimed;
  std::sort(claimed.begin(), claimed.end());
  auto isUi = [&claimed](const void* c) { return !claimed.empty() && std::binary_search(claimed.begin(), claimed.end(), c); };
  std::vector<MeshRenderer*> renderers;
  FindObjectsOfType(renderers);
  std::erase_if(renderers, [&](MeshRenderer* r) { return isUi(r); });
  std::vector<ParticleSystem*> particles;
  FindObjectsOfType(particles);
  std::erase_if(particles, [&](ParticleSystem* p) { return isUi(p); });

  for (Camera* camera : cameras) {
    CameraPass pass;
    pass.view = camera->View();
    pass.clearColor = camera->m_clearFlags == CameraClearFlags::SolidColor;
    pass.clearDepth = camera->m_clearFlags != CameraClearFlags::Nothing;
    pass.background = camera->m_backgroundColor;
    pass.target = camera->m_targetTexture.get();
    const unsigned mask = camera->m_cullingMask;
    auto seen = [mask](const Component* c) {
      const int layer = c->GetGameObject().Layer();
      return c->IsActiveAndEnabled() && layer >= 0 && layer < 32 && (mask & (1u << layer));
    };
    for (MeshRenderer* r : renderers) {
      if (!seen(r) || !r->m_mesh || !r->SharedMaterial()) continue;
      pass.items.push_back({r->m_mesh.get(), r->SharedMaterial().get(), r->GetTransform().LocalToWorld(), r->m_castShadows,
                            r->m_receiveShadows, true, true, r->m_shadowMesh.get()});
    }
    for (ParticleSystem* p : particles) {
      if (seen(p) && p->IsAlive()) pass.particles.push_back({&p->Simulation(), p->m_material.get()});
    }
    pass.shadows = frame.hasLight && frame.light.shadows != LightShadows::None;
    if (pass.shadows) pass.shadowViewProjection = ShadowViewProjection(frame.light, pass.view);
    CullPass(pass);
    for (const auto& c : camera->GetGameObject().Components()) {
      if (auto* effect = dynamic_cast<ImageEffect*>(c.get()); effect && c->IsActiveAndEnabled()) pass.effects.push_back(effect);
    }
    frame.cameras.push_back(std::move(pass));
  }
  std::vector<ScreenImage*> images;
  FindObjectsOfType(images);
  for (ScreenImage* image : images)
    if (image->IsActiveAndEnabled() && image->m_texture) frame.screenImages.push_back(image->m_texture.get());

  // Screen fades cover everything, the interface included.
  std::vector<ScreenFade*> fades;
  FindObjectsOfType(fades);
  UiPainter painter(frame.ui);
  for (ScreenFade* f : fades) {
    if (!f->IsActiveAndEnabled() || f->Opacity() <= 0.0f) continue;
    ImageStyle cover;
    cover.color = Color(f->m_color.r, f->m_color.g, f->m_color.b, f->m_color.a * f->Opacity());
    painter.DrawImage(Rect{{0, 0}, glm::vec2(screen)}, cover);
  }
}

}  // namespace gf
