/*
 * Turns procedural model data into scene objects: a template registered here runs BuildModel on
 * the root it is given, and the primitive sets are built on first use.
 */
#include "assets/ModelData.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshRenderer.h"

namespace gf {

glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  // Scale acts first, along the mesh's own axes, then rotation, then the move: scale (1, 2, 1)
  // turned 90 degrees about z leaves a unit box 2 long in x.
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(EulerDegrees(eulerDegrees)) *
         glm::scale(glm::mat4(1.0f), scale);
}

void BuildModel(GameObject& root, const ModelData& model, const PartDecorator& decorate) {
  for (const ModelPart& part : model.parts) {
    GameObject* child = GameObject::Create(part.name, &root.GetTransform());
    child->GetTransform().SetLocalPosition(part.position);
    child->GetTransform().SetLocalRotation(part.rotation);
    child->GetTransform().SetLocalScale(part.scale);
    auto* r = child->AddComponent<MeshRenderer>(part.mesh, part.material);
    r->m_castShadows = part.castShadows;
    r->m_receiveShadows = part.receiveShadows;
    if (decorate) decorate(*child, part);
  }
}

void AddModelTemplate(const std::string& path, std::shared_ptr<ModelData> model, std::function<void(GameObject&)> extra) {
  // Captured by value because the template outlives this call; the shared pointer keeps the model
  // alive.
  Resources::AddTemplate(path, [model, extra](GameObject& root) {
    BuildModel(root, *model);
    // Runs after the parts exist, so `extra` can reach them as children, as the items' bob does.
    if (extra) extra(root);
  });
}

const Primitives& Primitives::Get() {
  static const Primitives s_primitives;
  return s_primitives;
}

const Primitives& Primitives::Low() {
  static const Primitives s_low = [] {
    // Starts with the full-detail meshes, so a field not replaced below would keep them.
    Primitives p;
    p.ball = Mesh::Sphere(0.5f, 10, 6);
    p.cone = Mesh::Cone(0.5f, 1.0f, 8);
    p.cylinder = Mesh::Cylinder(0.5f, 1.0f, 8);
    p.capsule = Mesh::Capsule(0.5f, 2.0f, 8, 2);
    p.box = Mesh::RoundedBox(glm::vec3(1.0f), 0.15f, 1);
    p.eye = Mesh::Sphere(0.5f, 6, 4);
    return p;
  }();
  return s_low;
}

}  // namespace gf
