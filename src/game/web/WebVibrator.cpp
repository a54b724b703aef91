/*
 * Plays vibrations in a browser by calling navigator.vibrate through inline JavaScript, catching
 * exceptions there so that they don't reach the C++ caller.
 */
#include "game/web/WebVibrator.h"

#include <emscripten.h>

#include <string>

namespace gf {
namespace {

class NavigatorVibrator final : public VibratorPlatform {
 public:
  bool IsAndroid() const override { return true; }
  int ApiLevel() const override { return 26; }
  bool HasVibrator() const override { return true; }
  bool HasAmplitudeControl() const override { return false; }
  void Vibrate(int64_t ms) override {
    EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, static_cast<double>(ms));
  }
  void VibrateWaveform(const std::vector<int64_t>& timings, int) override {
    // navigator.vibrate's pattern starts with a vibration; ours with a pause.
    std::string pattern = "[0";
    // The leading 0 is an empty vibration that shifts the rest: timings 100, 50 become [0,100,50],
    // a pause of 100 ms and then 50 ms of vibration.
    for (int64_t t : timings) pattern += "," + std::to_string(t);
    pattern += "]";
    EM_ASM({ try { navigator.vibrate(JSON.parse(UTF8ToString($0))); } catch (e) {} }, pattern.c_str());
  }
  void Cancel() override {
    EM_ASM({ try { navigator.vibrate(0); } catch (e) {} });
  }
};

}  // namespace

VibratorPlatform* WebVibrator() {
  static NavigatorVibrator vibrator;
  // Callers get a pointer to the static object and must not delete it.
  const bool present = EM_ASM_INT({ return typeof navigator !== 'undefined' && 'vibrate' in navigator ? 1 : 0; });
  return present ? &vibrator : nullptr;
}

}  // namespace gf
