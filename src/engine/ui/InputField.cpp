/*
 * Edits one line of text held as code points, so the caret, the selection anchor and the limit
 * count characters, while m_text keeps the UTF-8 copy for display, events and the platform
 * keyboard. Focus follows UiSystem's selection: activating only selects the object, and OnSelect
 * and OnDeselect start and end the edit. While focused, Update turns keys and typed text into
 * edits that finish in Changed, and Paint draws the caret or the selection.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "core/Utf8.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace gf {
namespace {

// A single line: control characters and text-reordering marks dropped.
std::u32string SingleLine(const std::u32string& text) {
  std::u32string kept;
  for (char32_t c : text)
    if (!IsControlCodePoint(static_cast<uint32_t>(c))) kept.push_back(c);
  return kept;
}

std::string Encode(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) AppendUtf8(out, static_cast<uint32_t>(c));
  return out;
}

// Keys held down repeat after a short wait, as a desktop keyboard does.
constexpr double k_REPEAT_DELAY = 0.45;     // seconds before the first repeat
constexpr double k_REPEAT_INTERVAL = 0.05;  // seconds between repeats

}  // namespace

InputField::InputField() { m_color = Color::Clear(); }

bool InputField::IsInteractable() const { return m_interactable && GroupsAllowInteraction(GetTransform()); }

// Ends in Show rather than Changed, so OnValueChanged stays silent too and its listeners can call
// this without re-entering themselves.
void InputField::SetText(const std::string& utf8) {
  m_chars = DecodeUtf8(utf8);
  if (m_characterLimit > 0 && static_cast<int>(m_chars.size()) > m_characterLimit) m_chars.resize(m_characterLimit);
  m_text = Encode(m_chars);
  m_caret = m_anchor = static_cast<int>(m_chars.size());
  Show();
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UiSystem::SetSelected(&GetGameObject());
}

// Clearing the selection calls OnDeselect; the direct call covers a field that is no longer the
// selected object, and does nothing if the edit has already ended.
void InputField::DeactivateInputField() {
  if (UiSystem::Selected() == &GetGameObject()) UiSystem::SetSelected(nullptr);
  else OnDeselect();
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

void InputField::OnSelect() {
  // UiSystem selects on a press without asking whether the field is interactable, so the check is
  // repeated here.
  if (!IsInteractable()) return;
  m_focused = true;
  m_anchor = 0;  // a fresh edit selects everything, so typing replaces the old text
  m_caret = static_cast<int>(m_chars.size());
  Platform::Current().ShowTextKeyboard(m_text, m_characterLimit);
}

void InputField::OnDeselect() {
  if (!m_focused) return;
  // Cleared before the event, so a listener that disables or deactivates the field cannot raise it
  // twice.
  m_focused = false;
  m_anchor = m_caret;
  Platform::Current().HideTextKeyboard();
  m_endEdit.OnNext(m_text);
}

void InputField::OnDisable() { DeactivateInputField(); }

// Leaves m_text and the display stale, so callers follow it with Changed. Caret 5 and anchor 2
// erase indices 2 to 4 and leave both at 2.
void InputField::EraseSelection() {
  const int a = std::min(m_caret, m_anchor), b = std::max(m_caret, m_anchor);
  m_chars.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  m_caret = m_anchor = a;
}

void InputField::Insert(const std::u32string& typed) {
  std::u32string add = SingleLine(typed);
  if (add.empty()) return;
  // Erasing first frees room under the limit: with 10 of 10 characters and 4 selected, up to 4
  // typed ones fit.
  EraseSelection();
  if (m_characterLimit > 0) {
    const int room = m_characterLimit - static_cast<int>(m_chars.size());
    if (room <= 0) return;
    if (static_cast<int>(add.size()) > room) add.resize(room);
  }
  m_chars.insert(static_cast<size_t>(m_caret), add);
  m_caret = m_anchor = m_caret + static_cast<int>(add.size());
  Changed();
}

void InputField::Replace(const std::u32string& text) {
  std::u32string kept = SingleLine(text);
  if (m_characterLimit > 0 && static_cast<int>(kept.size()) > m_characterLimit) kept.resize(m_characterLimit);
  // Unchanged text keeps the caret and selection and raises no event.
  if (kept == m_chars) return;
  m_chars = kept;
  m_caret = m_anchor = static_cast<int>(m_chars.size());
  Changed();
}

void InputField::Changed() {
  m_text = Encode(m_chars);
  Show();
  m_changed.OnNext(m_text);
}

void InputField::Show() {
  if (Text* t = m_textComponent.Get()) t->m_text = m_text;
  if (Graphic* p = m_placeholder.Get()) p->SetEnabled(m_chars.empty());
}

void InputField::Update() {
  if (!m_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // A key counts when it goes down and then again at the repeat rate while held.
  static double s_heldSince = 0;
  auto pressed = [](int key) {
    if (Input::GetKeyDown(key)) {
      s_heldSince = Time::Now();
      return true;
    }
    if (!Input::GetKey(key)) return false;
    // Negative during the initial wait. After it, a press counts in the frame that crosses a
    // multiple of the interval: 0.01 past the wait passes with a 0.016 frame, 0.026 does not.
    const double held = Time::Now() - s_heldSince - k_REPEAT_DELAY;
    return held >= 0 && std::fmod(held, k_REPEAT_INTERVAL) < Time::DeltaTime();
  };
  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  const int length = static_cast<int>(m_chars.size());
  auto move = [&](int to) {
    m_caret = std::clamp(to, 0, length);
    if (!shift) m_anchor = m_caret;
  };
  // Without Shift a selection collapses to its edge: from caret 5 and anchor 2, Left goes to 2 and
  // Right to 5. Shift+Left moves the caret to 4 and keeps the anchor.
  if (pressed(Key::Left)) move(m_caret == m_anchor || shift ? m_caret - 1 : std::min(m_caret, m_anchor));
  if (pressed(Key::Right)) move(m_caret == m_anchor || shift ? m_caret + 1 : std::max(m_caret, m_anchor));
  if (Input::GetKeyDown(Key::Home)) move(0);
  if (Input::GetKeyDown(Key::End)) move(length);
  if (pressed(Key::Backspace)) {
    // Selects the character before the caret so one erase path serves both cases; at the start
    // nothing happens.
    if (m_caret == m_anchor && m_caret > 0) m_anchor = m_caret - 1;
    if (m_caret != m_anchor) {
      EraseSelection();
      Changed();
    }
  }
  if (pressed(Key::Delete)) {
    if (m_caret == m_anchor && m_caret < length) m_anchor = m_caret + 1;
    if (m_caret != m_anchor) {
      EraseSelection();
      Changed();
    }
  }
  if (!Input::InputString().empty()) Insert(DecodeUtf8(Input::InputString()));
  if (const std::string* edited = Input::EditedText()) Replace(DecodeUtf8(*edited));
  // Comes last so that text arriving in the same frame is part of the end-of-edit event.
  if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::KeypadEnter)) DeactivateInputField();
}

void InputField::Paint(UiPainter& painter, const Rect&, float alpha, float scale) {
  Text* text = m_textComponent.Get();
  if (!m_focused || !text) return;
  const RectTransform* rt = text->GetGameObject().GetComponent<RectTransform>();
  Font* font = text->m_font ? text->m_font.get() : Font::Default().get();
  if (!rt || !font) return;
  // Where the caret and the selection ends fall along the line the text component lays out.
  const Rect& box = rt->ScreenRect();
  TextStyle style;
  style.fontSize = text->m_fontSize * scale;
  style.wrap = false;
  auto width = [&](int n) { return LayoutText(*font, m_chars.substr(0, static_cast<size_t>(n)), style, style.fontSize, box, nullptr).x; };
  const float full = width(static_cast<int>(m_chars.size()));
  // TextAnchor lists three columns per row, so MiddleRight, 5, gives 2, the right column.
  const int column = static_cast<int>(text->m_alignment) % 3;
  const float left = column == 0 ? box.min.x : column == 1 ? box.Center().x - full * 0.5f : box.Max().x - full;
  const float lineHeight = (font->Ascent() - font->Descent()) * style.fontSize / Font::k_BASE_SIZE;
  const float y = box.Center().y - lineHeight * 0.5f;
  if (m_caret != m_anchor) {
    const float a = left + width(std::min(m_caret, m_anchor)), b = left + width(std::max(m_caret, m_anchor));
    ImageStyle sel;
    sel.color = m_selectionColor;
    painter.DrawImage(Rect{{a, y}, {b - a, lineHeight}}, sel, alpha);
  } else if (std::fmod(Time::Now(), 1.0) < 0.5) {  // blinks once a second
    ImageStyle caret;
    caret.color = m_caretColor;
    // Never thinner than 2 pixels: scale 0.5 would give 1.5, scale 2 gives 6.
    painter.DrawImage(Rect{{left + width(m_caret), y}, {std::max(2.0f, 3.0f * scale), lineHeight}}, caret, alpha);
  }
}

}  // namespace gf
