#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Texture.h"

namespace gf {

// Shows a render texture stretched over the whole screen, after every camera and under the
// interface, filtered as the texture says: the scene drawn at a reduced resolution.
class ScreenImage : public Component {
 public:
  std::shared_ptr<RenderTexture> m_texture;
};

}  // namespace gf
