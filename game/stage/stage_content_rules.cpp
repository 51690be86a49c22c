/*
 * Checks that scene content agrees with what the stage's code expects and reports each mismatch as
 * a problem text instead of stopping at the first. Scene takes one document and, if it holds the
 * stage's controllers, tests its locks, links, use spots, items and hint rows. StageEntries needs
 * the whole list of scenes, because an entry names another scene by its index. PuzzleFlagBehind
 * and ViewBehind follow a zoom spot to the view it opens, which lets a lock be compared with the
 * puzzle that releases it.
 */
#include "game/stage/stage_content_rules.h"

#include <set>

#include "game/stage/vorn_04_01_manager.h"
#include "game/stage/vorn_item_dialog.h"
#include "game/state/types.h"

namespace {

using Node = engine::ContentNode;
using SceneDoc = engine::ContentDoc;
using engine::EnumValue;
using engine::FieldOf;
using engine::Json;
using engine::StringOf;

}  // namespace

// Does the work behind the outer class, which just forwards to it; the lookups and the reporting
// come from ContentRules.
class StageContentRules::Rules : public engine::ContentRules {
 public:
  // Inside the initialiser the inner name is the parameter, which is moved from; the methods read
  // the member.
  Rules(const engine::TypeRegistry& types, std::vector<std::string> stageItems, std::vector<std::string>& problems)
      : ContentRules(types, problems), stageItems(std::move(stageItems)) {}

  // Stage entries of the stage select name the stage by the key it saves.
  void StageEntries(const std::vector<std::unique_ptr<SceneDoc>>& scenes) {
    // An index out of range or an empty slot counts as a scene without the stage, so the caller
    // can pass a bad index.
    auto holdsStage = [&](int index) {
      if (index < 0 || index >= static_cast<int>(scenes.size()) || !scenes[index]) return false;
      for (const auto& n : scenes[index]->Nodes())
        if (Comp(*n, "Vorn_04_01_Manager")) return true;
      return false;
    };
    for (const auto& scene : scenes) {
      if (!scene) continue;
      for (const auto& n : scene->Nodes()) {
        for (const char* type : {"StageSelectButton", "LoadingSceneManager"}) {
          const Json* c = Comp(*n, type);
          if (!c) continue;
          const bool loading = std::string_view(type) == "LoadingSceneManager";
          const Json* index = FieldOf(*c, "sceneIndex");
          // The fields' defaults: the loading scene loads scene 1.
          const int target = index && index->is_number_integer() ? index->get<int>() : (loading ? 1 : 0);
          // This holds for the loading scene too. After a bad number the title rules are skipped,
          // since holdsStage answers false for it.
          if (target < 0 || target >= static_cast<int>(scenes.size()))
            Problem(*n, type, "sceneIndex", "there is no scene number " + std::to_string(target));
          if (loading || !holdsStage(target)) continue;
          const Node* title = scene->Find(FieldOf(*c, "titleText"));
          const Json* text = title ? Comp(*title, "Text") : nullptr;
          const std::string shown = text ? StringOf(FieldOf(*text, "text")) : std::string();
          // The title must match the save key exactly. A missing title node or Text component is
          // compared as an empty string.
          if (shown != Vorn_04_01_Manager::STAGE_TITLE)
            Problem(*n, type, "titleText",
                    "the stage saves its cleared mark under \"" + Vorn_04_01_Manager::STAGE_TITLE +
                        "\", and this entry reads \"" + shown + "\": the mark would never show");
          else if (Comp(*title, "LocalizeText"))
            Problem(*n, type, "titleText", "the title is the save key of the mark and must not be localized");
        }
      }
    }
  }

  // The rules below read only scenes that hold the stage's controllers.
  void Scene(const SceneDoc& doc) {
    bool stage = false;
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components()) stage |= TypeName(c).rfind("Vorn_", 0) == 0;
    // The prefix includes the underscore, so a scene with just a VornHintDialog or a
    // VornItemDialog does not count as a stage scene.
    if (stage) Stage(doc);
  }

 private:
  // What the stage's controllers and hint tree bind beyond their declared values.
  void Stage(const SceneDoc& doc) {
    // Locks lead to the puzzles that open them.
    auto lock = [&](const Node& n, const Json& c, const char* zoomField, const std::string& want,
                    const std::string& what) {
      // The result is empty when the field leads to no view, or to a view without a puzzle known
      // to PuzzleFlagBehind; the report then says "no flag".
      const std::string got = PuzzleFlagBehind(doc, FieldOf(c, zoomField));
      if (got != want)
        Problem(n, TypeName(c), zoomField,
                "leads to a puzzle that sets " + (got.empty() ? std::string("no flag") : got) + ", but " + what +
                    " waits for " + want);
    };
    // Each of these chests has two locks, tested apart: topLogic must be the flag set behind
    // zoomTopBeforeButton, and btmLogic the one set behind zoomBtmBeforeButton.
    for (const char* chest : {"Vorn_01_01_02_Manager", "Vorn_01_03_03_Manager", "Vorn_02_02_02_02_Manager"})
      EachComponent(doc, chest, [&](const Node& n, const Json& c) {
        lock(n, c, "zoomTopBeforeButton", EnumValue(FieldOf(c, "topLogic"), LogicFlags::LogicFlag001), "topLogic");
        lock(n, c, "zoomBtmBeforeButton", EnumValue(FieldOf(c, "btmLogic"), LogicFlags::LogicFlag001), "btmLogic");
      });
    EachComponent(doc, "GetAfterFlagRoomManager", [&](const Node& n, const Json& c) {
      const Json* flagParam = FieldOf(c, "flagParam");
      // The zoom spot is optional here: without the field there is no way to a puzzle to compare.
      if (FieldOf(c, "zoomLogicArea"))
        lock(n, c, "zoomLogicArea",
             EnumValue(flagParam ? FieldOf(*flagParam, "LogicFlag") : nullptr, LogicFlags::LogicFlag001), "the item");
    });
    // What the stage's code reads by name, through a zoom spot: a flag is the
    // one the puzzle behind it sets, an item the one the keyhole behind it takes.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const engine::TypeInfo* t = c.is_object() ? types.Find(TypeName(c)) : nullptr; t; t = t->base)
          for (const engine::CodeRead& r : t->reads) {
            // The loop climbs from the component's own type through its bases, so a read declared
            // on a base class is tested for a derived controller as well.
            if (r.type == typeid(LogicFlags)) {
              lock(*n, c, r.through.c_str(), r.value, "the code of " + t->name);
            } else if (r.type == typeid(ItemTypes)) {
              // An item read goes one step further than a flag: the view must hold a
              // UseRoomManager whose useParam takes that item. A break anywhere on the way leaves
              // param null and is reported like a wrong item.
              const Node* keyhole = ViewBehind(doc, FieldOf(c, r.through.c_str()));
              const Json* use = keyhole ? Comp(*keyhole, "UseRoomManager") : nullptr;
              const Json* param = use ? FieldOf(*use, "useParam") : nullptr;
              if (!param || EnumValue(FieldOf(*param, "ItemType"), ItemTypes::Item001) != r.value)
                Problem(*n, TypeName(c), r.through, "the keyhole it leads to must take " + r.value);
            }
          }
    // The zoom argument tells how the field names the view: true goes through the ZoomButton at
    // that path to its destinationRoom, false takes the path as the view itself.
    auto leadsToView = [&](const char* type, const char* field, bool zoom, const char* controller, const char* what) {
      EachComponent(doc, type, [&](const Node& n, const Json& c) {
        const Node* dest = zoom ? ViewBehind(doc, FieldOf(c, field)) : doc.Find(FieldOf(c, field));
        if (!dest || !Comp(*dest, controller)) Problem(n, type, field, std::string("must lead to ") + what);
      });
    };
    leadsToView("Vorn_02_02_01_Manager", "destRoom", false, "Vorn_03_Manager", "the small room (Vorn_03_Manager)");
    leadsToView("Vorn_02_03_03_02_Manager", "outButton", true, "Vorn_04_01_Manager",
                "the ceiling (Vorn_04_01_Manager)");
    EachComponent(doc, "RoomManager", [&](const Node& n, const Json& c) {
      const Node* init = doc.Find(FieldOf(c, "initRoom"));
      if (!init || !Comp(*init, "Vorn_01_01_Manager"))
        Problem(n, "RoomManager", "initRoom", "the stage starts on the view of Vorn_01_01_Manager");
    });
    EachComponent(doc, "Vorn_04_01_Manager", [&](const Node& n, const Json& c) {
      std::string dialog;
      // If no GameManager is found the name stays empty, and a clearDialog set on the controller
      // is then reported.
      EachComponent(doc, "GameManager",
                    [&](const Node&, const Json& g) { dialog = StringOf(FieldOf(g, "clearDialog")); });
      if (StringOf(FieldOf(c, "clearDialog")) != dialog)
        Problem(n, "Vorn_04_01_Manager", "clearDialog", "must be the game screen's clear dialog " + dialog);
    });

    // The chain's use spots keep their item's Used state, which the hint
    // tree and several controllers test.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const auto& [key, value] : c.items())
          Records(value, key, [&](const std::string& where, const Json& record) {
            // Just an explicit false is reported; a record without the field passes.
            if (const Json* r = FieldOf(record, "RemoveItem"); r && r->is_boolean() && !r->get<bool>())
              Problem(*n, TypeName(c), where + ".RemoveItem",
                      "is false: the item would never be Used, and the hints and the stage test that");
          });

    // The door cannot be passed before its key is used.
    EachComponent(doc, "DoorAfterUseRoomManager", [&](const Node& n, const Json& c) {
      const std::string open = StringOf(FieldOf(c, "openButton")), after = StringOf(FieldOf(c, "afterInputUI"));
      const Node* button = doc.Find(open);
      // Being inside means lying below afterInputUI: a button that is that object itself is
      // reported too, as is an empty afterInputUI.
      if (!button || after.empty() || !button->Within(after) || button->path == after)
        Problem(n, TypeName(c), "openButton", "must lie inside afterInputUI, or the door opens before the key is used");
    });

    Items(doc);
    HintRows(doc);
  }

  // The hint tree shows the first row not passed: every row but the last
  // needs a pass, and the last none, or the rows after it could never show.
  void HintRows(const SceneDoc& doc) {
    EachComponent(doc, "VornHintDialog", [&](const Node& n, const Json& c) {
      const Json* rows = FieldOf(c, "rows");
      if (!rows || !rows->is_array() || rows->empty()) {
        Problem(n, "VornHintDialog", "rows", "has no rows: the hint dialog would show nothing");
        return;
      }
      // With three rows, rows[0] and rows[1] need a pass and rows[2] must have none. A single row
      // is the last one at once, so it must have none either.
      for (std::size_t i = 0; i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        bool passes = false;
        // One non-empty list of the three is enough to make a row passable.
        for (const char* kind : {"got", "used", "cleared"})
          if (const Json* list = FieldOf(row, kind); list && list->is_array() && !list->empty()) passes = true;
        const bool last = i + 1 == rows->size();
        const std::string where = "rows[" + std::to_string(i) + "]";
        if (!last && !passes)
          Problem(n, "VornHintDialog", where, "has nothing that passes it (got, used, cleared): no later row would show");
        if (last && passes)
          Problem(n, "VornHintDialog", where, "is the last row and can be passed: once it is, no hint shows");
      }
    });
  }

  // The flag set by the puzzle of the view that a zoom spot leads to.
  std::string PuzzleFlagBehind(const SceneDoc& doc, const Json* zoomPath) const {
    const Node* view = ViewBehind(doc, zoomPath);
    if (!view) return "";
    // Two kinds of puzzle are known. An order puzzle keeps the flag on its own controller and is
    // tried first; a logic puzzle keeps it on the check button its controller names.
    if (const Json* order = Comp(*view, "MoveAfterOrderLogicRoomManager"))
      return EnumValue(FieldOf(*order, "logicFlag"), LogicFlags::LogicFlag001);
    const Json* logic = Comp(*view, "LogicBaseRoomManager");
    const Node* check = logic ? doc.Find(FieldOf(*logic, "logicCheckButton")) : nullptr;
    const Json* c = check ? Comp(*check, "LogicCheckBaseButton") : nullptr;
    // An empty name stands for a view where no puzzle was found, and callers compare it like a
    // flag.
    return c ? EnumValue(FieldOf(*c, "logicFlag"), LogicFlags::LogicFlag001) : "";
  }

  const Node* ViewBehind(const SceneDoc& doc, const Json* zoomPath) const {
    // Null when the path finds no node or the node has no ZoomButton. Callers turn that into a
    // problem or an empty flag name, so it must not be dereferenced unchecked.
    const Node* zoom = doc.Find(zoomPath);
    const Json* z = zoom ? Comp(*zoom, "ZoomButton") : nullptr;
    return z ? doc.Find(FieldOf(*z, "destinationRoom")) : nullptr;
  }

  // Every stage item can be had, and has its picture.
  void Items(const SceneDoc& doc) {
    // Collects item names from pick-up buttons, items left after a use, pick-up records and
    // recipes. Several sources for one item do no harm in a set.
    std::set<std::string> given;
    bool itemDialog = false;
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components()) {
        itemDialog |= IsA(c, "VornItemDialog");
        if (IsA(c, "ItemGotButton")) given.insert(EnumValue(FieldOf(c, "item"), ItemTypes::Item001));
        for (const auto& [key, value] : c.items())
          Records(value, key, [&](const std::string& where, const Json& record) {
            if (const Json* got = FieldOf(record, "ItemGotAfterUsed")) given.insert(EnumValue(got, ItemTypes::None));
            // Pick-up records are the get… fields; a view that only reads one
            // (the small room's lemon) names an item that is given elsewhere.
            if (where.rfind("get", 0) == 0 && record.contains("ItemType") && record.contains("GetButton"))
              given.insert(EnumValue(FieldOf(record, "ItemType"), ItemTypes::Item001));
          });
      }
    // Recipe results count only in a scene that has the item dialog. Each is taken as given, with
    // no test here that its ingredients can be had.
    if (itemDialog)
      for (const VornItemDialog::Recipe& recipe : VornItemDialog::kRecipes) given.insert(engine::EnumName(recipe.result));
    EachComponent(doc, "ItemManager", [&](const Node& n, const Json& c) {
      // Missing items are reported on the ItemManager, so a scene without one gets no report about
      // them.
      for (const std::string& item : stageItems)
        if (!given.count(item)) Problem(n, "", "", item + " is given nowhere: the stage cannot be finished");
      const Json* images = FieldOf(c, "itemImages");
      // Only the number of pictures is tested, not the entries: for 10 stage items, 9 pictures are
      // reported and 12 pass.
      if (!images || !images->is_array() || images->size() < stageItems.size())
        Problem(n, "ItemManager", "itemImages",
                "needs a picture for each of the " + std::to_string(stageItems.size()) + " stage items");
    });
  }

  std::vector<std::string> stageItems;
};

StageContentRules::StageContentRules(const engine::TypeRegistry& types, std::vector<std::string> stageItems,
                                     std::vector<std::string>& problems)
    : rules(std::make_unique<Rules>(types, std::move(stageItems), problems)) {}

// Defined here because destroying the owned Rules needs its complete type, which only this source
// file has.
StageContentRules::~StageContentRules() = default;

void StageContentRules::Scene(const engine::ContentDoc& doc) { rules->Scene(doc); }

// Takes all scenes in index order, since the position in the list is what sceneIndex refers to;
// empty slots are allowed and must keep their place.
void StageContentRules::StageEntries(const std::vector<std::unique_ptr<engine::ContentDoc>>& scenes) {
  rules->StageEntries(scenes);
}
