#pragma once
// How the services reach the local profile. The profile manager owns the profile and, when it
// starts, installs the getter here (the first read loads or creates the profile); until then, and
// in tests that install none, there is no profile and the services act as their rules say for
// that case.
#include <functional>

namespace gf {

class UserData;

struct ProfileAccess {
  static inline std::function<UserData*()> getter;
  // The profile, or null when there is none (yet).
  static UserData* Get() { return getter ? getter() : nullptr; }
};

}  // namespace gf
