#include "assets/ModelData.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"

namespace gf {

glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(EulerDegrees(eulerDegrees)) *
         glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace gf
