/*
 * Turns the state of the save store into a one-line notice. Install creates an object that
 * survives scene loads, Start gives it a band and a label, and Update polls the state. Refresh
 * compares the new message with shownText and touches the band and the label only on a change; an
 * empty message hides both.
 */
#include "game/services/save_notice.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kBandHeight = 48;
const engine::Color kBandColor{0.1f, 0.1f, 0.12f, 0.8f};
const engine::Color kTextColor{1, 0.9f, 0.55f, 1};

}  // namespace

void SaveNotice::Register(engine::TypeRegistry& registry) { registry.Add<SaveNotice>("SaveNotice"); }

SaveNotice& SaveNotice::Install(engine::Runtime& runtime) {
  engine::GameObject& root = runtime.CreateObject("SaveNotice");
  root.DontDestroyOnLoad();
  root.transform().localPosition = {engine::Runtime::kCanvasWidth / 2, kBandHeight / 2, 0};
  root.transform().size = {engine::Runtime::kCanvasWidth, kBandHeight};
  return *root.AddComponent<SaveNotice>();
}

std::string SaveNotice::Message(engine::ProgressState state, engine::SystemLanguage language) {
  // Kept is the one state without words; the others share a single message.
  if (state == engine::ProgressState::Kept) return {};
  const bool japanese = language == engine::SystemLanguage::Japanese;
  return japanese ? "進行状況は保存されていません" : "Progress is not being saved";
}

void SaveNotice::Start() {
  band = gameObject().AddComponent<engine::Image>();
  band->color = kBandColor;
  band->tapTarget = false;
  label = gameObject().AddComponent<engine::Text>();
  label->fontSize = kFontSize;
  label->color = kTextColor;
  label->wrap = false;
  // Hidden by hand: shownText starts empty, so while progress is kept the first Refresh sees no
  // change and would leave them visible.
  band->shown = label->shown = false;
  Refresh();
}

void SaveNotice::Update() { Refresh(); }

void SaveNotice::Refresh() {
  engine::Runtime& runtime = gameObject().GetRuntime();
  // A store that waits to be opened has lost nothing yet: opening it here,
  // in the first frame, would only make that frame wait for the database.
  const engine::SaveStore* store = runtime.OpenedSaveStore();
  // With no open store, one that is still waiting counts as Kept and shows nothing; otherwise the
  // state is NotOpen and the notice appears.
  const engine::ProgressState state = store                       ? store->Progress()
                                      : runtime.SaveStoreWaiting() ? engine::ProgressState::Kept
                                                                   : engine::ProgressState::NotOpen;
  std::string text = Message(state, engine::DeviceLanguage(runtime.GetPlatform()));
  if (text == shownText) return;
  shownText = std::move(text);
  label->text = shownText;
  label->shown = !shownText.empty();
  band->shown = !shownText.empty();
}
