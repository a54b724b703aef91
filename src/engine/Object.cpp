/*
 * Gives each object its life token and next instance id.
 */
#include "engine/Object.h"

namespace gf {
namespace {
int s_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<Object*>(this)), m_instanceId(s_nextInstanceId++) {}
Object::~Object() = default;

}  // namespace gf
