#pragma once
// Model templates looked up by resource path ("Prefabs/Characters/Character_01"). The catalogues only
// hold and hand on pointers; the engine defines the template type and installs the loader that finds
// them in its resource store. Templates live for the run, so the pointers never dangle.
#include <string>

namespace gf {

class Prefab;  // the engine's model template
using PrefabRef = const Prefab*;

class IPrefabLoader {
 public:
  virtual ~IPrefabLoader() = default;
  // The template registered under `resourcePath`, or null when there is none.
  virtual PrefabRef LoadPrefab(const std::string& resourcePath) = 0;
};

namespace PrefabLoader {

// Installs the loader (not owned; nullptr removes it). Without one every load finds nothing.
void SetLoader(IPrefabLoader* loader);
// The template at `resourcePath`, or null.
PrefabRef Load(const std::string& resourcePath);

}  // namespace PrefabLoader

}  // namespace gf
