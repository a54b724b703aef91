/*
 * Forwards prefab loads to the one installed loader, and gives null while none is set.
 */
#include "profile/PrefabLoader.h"

namespace gf::PrefabLoader {
namespace {
IPrefabLoader* s_loader = nullptr;
}

void SetLoader(IPrefabLoader* loader) { s_loader = loader; }

PrefabRef Load(const std::string& resourcePath) {
  return s_loader ? s_loader->LoadPrefab(resourcePath) : nullptr;
}

}  // namespace gf::PrefabLoader
