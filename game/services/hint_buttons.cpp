/*
 * Links the hint dialog's buttons to the services behind them. Yes asks AdmobManager for a
 * rewarded video and gets the outcome in onComplete, which fills and opens the hint view or shows
 * the error. No closes the dialog through GameManager, and the answer button works on the dialog
 * above it in the object tree.
 */
#include "game/services/hint_buttons.h"

#include "engine/data/type_registry.h"
#include "game/navigation/game_manager.h"
#include "game/services/admob_manager.h"
#include "game/services/hint_dialog.h"

void HintYesButton::Register(engine::TypeRegistry& registry) {
  registry.Add<HintYesButton>("HintYesButton")
      .Field("hintDialog", &HintYesButton::hintDialog, engine::FieldFlag::Required)
      .Method("OnClicked", &HintYesButton::OnClicked);
}

void HintYesButton::OnClicked() {
  AdmobManager::Instance()->ShowRewardBasedVideo(OnCompleteReward::Bind(this, &HintYesButton::onComplete));
}

void HintYesButton::onComplete(bool rewarded) {
  // The outcome may come long after the tap, when the dialog could be gone, or within OnClicked
  // itself when no video is ready.
  HintDialog* dialog = hintDialog.Get();
  if (!dialog) return;
  if (!rewarded) {
    dialog->ShowError();
    return;
  }
  // Texts first, then the view, so that it opens with the new hint in place.
  dialog->showHintMessage();
  dialog->showHintUI();
}

void HintNoButton::Register(engine::TypeRegistry& registry) {
  registry.Add<HintNoButton>("HintNoButton").Method("OnClicked", &HintNoButton::OnClicked);
}

void HintNoButton::OnClicked() { GameManager::Instance()->HideHintDialog(); }

void HintAnswerButton::Register(engine::TypeRegistry& registry) {
  registry.Add<HintAnswerButton>("HintAnswerButton")
      .Field("answerText", &HintAnswerButton::answerText, engine::FieldFlag::Required)
      .Method("OnClicked", &HintAnswerButton::OnClicked);
}

void HintAnswerButton::OnClicked() {
  if (engine::Text* answer = answerText.Get()) answer->gameObject().SetActive(true);
  // A bulb left on the dialog would promise more and do nothing.
  if (HintDialog* dialog = gameObject().GetComponentInParent<HintDialog>()) dialog->AnswerShown();
}
