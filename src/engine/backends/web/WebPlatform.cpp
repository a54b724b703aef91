/*
 * Carries the engine's platform calls over to the browser page through EM_ASM. File changes run in
 * the base class first, and a success then asks the page to copy the data folder out. Hooks on
 * Module are looked up at each call; a missing one skips the call or takes a fallback. Text coming
 * back from JavaScript is allocated on the wasm heap, copied into a std::string and freed here.
 */
#include "engine/backends/web/WebPlatform.h"

#include <emscripten.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace gf {
namespace {

class NavigatorVibrator final : public VibratorPlatform {
 public:
  // It answers as a vibrator at the default amplitude, so each kind of feedback lasts as on a phone.
  bool IsAndroid() const override { return true; }
  int ApiLevel() const override { return 26; }
  // Can be a constant because Vibrator() hands this object out only where navigator.vibrate
  // exists.
  bool HasVibrator() const override { return true; }
  bool HasAmplitudeControl() const override { return false; }
  void Vibrate(int64_t ms) override {
    // The length goes over as a double, which holds whole milliseconds exactly up to 2^53.
    EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, static_cast<double>(ms));
  }
  // The second argument is ignored, and the browser plays the pattern once.
  void VibrateWaveform(const std::vector<int64_t>& timings, int) override {
    // Our timings start with a pause, navigator.vibrate's pattern with a vibration.
    std::string pattern = "[0";
    // The leading 0 is an empty vibration that shifts the rest into place: {100, 50, 30} becomes
    // [0,100,50,30], so pause 100, buzz 50, pause 30. Empty timings give [0], which stops a
    // running vibration.
    for (int64_t t : timings) pattern += "," + std::to_string(t);
    pattern += "]";
    EM_ASM({ try { navigator.vibrate(JSON.parse(UTF8ToString($0))); } catch (e) {} }, pattern.c_str());
  }
  void Cancel() override {
    EM_ASM({ try { navigator.vibrate(0); } catch (e) {} });
  }
};

}  // namespace

// Success speaks for the write into the mounted folder; the copy to IndexedDB is only requested
// here and its outcome isn't part of the result.
FileResult WebPlatform::WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  FileResult result = Platform::WriteFileAtomically(path, bytes);
  if (result) SyncOut();
  return result;
}

FileResult WebPlatform::MoveAside(const std::string& from, const std::string& to) {
  FileResult result = Platform::MoveAside(from, to);
  if (result) SyncOut();
  return result;
}

bool WebPlatform::TrackAnalyticsEvent(const std::string& eventToken) {
  const bool queued = Platform::TrackAnalyticsEvent(eventToken);
  if (queued) SyncOut();
  return queued;
}

void WebPlatform::SyncOut() {
  EM_ASM({ if (Module['gridfireSyncOut']) Module['gridfireSyncOut'](); });
}

VibratorPlatform* WebPlatform::Vibrator() {
  static NavigatorVibrator vibrator;
  // Tested once, on the first call. The returned object is a shared static, so callers must not
  // delete it.
  static const bool present =
      EM_ASM_INT({ return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; });
  return present ? &vibrator : nullptr;
}

UtcTime WebPlatform::UtcNow() const {
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

int32_t WebPlatform::GuidHashSeed() {
  // A fresh random identifier's bits folded to 32, from the browser's secure generator.
  return EM_ASM_INT({
    var words = new Uint32Array(4);
    crypto.getRandomValues(words);
    return (words[0] ^ words[1] ^ words[2] ^ words[3]) | 0;
  });
}

std::string WebPlatform::Locale() const {
  char* language = reinterpret_cast<char*>(EM_ASM_INT({
    var text = String((typeof navigator !== 'undefined' && navigator.language) || "");
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }));
  // Copy before the free: the buffer belongs to this function.
  const std::string value = language ? language : "";
  free(language);
  return LocaleFromBrowserLanguage(value);
}

void WebPlatform::ShowTextKeyboard(const std::string& text, int limit) {
  EM_ASM({ if (Module['gridfireShowKeyboard']) Module['gridfireShowKeyboard'](UTF8ToString($0), $1); }, text.c_str(), limit);
}

void WebPlatform::HideTextKeyboard() {
  EM_ASM({ if (Module['gridfireHideKeyboard']) Module['gridfireHideKeyboard'](); });
}

void WebPlatform::SetClipboardText(const std::string& text) {
  // Kept first, so ClipboardText() returns this text even when the browser refuses the write.
  m_clipboard = text;
  EM_ASM({
    try {
      // writeText reports a refusal through its promise, which the try block can't catch, hence
      // the separate catch handler.
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(UTF8ToString($0)).catch(function () {});
    } catch (e) {}
  }, text.c_str());
}

// False means the page's hook took the link; true means the hook is absent or declined it.
bool WebPlatform::ShareLink(const std::string& link) {
  m_clipboard = link;
  // The page decides: only it knows whether the browser has a share sheet.
  return EM_ASM_INT({
    if (Module['gridfireShare']) return Module['gridfireShare'](UTF8ToString($0)) ? 0 : 1;
    try {
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(UTF8ToString($0)).catch(function () {});
    } catch (e) {}
    return 1;
  }, link.c_str()) != 0;
}

std::string WebPlatform::PageAddress() const {
  char* address = reinterpret_cast<char*>(EM_ASM_INT({
    var text = String((typeof location !== 'undefined' && location.href) || "");
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }));
  const std::string value = address ? address : "";
  free(address);
  return value;
}

std::string LocaleFromBrowserLanguage(const std::string& language) {
  // "zh-Hant-TW": the language and the region, which is the last two-letter part.
  std::string lang, region;
  // "zh-Hant-TW" yields "zh", skips the four-letter "Hant", takes "TW" and returns "zh_TW";
  // "es-419" has no two-letter part and returns "es".
  size_t start = 0;
  for (int part = 0; start <= language.size(); ++part) {
    size_t end = language.find_first_of("-_", start);
    if (end == std::string::npos) end = language.size();
    const std::string piece = language.substr(start, end - start);
    if (part == 0) {
      for (char c : piece) lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (piece.size() == 2) {
      // A later two-letter part replaces an earlier one.
      region.clear();
      for (char c : piece) region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // After the last part this is size + 1, which ends the loop; a trailing separator gives one
    // empty part, which is ignored.
    start = end + 1;
  }
  // A region without a language, as in "-US", also gives an empty result.
  if (lang.empty()) return {};
  return region.empty() ? lang : lang + "_" + region;
}

}  // namespace gf
