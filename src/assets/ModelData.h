#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace gf {

class GameObject;

// A procedural model as plain data: named parts, each a mesh with a material and a local pose.
// Static pieces that share a material are merged into one mesh (vertex colours carry their
// colours) so a diorama costs a handful of draws.
struct ModelPart {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool castShadows = true;
  bool receiveShadows = true;
};

struct ModelData {
  std::vector<ModelPart> parts;
};

// Collects primitives into one merged mesh per material.
class MeshMerger {
 public:
  explicit MeshMerger(std::shared_ptr<Material> material) : m_material(std::move(material)), m_mesh(std::make_shared<Mesh>()) {}
  void Add(const Mesh& primitive, const glm::mat4& transform, Color color) { m_mesh->Append(primitive, transform, color); }
  ModelPart Finish(std::string name) const { return ModelPart{std::move(name), m_mesh, m_material}; }

 private:
  std::shared_ptr<Material> m_material;
  std::shared_ptr<Mesh> m_mesh;
};

// Transform helpers for building models: translate * rotate (Euler degrees, z-x-y) * scale.
glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

// Adds one child object under root per part, each with its own mesh renderer; decorate, when
// given, may add components to each child (in part order).
using PartDecorator = std::function<void(GameObject& child, const ModelPart& part)>;
void BuildModel(GameObject& root, const ModelData& model, const PartDecorator& decorate = {});

// Registers `model` as the template at resource path `path`: BuildModel, then `extra` on the root.
void AddModelTemplate(const std::string& path, std::shared_ptr<ModelData> model, std::function<void(GameObject&)> extra = {});

// Unit primitives the characters and the match's small models are built from (made once).
struct Primitives {
  Mesh ball = Mesh::Sphere(0.5f, 16, 10);
  Mesh cone = Mesh::Cone(0.5f, 1.0f, 12);
  Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
  Mesh capsule = Mesh::Capsule(0.5f, 2.0f, 10, 4);
  Mesh box = Mesh::RoundedBox(glm::vec3(1.0f), 0.15f, 2);
  Mesh eye = Mesh::Sphere(0.5f, 16, 10);  // eyes and other dots, a few pixels across in a match

  static const Primitives& Get();
  // The same shapes with about a third of the triangles: what a character is drawn with when it
  // is small on screen (a match), and its shadow proxy.
  static const Primitives& Low();
};

}  // namespace gf
