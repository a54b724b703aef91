#pragma once

#include <string>

#include "core/Reactive.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace gf {

// A single-line text field. A tap selects it (it takes the keyboard: characters typed on the
// desktop come through Input::InputString(); a phone's on-screen keyboard, asked of the platform,
// hands back the whole edited text through Input::EditedText()); Left/Right move the caret, with Shift they select,
// Home/End jump, Backspace and Delete erase the selection or one character, Enter or a tap
// elsewhere ends the edit and raises OnEndEdit with the text. It draws its caret and selection;
// m_textComponent shows the text, m_placeholder is shown while the text is empty.
class InputField : public Graphic, public IPointerHandler, public ISelectHandler {
 public:
  InputField();

  bool m_interactable = true;
  Ref<Text> m_textComponent;
  Ref<Graphic> m_placeholder;
  int m_characterLimit = 0;  // code points; 0: none
  Color m_caretColor = Color(0.15f, 0.15f, 0.2f, 1.0f);
  Color m_selectionColor = Color(0.55f, 0.75f, 1.0f, 0.6f);

  const std::string& GetText() const { return m_text; }
  // Replaces the text (cut to the limit) without an end-of-edit event; the caret goes to its end.
  void SetText(const std::string& utf8);
  bool IsFocused() const { return m_focused; }
  // Takes the keyboard (as a tap would) / ends the edit.
  void ActivateInputField();
  void DeactivateInputField();
  // Caret and selection anchor in code points from the start.
  int CaretPosition() const { return m_caret; }
  int SelectionAnchor() const { return m_anchor; }
  Observable<std::string> OnValueChanged() const { return m_changed.AsObservable(); }
  Observable<std::string> OnEndEdit() const { return m_endEdit.AsObservable(); }
  bool IsInteractable() const;

  void OnPointerClick(const PointerEvent&) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Paint(UiPainter& painter, const Rect& rect, float alpha, float scale) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Insert(const std::u32string& typed);
  // The whole text as an on-screen keyboard left it (control characters dropped, cut to the limit).
  void Replace(const std::u32string& text);
  void EraseSelection();
  void Changed();
  void Show();

  std::string m_text;
  std::u32string m_chars;
  int m_caret = 0;
  int m_anchor = 0;
  bool m_focused = false;
  Subject<std::string> m_changed;
  Subject<std::string> m_endEdit;
};

}  // namespace gf
