/*
 * Holds one process-wide list of distinct shader bodies, built on first use; duplicates are found
 * by comparing whole texts, and empty ones are ignored.
 */
#include "engine/render/EffectShaders.h"

#include <algorithm>

namespace gf {
namespace {

std::vector<std::string>& Bodies() {
  static std::vector<std::string> s_bodies;
  return s_bodies;
}

}  // namespace

void RegisterEffectShader(const std::string& body) {
  std::vector<std::string>& bodies = Bodies();
  if (body.empty() || std::find(bodies.begin(), bodies.end(), body) != bodies.end()) return;
  bodies.push_back(body);
}

const std::vector<std::string>& EffectShaders() { return Bodies(); }

}  // namespace gf
