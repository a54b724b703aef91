#pragma once
// Resources: templates and assets registered under resource paths ("Prefabs/Characters/Character_01",
// "Audio/SoundEffects/weird_16") and loaded by path, as the game's data names them.
//
// A Template is a recipe that fills a fresh root object (components, children, layout values);
// Instantiate (Engine.h) runs it. Assets of other kinds (meshes, clips, sprites) are registered as
// shared objects of their own type. The registry is process-wide, filled at start-up by the asset
// library (or by a test), and read on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/Log.h"

namespace gf {

class GameObject;

class Template {
 public:
  using Build = std::function<void(GameObject& root)>;
  Template(std::string name, Build build) : m_name(std::move(name)), m_build(std::move(build)) {}

  // The name copies get.
  const std::string& Name() const { return m_name; }
  void BuildInto(GameObject& root) const {
    if (m_build) m_build(root);
  }

 private:
  std::string m_name;
  Build m_build;
};
using TemplateRef = std::shared_ptr<const Template>;

// A template that is not registered under a path (layout data held by a scene's fields).
inline TemplateRef MakeTemplate(std::string name, Template::Build build) {
  return std::make_shared<const Template>(std::move(name), std::move(build));
}

class Resources {
 public:
  // Registers (or replaces) the asset at `path`.
  template <typename T>
  static void Add(const std::string& path, std::shared_ptr<const T> asset) {
    Table().insert_or_assign(path, Entry{std::type_index(typeid(T)), std::move(asset)});
  }
  // The asset at `path` if it exists and is a T; otherwise null, logging
  // "[Resources] <path> not found?" (or "... is not a <type>?").
  template <typename T>
  static std::shared_ptr<const T> Load(const std::string& path) {
    auto it = Table().find(path);
    if (it == Table().end()) {
      LogError("[Resources] ", path, " not found?");
      return nullptr;
    }
    if (it->second.type != std::type_index(typeid(T))) {
      LogError("[Resources] ", path, " is not a ", typeid(T).name(), "?");
      return nullptr;
    }
    return std::static_pointer_cast<const T>(it->second.asset);
  }
  static bool Exists(const std::string& path) { return Table().count(path) != 0; }
  static void Remove(const std::string& path) { Table().erase(path); }
  // Forgets every asset (tests).
  static void Clear() { Table().clear(); }

  // Templates: the common case, named after the last part of their path.
  static TemplateRef AddTemplate(const std::string& path, Template::Build build) {
    const auto slash = path.rfind('/');
    auto t = std::make_shared<const Template>(slash == std::string::npos ? path : path.substr(slash + 1),
                                              std::move(build));
    Add<Template>(path, t);
    return t;
  }
  static TemplateRef LoadTemplate(const std::string& path) { return Load<Template>(path); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<const void> asset;
  };
  static std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
  }
};

}  // namespace gf
