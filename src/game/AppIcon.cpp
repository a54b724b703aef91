#include "game/AppIcon.h"

#include <cmath>
#include <memory>

#include "assets/MatchModels.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/Lineup.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "profile/SkinData.h"
#include "ui/Palette.h"

namespace gf {
namespace {

constexpr int k_SKIN = 1;                  // the first character every profile owns
constexpr float k_PITCH = 18.0f;           // degrees above the horizon: the face, not the top of the head
const glm::vec3 k_AIM(0.0f, 1.25f, 0.0f);  // the middle of the figure

void BuildIcon(bool maskable) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->m_backgroundColor = Palette::k_SKY;
  camera->m_fieldOfView = 30.0f;
  // Farther for the mask's safe circle, so the whole figure stays inside it.
  const float distance = maskable ? 8.6f : 7.0f;
  const glm::vec3 back(0.0f, std::sin(glm::radians(k_PITCH)), -std::cos(glm::radians(k_PITCH)));
  cameraObject->GetTransform().SetPosition(k_AIM + back * distance);
  cameraObject->GetTransform().LookAt(k_AIM);

  AddSunAndSky();

  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Cylinder(2.2f, 0.3f, 40)),
                                     std::make_shared<Material>(ShaderKind::Lit, Palette::k_MEADOW));
  ground->GetTransform().SetPosition({0.0f, -0.15f, 0.0f});

  for (const SkinData& skin : SkinData::Table()) {
    if (skin.Id() != k_SKIN) continue;
    if (GameObject* character = Instantiate(skin.LoadPrefab()))
      character->GetTransform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});  // facing the camera, a little turned
  }
}

}  // namespace

bool IsIconKind(std::string_view kind) { return kind == "any" || kind == "maskable"; }

void AddIconScenes(Engine& engine, std::string_view kind) {
  const bool maskable = kind == "maskable";
  engine.AddStartupHook([] { RegisterMatchAssets(); });
  engine.AddScene(0, "Icon", [maskable] { BuildIcon(maskable); });
}

}  // namespace gf
