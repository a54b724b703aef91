#pragma once
// How the layers above the app shell join it: the state cores' cameras and, for each match, the
// sounds and vibrations of what its steps changed. Subscriptions made once at start-up.
namespace gf {

// The main-menu camera sway on every main-menu core, the gameplay camera on every gameplay core,
// each given back to its core to go with it. Main thread; a second call changes nothing.
void WireStateCores();

}  // namespace gf
