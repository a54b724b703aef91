#pragma once
// Animator: poses a model's nodes by named boolean parameters. Each track moves one node between
// the pose it has when its parameter is false and the one when it is true, blending over
// k_BLEND_SECONDS of frame time after a change. It writes only while a blend runs, and only to
// nodes still below its own object (a part that left the model is no longer posed).
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Animator : public Component {
 public:
  // Seconds a pose change takes; 0 snaps.
  static constexpr float k_BLEND_SECONDS = 0.25f;

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Track {
    std::string parameter;
    Ref<GameObject> node;
    Pose off, on;
  };

  // Layout: the tracks, set while the model is built.
  std::vector<Track> m_tracks;

  // Sets a parameter; its tracks blend toward the new pose. Unknown names are new parameters.
  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;
  // Ends every running blend at its target now.
  void Snap();

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Parameter {
    std::string name;
    bool value = false;
    float weight = 0.0f;  // 0 … 1 toward the `on` pose
  };
  Parameter* Find(const std::string& name);
  void Apply(const Parameter& parameter);

  std::vector<Parameter> m_parameters;
};

}  // namespace gf
