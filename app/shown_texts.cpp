/*
 * Lists the texts the content can show, each with the font, size and width it is drawn at, by
 * building every scene without running it. The walk over the objects collects label texts and, on
 * the way, the hint dialog's two labels and its rows. The rows' texts are sized by those labels,
 * so they are added only after the last scene. The dialog's error texts and the save notice, which
 * come from code, close the list.
 */
#include "app/shown_texts.h"

#include <cmath>
#include <functional>
#include <optional>

#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "engine/core/runtime.h"
#include "engine/data/enum_traits.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui.h"
#include "game/frontend/localize_text.h"
#include "game/services/hint_dialog.h"
#include "game/services/save_notice.h"
#include "game/stage/vorn_hint_dialog.h"

namespace app {
namespace {

// A label as the renderer sizes it: its font size and width times its scale on the canvas.
struct Label {
  std::string path;
  std::string font;
  float fontSize = 0;
  bool wrap = true;
  float width = 0;
};

Label LabelOf(const engine::GameObject& object, const engine::Text& text) {
  const engine::Affine2 m = object.transform().LocalToCanvas();
  // The length of (b, d) does not change when the label is turned: 0.6 and 0.8 still give a scale
  // of 1, where d alone would give 0.8. With a scale of 2, a 30 unit font and a 200 unit width
  // become 60 and 400.
  const float scale = std::hypot(m.b, m.d);
  return {object.Path(), text.font, text.fontSize * scale, text.wrap, object.transform().size.x * scale};
}

// Visits a parent before its children and filters nothing, so the visitor itself must skip objects
// it has no use for.
void EachObject(const engine::GameObject& object, const std::function<void(const engine::GameObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) EachObject(*child, visit);
}

}  // namespace

engine::ErrorOr<std::vector<ShownText>> ShownTexts(const engine::TypeRegistry& types,
                                                   const std::filesystem::path& contentDir) {
  engine::SceneLoader loader(types, contentDir);
  if (const auto errors = loader.ReadSceneList(); !errors.empty()) return engine::Error(errors.front());
  // Building needs a runtime to own the objects; nothing is attached or run.
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  // Declared after the loader, platform and sound it is given, so it is destroyed before them.
  engine::Runtime runtime(types, loader, engine::Services{&platform, &sound, nullptr});
  std::vector<ShownText> out;
  // Drops empty texts, so callers need no test of their own. The font is passed apart from the
  // label because a localized entry brings its own, while size, wrapping and width stay the
  // label's.
  const auto add = [&](const Label& label, const std::string& where, const std::string& font, const std::string& text) {
    if (!text.empty()) out.push_back({where, text, font, label.fontSize, label.wrap, label.width});
  };
  // These hold copies because each built scene is gone after its turn of the loop. If several
  // dialogs qualify, the last one visited supplies the labels.
  std::optional<Label> hint, answer;
  std::vector<StageHintRow> rows;
  for (int i = 0; i < loader.SceneCount(); ++i) {
    const engine::BuiltScene scene = loader.Build(runtime, i);
    // One scene that fails to build fails the whole call, and the texts gathered so far are
    // dropped.
    if (!scene.errors.empty()) return engine::Error(scene.errors.front());
    for (const auto& root : scene.roots) {
      EachObject(*root, [&](const engine::GameObject& object) {
        if (const auto* dialog = object.GetComponent<HintDialog>(); dialog && dialog->HintLabel() && dialog->AnswerLabel()) {
          hint = LabelOf(dialog->HintLabel()->gameObject(), *dialog->HintLabel());
          answer = LabelOf(dialog->AnswerLabel()->gameObject(), *dialog->AnswerLabel());
          if (const auto* tree = object.GetComponent<VornHintDialog>()) rows = tree->Rows();
        }
        const auto* text = object.GetComponent<engine::Text>();
        if (!text) return;
        const Label label = LabelOf(object, *text);
        if (const auto* localized = object.GetComponent<LocalizeText>()) {
          // The entry replaces the label's font and text when the label starts.
          for (const TextData& entry : localized->Entries())
            add(label, label.path + " (" + engine::EnumName(entry.Language) + ")", entry.font, entry.message);
        } else {
          add(label, label.path, text->font, text->text);
        }
      });
    }
  }
  if (!hint || !answer) return engine::Error("no scene has a hint dialog with its hint and answer labels");
  int row = 0;
  for (const StageHintRow& r : rows) {
    // The number starts at 1 and advances for a row with blank texts too, so it stays the row's
    // position in the dialog's list.
    const std::string where = "hint row " + std::to_string(++row);
    add(*hint, where + " hint (Japanese)", hint->font, r.jHint);
    add(*hint, where + " hint (English)", hint->font, r.eHint);
    add(*answer, where + " answer (Japanese)", answer->font, r.jAnswer);
    add(*answer, where + " answer (English)", answer->font, r.eAnswer);
  }
  // Added even when there are no rows, and sized as the hint label.
  add(*hint, "hint error (Japanese)", hint->font, HintDialog::ErrorText(true));
  add(*hint, "hint error (English)", hint->font, HintDialog::ErrorText(false));
  // No scene object is measured for the notice, so a label is made up for it: the default font of
  // a Text, no wrapping and the full canvas width.
  const Label notice{"save notice", engine::Text().font, SaveNotice::kFontSize, false, engine::Runtime::kCanvasWidth};
  for (const auto language : {engine::SystemLanguage::Japanese, engine::SystemLanguage::English})
    add(notice, "save notice (" + engine::EnumName(language) + ")", notice.font,
        SaveNotice::Message(engine::ProgressState::NotOpen, language));
  return out;
}

}  // namespace app
