#pragma once
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/services/hint_dialog.h"

namespace engine {
class TypeRegistry;
}

// Yes of the confirmation view: a rewarded video buys the hint. The hint is
// computed when the reward arrives, from the progress at that moment; when no
// video can be shown the dialog shows its error text.
class HintYesButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void onComplete(bool rewarded);

 protected:
  engine::Ref<HintDialog> hintDialog;
};

// No of the confirmation view: closes the dialog.
class HintNoButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
};

// Reveals the answer under the hint.
class HintAnswerButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();

 protected:
  engine::Ref<engine::Text> answerText;
};
