/*
 * Switches the dialog between its two views and fills the labels. The subclass's showHintMessage
 * calls showText, which sets the texts and arranges the buttons, and showHintUI then swaps the
 * views. OnEnable swaps them back but leaves the texts and the button positions alone, so the hint
 * text has to be set again before each showing.
 */
#include "game/services/hint_dialog.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/platform/system_language.h"

namespace {

bool DeviceIsJapanese() {
  return engine::DeviceLanguage(engine::Runtime::Current().GetPlatform()) == engine::SystemLanguage::Japanese;
}

}  // namespace

void HintDialog::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  registry.Add<HintDialog>("HintDialog")
      .Field("confirmHintUI", &HintDialog::confirmHintUI, FieldFlag::Required)
      .Field("hintUI", &HintDialog::hintUI, FieldFlag::Required)
      .Field("hintText", &HintDialog::hintText, FieldFlag::Required)
      .Field("answerText", &HintDialog::answerText, FieldFlag::Required)
      .Field("answerButton", &HintDialog::answerButton, FieldFlag::Required)
      .Field("closeButton", &HintDialog::closeButton, FieldFlag::Required)
      .Method("ShowHint", &HintDialog::ShowHint);
}

void HintDialog::OnEnable() {
  confirmHintUI->SetActive(true);
  hintUI->SetActive(false);
  answerText->gameObject().SetActive(false);
}

void HintDialog::ShowHint() {
  showHintMessage();
  showHintUI();
}

const char* HintDialog::ErrorText(bool japanese) { return japanese ? "広告の取得に失敗しました。" : "Failed to show help."; }

void HintDialog::ShowError() {
  hintText->text = ErrorText(DeviceIsJapanese());
  showHintUI();
  answerButton->SetActive(false);
}

void HintDialog::AnswerShown() {
  answerButton->SetActive(false);
  // This is a reference into the transform, so the assignment below moves the button; its height
  // is kept.
  engine::Vec3& position = closeButton->transform().localPosition;
  position = {0, position.y, 0};
}

void HintDialog::showHintUI() {
  confirmHintUI->SetActive(false);
  hintUI->SetActive(true);
}

void HintDialog::showText(const std::string& jHint, const std::string& eHint, const std::string& jAnswer,
                          const std::string& eAnswer) {
  const bool japanese = DeviceIsJapanese();
  hintText->text = japanese ? jHint : eHint;
  answerText->text = japanese ? jAnswer : eAnswer;
  // With a Japanese answer the answer button shows and the close button stands at x 180. With an
  // empty one the answer button goes and the close button sits at 0, even if eAnswer has text.
  const bool hasAnswer = !jAnswer.empty();
  answerButton->SetActive(hasAnswer);
  engine::Vec3& position = closeButton->transform().localPosition;
  position = {hasAnswer ? kCloseButtonXWithAnswer : 0.0f, position.y, 0};
}
