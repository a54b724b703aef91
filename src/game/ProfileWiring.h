#pragma once
// The services follow the profile's settings: the one place where the two meet, so that neither
// layer reaches into the other.
namespace gf {

class UserData;

// From now on SoundController::Muted() mirrors profile.MuteSound and the vibration service's enable
// flag mirrors !profile.MuteVibration (both set at once). A second call moves the link to the new
// profile. Main thread only.
void FollowProfileSettings(UserData& profile);
// Ends the link (the services keep their last values). Tests only.
void StopFollowingProfileSettings();

}  // namespace gf
