/*
 * Builds a scene that shows every skin's character in a grid on a strip of meadow, under a fixed
 * camera. The startup hook registers the match's assets, and the scene's builder then sizes the
 * ground and the view from the skin table. The light and sky are a separate function so that other
 * scenes can use them.
 */
#include "game/Lineup.h"

#include "ui/Palette.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "assets/MatchModels.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

constexpr int k_COLUMNS = 5;
constexpr float k_SPACING_X = 4.2f;  // world units between neighbours
constexpr float k_SPACING_Z = 5.5f;
constexpr float k_CAMERA_PITCH = 50.0f;  // degrees above the horizon, as in a match

void BuildLineup() {
  // Rounds up to whole rows: fifteen skins in five columns give (15 + 4) / 5 = 3. The centre then
  // lies at z = -5.5, the middle row.
  const int rows = (static_cast<int>(SkinData::Table().size()) + k_COLUMNS - 1) / k_COLUMNS;
  const glm::vec3 centre(0.0f, 1.2f, -(rows - 1) * k_SPACING_Z * 0.5f);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->m_backgroundColor = Palette::k_SKY;
  camera->m_fieldOfView = 40.0f;
  const float distance = 31.0f;
  // A unit vector, so distance is the true length: 31 units put the camera about 23.7 above and
  // 19.9 in front of the centre.
  const glm::vec3 back(0.0f, std::sin(glm::radians(k_CAMERA_PITCH)), -std::cos(glm::radians(k_CAMERA_PITCH)));
  cameraObject->GetTransform().SetPosition(centre + back * distance);
  cameraObject->GetTransform().LookAt(centre);

  AddSunAndSky();

  // A meadow to stand on, so shadows and outlines read as they do on the board.
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box({k_COLUMNS * k_SPACING_X + 4.0f, 0.2f, rows * k_SPACING_Z + 4.0f})),
                                     std::make_shared<Material>(ShaderKind::Lit, Palette::k_MEADOW));
  ground->GetTransform().SetPosition({0.0f, -0.1f, centre.z});

  // Skin 1 at the top left, reading order; each faces the camera.
  for (const SkinData& skin : SkinData::Table()) {
    // Ids count from 1. Skin 7 gives i = 6, so column 1 and row 1, at x = -4.2 and z = -5.5. A
    // character that fails to instantiate leaves its place empty.
    const int i = skin.Id() - 1;
    const int column = i % k_COLUMNS, row = i / k_COLUMNS;
    GameObject* character = Instantiate(skin.LoadPrefab());
    if (!character) continue;
    character->GetTransform().SetPosition({(column - (k_COLUMNS - 1) * 0.5f) * k_SPACING_X, 0.0f, -row * k_SPACING_Z});
    character->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  }
}

}  // namespace

void AddSunAndSky() {
  GameObject* lightObject = GameObject::Create("Directional Light");
  lightObject->SetTag("Light");
  lightObject->GetTransform().SetLocalEulerAngles(glm::vec3(52.0f, 28.0f, 0.0f));
  lightObject->AddComponent<Light>()->m_color = Palette::k_SUN;
  EnvironmentData& env = RenderSettings::Environment();
  env.skyColor = Palette::k_SKY;
  env.groundColor = Palette::k_GROUND_BOUNCE;
}

void AddLineupScenes(Engine& engine) {
  engine.AddStartupHook([] { RegisterMatchAssets(); });
  engine.AddScene(0, "Lineup", BuildLineup);
}

}  // namespace gf
