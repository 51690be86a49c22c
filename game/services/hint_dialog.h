#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// The hint dialog: a confirmation view (shall a video buy a hint?) and a
// hint view with the hint, an answer revealed on demand and a close button.
// Every activation returns it to the confirmation view with the answer
// hidden. The stage's subclass picks the texts for the player's progress.
//
// Texts follow the device language: Japanese shows the Japanese text, every
// other language the English one. Whether there is an answer is decided by
// the Japanese answer alone, in every language.
class HintDialog : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void ShowHint();
  void ShowError();
  void showHintUI();
  void showText(const std::string& jHint, const std::string& eHint, const std::string& jAnswer,
                const std::string& eAnswer);
  // The answer is out, the last a hint has: its button goes, the close
  // button takes the middle.
  void AnswerShown();
  // Chooses the four texts for the current progress and calls showText once.
  virtual void showHintMessage() = 0;

  // What the hint label shows when no video could be shown.
  static const char* ErrorText(bool japanese);
  // The labels the texts go into.
  const engine::Text* HintLabel() const { return hintText.Get(); }
  const engine::Text* AnswerLabel() const { return answerText.Get(); }

  static constexpr float kCloseButtonXWithAnswer = 180;

 protected:
  void OnEnable() override;

  engine::Ref<engine::GameObject> confirmHintUI;
  engine::Ref<engine::GameObject> hintUI;
  engine::Ref<engine::Text> hintText;
  engine::Ref<engine::Text> answerText;
  engine::Ref<engine::GameObject> answerButton;
  engine::Ref<engine::GameObject> closeButton;
};
