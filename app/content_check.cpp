/*
 * Checks scene files for mistakes that still let a scene load but would spoil the game: absent
 * assets, puzzles that cannot be solved or start solved, flags nothing sets, views without a way
 * in or back, and stage wiring that contradicts the code. CheckContent turns each scene that built
 * into a flat list of nodes with paths, and one Checker runs its groups of checks over that list,
 * adding lines of text to a shared problem list. The stage select entries come last, because they
 * refer to other scenes by number and need the whole list. The checks read raw JSON, so an unset
 * field has to be read as the default that the code would use.
 */
#include "app/content_check.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/data/enum_traits.h"
#include "engine/data/scene_files.h"
#include "engine/data/scene_loader.h"
#include "game/puzzles/order_button_types.h"
#include "game/stage/vorn_04_01_manager.h"
#include "game/state/types.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Sound names the game's code plays when a scene leaves the field unset.
const std::array<const char*, 6> kDefaultSounds = {"input", "correct", "incorrect", "item", "sickle", "water"};
// Field names whose string value is taken as a sound name. They match at any depth inside a
// component, since Asset passes on the innermost key.
const std::set<std::string> kSoundFields = {"Sound", "clickSound", "correctSound", "incorrectSound"};
// The value list of each dial kind.
const std::map<std::string, std::string> kDialValues = {
    {"ImageLogicButton", "sprites"},     {"LetterLogicButton", "letters"}, {"ColorLogicButton", "colors"},
    {"MoveLogicButton", "movePositions"}, {"RoundLogicButton", "degrees"}, {"ScaleLogicButton", "scales"}};
constexpr int kStageItems = 25;  // Item001 to Item025

// The size test comes first because the subtraction after it would wrap around for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Enumeration values may be written as names or as numbers; both read as names.
template <typename E>
std::string EnumValue(const Json* v, E fallback) {
  // Callers compare the results as text, so a number is turned into its name here. A string is
  // returned as written, and a missing value or one of another kind gives the name of the
  // fallback, which callers set to the field's default.
  if (v && v->is_number_integer()) return engine::EnumName(static_cast<E>(v->get<int>()));
  if (v && v->is_string()) return v->get<std::string>();
  return engine::EnumName(fallback);
}

// Returns a pointer into the given object, valid as long as that JSON lives, or null when the key
// is absent. A value that is not an object has no keys and gives null as well.
const Json* Field(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A missing value, a value of another kind and an empty string all read as "", so callers cannot
// tell them apart.
std::string Str(const Json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

// One object of a scene file, includes expanded, as the loader will build it.
struct Node {
  // The names from the top object down, each after a slash, as in "/Canvas/Title". References in
  // scene files are looked up by this text.
  std::string path;
  // The file that the object was written in, which for an included object differs from the scene's
  // own file. Problems are reported against it.
  std::string file;
  // Points into a document that the SceneDoc's reader has read; the node does not own it.
  const Json* data = nullptr;
  // Null for a top-level object.
  const Node* parent = nullptr;

  const Json& Components() const {
    // A shared empty array gives the reference something lasting to refer to when an object has no
    // components, so callers can loop without a test.
    static const Json none = Json::array();
    auto it = data->find("components");
    return it != data->end() && it->is_array() ? *it : none;
  }
  bool ActiveAtLaunch() const {
    // An object shows only if its ancestors are active too, so the walk goes up to the top. An
    // "active" field that is absent or not a boolean counts as active.
    for (const Node* n = this; n; n = n->parent) {
      auto it = n->data->find("active");
      if (it != n->data->end() && it->is_boolean() && !it->get<bool>()) return false;
    }
    return true;
  }
  // True for the ancestor itself as well as for what lies below it. The slash test keeps siblings
  // with a common prefix apart: "/A/Room10" begins with "/A/Room1", but its character at index 8
  // is "0", not "/", so it is not within.
  bool Within(const std::string& ancestor) const {
    return path == ancestor || (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
                                path[ancestor.size()] == '/');
  }
};

// One scene flattened into nodes, with an index by path. Nodes live on the heap and are held by
// pointer, so the parent links and the index stay valid while the list grows.
class SceneDoc {
 public:
  // The loader has already reported anything malformed; such parts are skipped.
  SceneDoc(const std::filesystem::path& contentDir, const std::string& file) : reader(contentDir) {
    std::string error;
    const Json* doc = reader.Read(file, error);
    // A file that cannot be read or has no objects leaves the document empty, and checks that loop
    // over its nodes then find nothing.
    if (doc && doc->is_object() && doc->contains("objects")) List((*doc)["objects"], nullptr, file);
  }

  const Node* Find(const std::string& path) const {
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
  }
  // Takes the result of Field directly: a null pointer or a value that is not a string finds
  // nothing, so callers need one null test for an unset, malformed or dangling reference.
  const Node* Find(const Json* path) const { return path && path->is_string() ? Find(path->get<std::string>()) : nullptr; }
  const std::vector<std::unique_ptr<Node>>& Nodes() const { return nodes; }

 private:
  // Adds a list of objects depth first, so a parent stands before its children. The reader expands
  // includes and tells in which file each item was found; that file is handed down, so nested
  // includes are read relative to the right place and reported under it.
  void List(const Json& list, const Node* parent, const std::string& file) {
    reader.EachObject(list, file, parent ? parent->path : "", [&](const Json& item, const std::string& in, const std::string&) {
      if (!item.is_object()) return;
      const std::string name = Str(Field(item, "name"));
      // Returning here drops the children of a nameless object too, as they would have no path.
      if (name.empty()) return;
      auto node = std::make_unique<Node>();
      node->path = (parent ? parent->path : std::string()) + "/" + name;
      node->file = reader.Display(in);
      node->data = &item;
      node->parent = parent;
      const Node* added = node.get();
      // If two objects share a path, the index keeps the first, because emplace does not replace
      // an entry. Both remain in the node list, so loops over the nodes still check the second.
      byPath.emplace(node->path, added);
      nodes.push_back(std::move(node));
      if (item.contains("children")) List(item["children"], added, in);
    });
  }

  // Declared before the nodes, so it is destroyed after them: their data pointers lead into
  // documents it has read.
  engine::SceneFileReader reader;
  std::vector<std::unique_ptr<Node>> nodes;
  std::map<std::string, const Node*> byPath;
};

// Collects problems from one scene after another. DefaultSounds and Scene do not depend on other
// scenes; StageEntries needs the documents of the whole list. It keeps the type registry by
// reference, so the registry must outlive it.
class Checker {
 public:
  Checker(const engine::TypeRegistry& types, const std::filesystem::path& contentDir)
      : types(types), contentDir(contentDir) {
    Json fontTable;
    std::string error;
    // Fonts are checked only when a table exists and parses. Without one, hasFontTable stays false
    // and font names go unreported, instead of each being called unknown.
    hasFontTable = std::filesystem::exists(contentDir / "fonts.json") &&
                   engine::ReadJsonFile(contentDir / "fonts.json", "fonts.json", fontTable, error);
    if (hasFontTable && fontTable.contains("fonts") && fontTable["fonts"].is_object())
      for (const auto& [name, _] : fontTable["fonts"].items()) fonts.insert(name);
  }

  std::vector<std::string> problems;

  void DefaultSounds() {
    for (const char* name : kDefaultSounds)
      if (!std::filesystem::exists(contentDir / "sounds" / (std::string(name) + ".wav")))
        problems.push_back((contentDir / "sounds").string() + ": the code plays \"" + name + "\", and sounds/" + name +
                           ".wav does not exist");
  }

  void Scene(const SceneDoc& doc) {
    Assets(doc);
    Expected(doc);
    Puzzles(doc);
    Flags(doc);
    House(doc);
    Screens(doc);
    bool stage = false;
    // The stage checks demand particular controllers, so they run only if some component's type
    // starts with "Vorn_". The underscore counts: "VornItemDialog" alone does not make a scene a
    // stage.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components()) stage |= TypeName(c).rfind("Vorn_", 0) == 0;
    if (stage) Stage(doc);
  }

  // Stage entries of the stage select name the stage by the key it saves.
  void StageEntries(const std::vector<std::unique_ptr<SceneDoc>>& scenes) {
    // Tells whether a scene number belongs to a scene with the stage's ceiling controller. Numbers
    // out of range and scenes that did not build, held as null, answer no, so nothing further is
    // asked of entries leading there.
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
          const Json* index = Field(*c, "sceneIndex");
          // The fields' defaults: the loading scene loads scene 1.
          const int target = index && index->is_number_integer() ? index->get<int>() : (loading ? 1 : 0);
          if (target < 0 || target >= static_cast<int>(scenes.size()))
            Problem(*n, type, "sceneIndex", "there is no scene number " + std::to_string(target));
          // A loading scene has no title to compare, and the title rule concerns only entries
          // whose target holds the stage.
          if (loading || !holdsStage(target)) continue;
          // The title is compared as the Text component holds it in the file. A missing title
          // object or Text reads as an empty string and is reported as a mismatch.
          const Node* title = scene->Find(Field(*c, "titleText"));
          const Json* text = title ? Comp(*title, "Text") : nullptr;
          const std::string shown = text ? Str(Field(*text, "text")) : std::string();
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

 private:
  // -- helpers
  std::string TypeName(const Json& component) const { return Str(Field(component, "type")); }

  // Follows inheritance, so a check written for a base type also covers the types derived from it.
  // A name that the registry does not know answers false.
  bool IsA(const Json& component, const char* base) const {
    const engine::TypeInfo* t = types.Find(TypeName(component));
    const engine::TypeInfo* b = types.Find(base);
    return t && b && t->IsA(*b);
  }

  // Gives the first component that is of the type or derived from it; a second one on the same
  // object is not looked at. The pointer leads into the scene's JSON.
  const Json* Comp(const Node& n, const char* base) const {
    for (const Json& c : n.Components())
      if (c.is_object() && IsA(c, base)) return &c;
    return nullptr;
  }

  // Builds "file: path/Type.field: what", leaving out the type or field when empty. A bad font on
  // a title would read "file: /Canvas/Title/Text.font: ...". Flags builds its own lines with the
  // same beginning.
  void Problem(const Node& n, const std::string& type, const std::string& field, const std::string& what) {
    std::string where = n.path;
    if (!type.empty()) where += "/" + type;
    if (!field.empty()) where += "." + field;
    problems.push_back(n.file + ": " + where + ": " + what);
  }

  template <typename Visit>
  void EachComponent(const SceneDoc& doc, const char* base, Visit visit) const {
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        if (c.is_object() && IsA(c, base)) visit(*n, c);
  }

  // -- pictures, sounds and fonts
  void Assets(const SceneDoc& doc) {
    // Walks each field of each component whatever its type, so a new component type gets its
    // pictures, sounds and fonts checked without a change here. The "type" and "onClick" fields
    // are left out, as their strings are not taken for assets.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const auto& [key, value] : c.items())
          if (key != "type" && key != "onClick") Asset(*n, TypeName(c), key, key, value);
  }

  void Asset(const Node& n, const std::string& type, const std::string& where, const std::string& key,
             const Json& value) {
    // Array elements keep the key of the array, while object members bring their own. So the
    // second entry of "sprites" is reported as "sprites[1]" but tested under the key "sprites",
    // where its .svg or .png ending marks it as a picture.
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i)
        Asset(n, type, where + "[" + std::to_string(i) + "]", key, value[i]);
    } else if (value.is_object()) {
      for (const auto& [k, v] : value.items()) Asset(n, type, where + "." + k, k, v);
    } else if (value.is_string()) {
      const std::string s = value.get<std::string>();
      // An empty string counts as no asset chosen; without this return an empty sound field would
      // be looked up as "sounds/.wav".
      if (s.empty()) return;
      // Under the key "sprite" any string must be an existing file, whatever its ending. Elsewhere
      // the ending decides, so ordinary text is not mistaken for a picture.
      if ((key == "sprite" || EndsWith(s, ".svg") || EndsWith(s, ".png")) && !std::filesystem::exists(contentDir / s))
        Problem(n, type, where, "picture \"" + s + "\" does not exist");
      if (kSoundFields.count(key) && !std::filesystem::exists(contentDir / "sounds" / (s + ".wav")))
        Problem(n, type, where, "sound \"" + s + "\" has no file sounds/" + s + ".wav");
      if (key == "font" && hasFontTable && !fonts.count(s))
        Problem(n, type, where, "font \"" + s + "\" is not in fonts.json");
    }
  }

  // -- the values that the types' code declares it relies on
  void Expected(const SceneDoc& doc) {
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const engine::TypeInfo* t = c.is_object() ? types.Find(TypeName(c)) : nullptr; t; t = t->base)
          for (const engine::ExpectedValue& e : t->expected) {
            const Json* value = &c;
            // Follows a dotted field name one part per turn. For "useParam.ItemType", 17
            // characters long, the first turn takes "useParam" and sets the position to 9; the
            // second finds no further dot, takes "ItemType" and sets it to 18, which ends the
            // loop. A missing part makes the value null, reported as "unset".
            for (std::size_t at = 0; value && at <= e.field.size();) {
              const std::size_t dot = std::min(e.field.find('.', at), e.field.size());
              value = value->is_object() ? Field(*value, e.field.substr(at, dot - at).c_str()) : nullptr;
              at = dot + 1;
            }
            const std::string got = value ? e.nameOf(*value) : "unset";
            if (got != e.value)
              Problem(*n, TypeName(c), e.field, "is " + got + "; the code of " + t->name + " expects " + e.value);
          }
  }

  // -- puzzles
  void Puzzles(const SceneDoc& doc) {
    EachComponent(doc, "LogicCheckBaseButton", [&](const Node& n, const Json& c) { CodePuzzle(doc, n, c); });
    EachComponent(doc, "MoveAfterOrderLogicRoomManager", [&](const Node& n, const Json& c) { OrderPuzzle(doc, n, c); });
  }

  // Checks a puzzle in which each dial has an answer, the index into that dial's list of values.
  // Answers and dials are matched by position, so too few answers end the check at once; surplus
  // answers are not reported.
  void CodePuzzle(const SceneDoc& doc, const Node& n, const Json& c) {
    const std::string type = TypeName(c);
    const Json* buttons = Field(c, "buttons");
    const Json* answers = Field(c, "answers");
    const std::size_t dials = buttons && buttons->is_array() ? buttons->size() : 0;
    const std::size_t given = answers && answers->is_array() ? answers->size() : 0;
    if (given < dials) {
      Problem(n, type, "answers", std::to_string(given) + " answers for " + std::to_string(dials) + " dials");
      return;
    }
    // Stays true while the answers looked at are 0, the index a dial starts on. Answers 0, 0, 0
    // would be solved before a tap, whereas 0, 2, 0 would not. A puzzle without dials starts as
    // false and is not reported here.
    bool atStart = dials > 0;
    for (std::size_t i = 0; i < dials; ++i) {
      const Node* dial = doc.Find(&(*buttons)[i]);
      const Json* d = dial ? Comp(*dial, "LogicBaseButton") : nullptr;
      if (!d) continue;  // the loader reports a reference without its component
      const std::string kind = DialKind(*d);
      // The empty kind must be caught first, because at() throws for a name that is not in the
      // table. Such a dial then has no values and is reported below.
      const Json* values = kind.empty() ? nullptr : Field(*d, kDialValues.at(kind).c_str());
      const int count = values && values->is_array() ? static_cast<int>(values->size()) : 0;
      // An answer that is not a whole number becomes -1, which fits no dial, so the range test
      // below reports it. A dial with four values accepts 0 to 3.
      const int answer = (*answers)[i].is_number_integer() ? (*answers)[i].get<int>() : -1;
      if (count == 0) {
        Problem(*dial, TypeName(*d), kind.empty() ? "" : kDialValues.at(kind), "a dial needs at least one value");
        atStart = false;
        continue;
      }
      if (answer < 0 || answer >= count)
        Problem(n, type, "answers[" + std::to_string(i) + "]",
                "answer " + std::to_string(answer) + " does not fit dial " + dial->path + ", which has " +
                    std::to_string(count) + " values");
      atStart &= answer == 0;
      FirstValue(doc, *dial, *d, kind, (*values)[0]);
    }
    if (atStart) Problem(n, type, "answers", "the dials start on the answer: the puzzle is solved without a tap");
  }

  // Climbs from the dial's own type through its bases to the first one in the table, so a derived
  // dial is checked like the kind it extends. An empty result means that none was found.
  std::string DialKind(const Json& dial) const {
    for (const engine::TypeInfo* t = types.Find(TypeName(dial)); t; t = t->base)
      if (kDialValues.count(t->name)) return t->name;
    return "";
  }

  // A dial shows nothing of its own until it is first tapped or reset: the
  // scene must draw its first value, or the puzzle reads wrong at the start.
  void FirstValue(const SceneDoc& doc, const Node& dial, const Json& d, const std::string& kind, const Json& first) {
    auto shown = [&](const char* field) { return doc.Find(Field(d, field)); };
    auto report = [&](const std::string& is) {
      Problem(dial, kind, "", "shows " + is + " before its first tap, not its first value " + first.dump());
    };
    if (kind == "ImageLogicButton" || kind == "ColorLogicButton") {
      // The first letter is enough to tell the two kinds in this branch apart: "I" for
      // ImageLogicButton, otherwise ColorLogicButton.
      const Node* target = shown(kind[0] == 'I' ? "buttonImage" : "colorImage");
      const Json* image = target ? Comp(*target, "Image") : nullptr;
      if (!image) return;
      if (kind[0] == 'I') {
        if (Str(Field(*image, "sprite")) != Str(&first)) report("\"" + Str(Field(*image, "sprite")) + "\"");
      } else if (!SameNumbers(Field(*image, "color"), first, {1, 1, 1, 1})) {
        report("colour " + (Field(*image, "color") ? Field(*image, "color")->dump() : std::string("[1,1,1,1]")));
      }
    } else if (kind == "LetterLogicButton") {
      const Node* target = shown("letterText");
      const Json* text = target ? Comp(*target, "Text") : nullptr;
      if (text && Str(Field(*text, "text")) != Str(&first)) report("\"" + Str(Field(*text, "text")) + "\"");
    } else {
      const Node* target = shown("targetTransform");
      if (!target) return;
      const char* key = kind == "MoveLogicButton" ? "position" : kind == "RoundLogicButton" ? "rotation" : "scale";
      if (kind == "MoveLogicButton" && !target->data->contains("position") &&
          (target->data->contains("rect") || target->data->contains("fill")))
        return;  // placed by rect: its offset is not written as a position
      // What the object has when the key is absent: scale 1, position and rotation 0. A first
      // value equal to these needs nothing written in the scene.
      const std::array<float, 4> defaults = kind == "ScaleLogicButton" ? std::array<float, 4>{1, 1, 1, 1}
                                                                        : std::array<float, 4>{0, 0, 0, 0};
      if (!SameNumbers(Field(*target->data, key), first, defaults))
        report(std::string(key) + " " + (Field(*target->data, key) ? Field(*target->data, key)->dump() : "unset"));
    }
  }

  // Compares up to four numbers, filling gaps on both sides from the defaults. With default 1, the
  // colours [1,0,0] and [1,0,0,1] are the same. The small tolerance allows for rounding in floats.
  // If the wanted value is not an array there is nothing to compare, and it passes.
  static bool SameNumbers(const Json* value, const Json& want, std::array<float, 4> defaults) {
    if (!want.is_array()) return true;
    std::array<float, 4> a = defaults, b = defaults;
    if (value && value->is_array())
      for (std::size_t i = 0; i < value->size() && i < 4; ++i)
        if ((*value)[i].is_number()) a[i] = (*value)[i].get<float>();
    for (std::size_t i = 0; i < want.size() && i < 4; ++i)
      if (want[i].is_number()) b[i] = want[i].get<float>();
    // A z or alpha that one side leaves out keeps its default on both sides.
    const std::size_t n = std::min<std::size_t>(4, std::max(want.size(), value && value->is_array() ? value->size() : 0));
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
    return true;
  }

  // Checks a puzzle solved by pressing buttons in order. Its three lists run in parallel, the
  // inputs must start out empty, and each answer must be the type of a button that the puzzle
  // offers, or it could never be entered.
  void OrderPuzzle(const SceneDoc& doc, const Node& n, const Json& c) {
    const std::string type = TypeName(c);
    auto size = [&](const char* key) {
      const Json* v = Field(c, key);
      return v && v->is_array() ? v->size() : 0;
    };
    const std::size_t count = size("answers");
    if (size("inputs") != count || size("circleImages") != count)
      Problem(n, type, "", "answers, inputs and circleImages need the same length (" + std::to_string(count) + ", " +
                               std::to_string(size("inputs")) + ", " + std::to_string(size("circleImages")) + ")");
    if (const Json* inputs = Field(c, "inputs"); inputs && inputs->is_array())
      for (std::size_t i = 0; i < inputs->size(); ++i)
        if (EnumValue(&(*inputs)[i], OrderButtonTypes::None) != "None")
          Problem(n, type, "inputs[" + std::to_string(i) + "]",
                  "an order puzzle starts with every input None, not " + (*inputs)[i].dump());
    std::set<std::string> offered;
    if (const Json* buttons = Field(c, "orderButtons"); buttons && buttons->is_array())
      for (const Json& path : *buttons) {
        const Node* b = doc.Find(&path);
        const Json* ob = b ? Comp(*b, "OrderLogicButton") : nullptr;
        if (!ob) continue;
        const std::string id = EnumValue(Field(*ob, "buttonType"), OrderButtonTypes::None);
        // A button of type None is rejected before it enters the set, so an answer of None finds
        // no button and is reported below. The insert fails for a type already taken, which
        // reports the second button of that type.
        if (id == "None" || !offered.insert(id).second)
          Problem(*b, "OrderLogicButton", "buttonType", "\"" + id + "\" is not a button of its own");
      }
    if (const Json* answers = Field(c, "answers"); answers && answers->is_array())
      for (std::size_t i = 0; i < answers->size(); ++i) {
        const std::string id = EnumValue(&(*answers)[i], OrderButtonTypes::None);
        if (!offered.count(id))
          Problem(n, type, "answers[" + std::to_string(i) + "]", "no order button of the puzzle is " + id);
      }
  }

  // -- flags: each is set by one puzzle, talk or use, and every flag a view
  // waits for is set by something
  void Flags(const SceneDoc& doc) {
    // Maps each flag to the places that set it, in scene order. Setters and readers are gathered
    // over the whole scene before they are compared, since a view may wait for a flag whose setter
    // stands later in the file.
    std::map<std::string, std::vector<std::string>> setters;
    auto sets = [&](const Node& n, const Json& c, const std::string& field, const std::string& flag) {
      setters[flag].push_back(n.file + ": " + n.path + "/" + TypeName(c) + "." + field);
    };
    struct Reader {
      const Node* node;
      std::string type, field, flag;
    };
    std::vector<Reader> readers;
    for (const auto& n : doc.Nodes()) {
      for (const Json& c : n->Components()) {
        if (!c.is_object()) continue;
        // These types set a flag even when the field is not written, so the default LogicFlag001
        // is recorded. Two puzzles that both leave it out are therefore reported as sharing a
        // flag.
        if (IsA(c, "LogicCheckBaseButton") || IsA(c, "MoveAfterOrderLogicRoomManager") || IsA(c, "SortRoomManager"))
          sets(*n, c, "logicFlag", EnumValue(Field(c, "logicFlag"), LogicFlags::LogicFlag001));
        if (c.contains("talkFlag")) sets(*n, c, "talkFlag", EnumValue(Field(c, "talkFlag"), LogicFlags::LogicFlag001));
        if (IsA(c, "ItemUsedButton") && c.contains("usedFlag"))
          if (const std::string f = EnumValue(Field(c, "usedFlag"), LogicFlags::None); f != "None")
            sets(*n, c, "usedFlag", f);
        for (const auto& [key, value] : c.items()) {
          if (key == "topLogic" || key == "btmLogic")
            readers.push_back({n.get(), TypeName(c), key, EnumValue(&value, LogicFlags::LogicFlag001)});
          if (key == "needClearLogics" && value.is_array())
            for (const Json& f : value) readers.push_back({n.get(), TypeName(c), key, EnumValue(&f, LogicFlags::None)});
          // Flags also sit in records nested inside fields, in arrays or in other objects, so each
          // nested object is looked at.
          Records(value, key, [&](const std::string& where, const Json& record) {
            if (const Json* f = Field(record, "UsedFlag"); f && EnumValue(f, LogicFlags::None) != "None")
              sets(*n, c, where + ".UsedFlag", EnumValue(f, LogicFlags::None));
            if (const Json* f = Field(record, "SortLogicFlag"))
              sets(*n, c, where + ".SortLogicFlag", EnumValue(f, LogicFlags::LogicFlag001));
            // LogicFlag alone does not mark a record as waiting for the flag; it is counted as a
            // reader only when BeforeSprite stands beside it.
            if (record.contains("LogicFlag") && record.contains("BeforeSprite"))
              readers.push_back({n.get(), TypeName(c), where + ".LogicFlag",
                                 EnumValue(Field(record, "LogicFlag"), LogicFlags::LogicFlag001)});
          });
        }
      }
    }
    // This flag is treated apart on both sides: a setter in the scene is a problem, and a reader
    // waiting for it needs no setter there.
    const std::string opening = engine::EnumName(LogicFlags::LogicFlag018);
    for (const auto& [flag, by] : setters) {
      if (flag == opening)
        problems.push_back(by.front() + ": " + flag + " marks that the opening has played; a puzzle may not set it");
      // Each setter is "file: path": the first one is named by its path alone.
      for (std::size_t i = 1; i < by.size(); ++i)
        problems.push_back(by[i] + ": " + flag + " is set by " + by[0].substr(by[0].find(": ") + 2) + " already");
    }
    for (const auto& r : readers)
      if (r.flag != opening && r.flag != "None" && !setters.count(r.flag))
        Problem(*r.node, r.type, r.field, "waits for " + r.flag + ", which nothing in the scene sets");
  }

  template <typename Visit>
  static void Records(const Json& value, const std::string& where, Visit visit) {
    // Visits an object before the objects inside it and extends the name on the way, as in
    // "useParam.list[1]". Plain values are not visited, so a visitor can ask for fields without
    // testing the kind first.
    if (value.is_object()) {
      visit(where, value);
      for (const auto& [k, v] : value.items()) Records(v, where + "." + k, visit);
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) Records(value[i], where + "[" + std::to_string(i) + "]", visit);
    }
  }

  // -- the graph of views
  void House(const SceneDoc& doc) {
    // Treats views as the points of a graph and buttons or room links as its arrows, kept in both
    // directions. The forward arrows show what can be reached from the initial view, the backward
    // ones what can return to it.
    std::vector<const Node*> views;
    std::map<std::string, std::vector<std::string>> to, from;
    for (const auto& n : doc.Nodes())
      if (Comp(*n, "Room")) views.push_back(n.get());
    if (views.empty()) return;
    auto link = [&](const Node& at, const std::string& type, const std::string& field, const Json* target,
                    const Node& view) {
      const Node* dest = doc.Find(target);
      // A link that is unset or finds no object adds no arrow and no problem here; an object that
      // is no view is reported.
      if (!dest) return;
      if (!Comp(*dest, "Room")) {
        Problem(at, type, field, "leads to " + dest->path + ", which is not a view");
        return;
      }
      to[view.path].push_back(dest->path);
      from[dest->path].push_back(view.path);
    };
    const Node* init = nullptr;
    EachComponent(doc, "RoomManager", [&](const Node&, const Json& c) { init = doc.Find(Field(c, "initRoom")); });
    for (const Node* v : views) {
      const Json& room = *Comp(*v, "Room");
      for (const char* key : {"leftRoom", "downRoom", "rightRoom"}) link(*v, "Room", key, Field(room, key), *v);
      // Other controllers on the view itself may lead onward under either field name. Room is left
      // out, as its own links were added just above.
      for (const Json& c : v->Components())
        for (const char* key : {"destinationRoom", "destRoom"})
          if (c.is_object() && !IsA(c, "Room")) link(*v, TypeName(c), key, Field(c, key), *v);
      // Zoom buttons lie on objects below the view, yet count as exits of the view that contains
      // them. The view's own components were handled by the loop before.
      for (const auto& n : doc.Nodes())
        if (n.get() != v && n->Within(v->path))
          if (const Json* zoom = Comp(*n, "ZoomButton")) link(*n, "ZoomButton", "destinationRoom", Field(*zoom, "destinationRoom"), *v);
      const bool sides = room.contains("leftRoom") || room.contains("rightRoom");
      // A view with a side link, or the initial view, needs no down link; anything else is treated
      // as a close-up. The presence of the key decides, not whether its target exists.
      if (v != init && !sides && !room.contains("downRoom"))
        Problem(*v, "Room", "downRoom", "a close-up needs a down link: without one the player cannot back out");
    }
    // Without an initial view there is no starting point, and the search for reachable views is
    // left out.
    if (!init) return;
    // A breadth-first search: a view enters the queue only when first seen, so circles of views
    // end. The edges are not const because looking up a view without links adds an empty entry.
    auto reach = [](const std::string& start, std::map<std::string, std::vector<std::string>>& edges) {
      std::set<std::string> seen{start};
      std::deque<std::string> frontier{start};
      while (!frontier.empty()) {
        const std::string at = frontier.front();
        frontier.pop_front();
        for (const auto& next : edges[at])
          if (seen.insert(next).second) frontier.push_back(next);
      }
      return seen;
    };
    const auto reached = reach(init->path, to);
    // Walking the arrows backwards from the start finds the views that can get back to it. With A
    // as start and links A to B, B to A and A to C, both A and B are found; C is reached but not
    // found here, so it is a dead end.
    const auto leadsBack = reach(init->path, from);
    for (const Node* v : views) {
      if (!reached.count(v->path)) Problem(*v, "", "", "no way leads here from the initial view " + init->path);
      else if (!leadsBack.count(v->path)) Problem(*v, "", "", "no way leads back from here to the initial view");
    }
  }

  // -- the screens: a sound button at launch, and the item dialog under the lock
  void Screens(const SceneDoc& doc) {
    EachComponent(doc, "ScreenManager", [&](const Node& n, const Json& c) {
      const Node* title = doc.Find(Field(c, "titleScreen"));
      if (!title) return;
      bool sound = false;
      // A button under an inactive parent does not count, although its own object may be active,
      // because ActiveAtLaunch looks at the ancestors too.
      for (const auto& o : doc.Nodes())
        sound |= o->Within(title->path) && Comp(*o, "SoundButton") && o->ActiveAtLaunch();
      if (!sound)
        Problem(n, "ScreenManager", "titleScreen",
                "no sound button on the title screen is active at launch: a saved mute would not hold from the start");
    });
    EachComponent(doc, "GameManager", [&](const Node& n, const Json& c) {
      const Node* dialog = doc.Find(Field(c, "itemDialog"));
      if (!dialog) return;
      if (const Node* ui = doc.Find(Field(c, "uiScreen")); ui && dialog->Within(ui->path))
        Problem(n, "GameManager", "itemDialog",
                "the item dialog lies inside uiScreen " + ui->path +
                    ", which every animation hides: an animation of the dialog would stop half-way");
      // One group that contains the dialog is enough. Groups that are unset or not found are
      // passed over, so with none of them present the dialog counts as unlocked.
      bool locked = false;
      for (const char* group : {"gameGroup", "uiGroup", "itemGroup"})
        if (const Node* g = doc.Find(Field(c, group))) locked |= dialog->Within(g->path);
      if (!locked)
        Problem(n, "GameManager", "itemDialog",
                "the item dialog lies outside the groups an animation locks: its buttons could be tapped mid-animation");
    });
  }

  // -- the stage: what its controllers and hint tree bind
  void Stage(const SceneDoc& doc) {
    // Locks lead to the puzzles that open them.
    auto lock = [&](const Node& n, const Json& c, const char* zoomField, const std::string& want,
                    const std::string& what) {
      // Compares the flag that the controller waits for with the flag set by the puzzle its zoom
      // spot opens. If they differ, solving that puzzle would leave this lock shut. A spot that
      // leads to no puzzle gives an empty flag and is reported as setting none.
      const std::string got = PuzzleFlagBehind(doc, Field(c, zoomField));
      if (got != want)
        Problem(n, TypeName(c), zoomField,
                "leads to a puzzle that sets " + (got.empty() ? std::string("no flag") : got) + ", but " + what +
                    " waits for " + want);
    };
    for (const char* chest : {"Vorn_01_01_02_Manager", "Vorn_01_03_03_Manager", "Vorn_02_02_02_02_Manager"})
      EachComponent(doc, chest, [&](const Node& n, const Json& c) {
        lock(n, c, "zoomTopBeforeButton", EnumValue(Field(c, "topLogic"), LogicFlags::LogicFlag001), "topLogic");
        lock(n, c, "zoomBtmBeforeButton", EnumValue(Field(c, "btmLogic"), LogicFlags::LogicFlag001), "btmLogic");
      });
    EachComponent(doc, "GetAfterFlagRoomManager", [&](const Node& n, const Json& c) {
      const Json* flagParam = Field(c, "flagParam");
      // The zoom spot is optional here, so a controller without one is passed over. The flag it
      // waits for sits inside flagParam.
      if (Field(c, "zoomLogicArea"))
        lock(n, c, "zoomLogicArea", EnumValue(flagParam ? Field(*flagParam, "LogicFlag") : nullptr, LogicFlags::LogicFlag001),
             "the item");
    });
    // These controllers are checked against flags fixed in this table, not against a field of the
    // scene. If the flag a controller waits for changes in its code, its row must change as well.
    for (const auto& [type, field, flag, what] :
         {std::tuple{"Vorn_02_01_01_Manager", "zoomLogicButton", "LogicFlag008", "the green chest"},
          {"Vorn_02_02_01_Manager", "logicButton", "LogicFlag011", "the door"},
          {"Vorn_03_01_Manager", "logicButton", "LogicFlag012", "the wooden box"}})
      EachComponent(doc, type, [&, field = field, flag = flag, what = what](const Node& n, const Json& c) {
        lock(n, c, field, flag, what);
      });
    // The view behind the keyhole must use the item named here. A broken link on the way there
    // gives no useParam and is reported in the same words as a wrong key.
    for (const auto& [chest, key] : {std::pair{"Vorn_01_03_03_Manager", "Item002"}, {"Vorn_02_02_02_02_Manager", "Item022"}})
      EachComponent(doc, chest, [&, chest = chest, key = key](const Node& n, const Json& c) {
        const Node* keyhole = ViewBehind(doc, Field(c, "zoomKeyButton"));
        const Json* use = keyhole ? Comp(*keyhole, "UseRoomManager") : nullptr;
        const Json* param = use ? Field(*use, "useParam") : nullptr;
        if (!param || EnumValue(Field(*param, "ItemType"), ItemTypes::Item001) != key)
          Problem(n, chest, "zoomKeyButton", std::string("the keyhole it leads to must take ") + key);
      });
    // With zoom set, the field names a zoom button and its destination is tested; otherwise the
    // field names the view itself. Either way the view must carry the given controller.
    auto leadsToView = [&](const char* type, const char* field, bool zoom, const char* controller, const char* what) {
      EachComponent(doc, type, [&](const Node& n, const Json& c) {
        const Node* dest = zoom ? ViewBehind(doc, Field(c, field)) : doc.Find(Field(c, field));
        if (!dest || !Comp(*dest, controller)) Problem(n, type, field, std::string("must lead to ") + what);
      });
    };
    leadsToView("Vorn_02_02_01_Manager", "destRoom", false, "Vorn_03_Manager", "the small room (Vorn_03_Manager)");
    leadsToView("Vorn_02_03_03_02_Manager", "outButton", true, "Vorn_04_01_Manager", "the ceiling (Vorn_04_01_Manager)");
    EachComponent(doc, "RoomManager", [&](const Node& n, const Json& c) {
      const Node* init = doc.Find(Field(c, "initRoom"));
      if (!init || !Comp(*init, "Vorn_01_01_Manager"))
        Problem(n, "RoomManager", "initRoom", "the stage starts on the view of Vorn_01_01_Manager");
    });
    EachComponent(doc, "Vorn_04_01_Manager", [&](const Node& n, const Json& c) {
      std::string dialog;
      // The two fields are compared as written, path against path, without looking up the objects.
      // If the scene has no GameManager, the expected path is empty.
      EachComponent(doc, "GameManager", [&](const Node&, const Json& g) { dialog = Str(Field(g, "clearDialog")); });
      if (Str(Field(c, "clearDialog")) != dialog)
        Problem(n, "Vorn_04_01_Manager", "clearDialog", "must be the game screen's clear dialog " + dialog);
    });

    // The chain's use spots keep their item's Used state, which the hint
    // tree and several controllers test.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const auto& [key, value] : c.items())
          Records(value, key, [&](const std::string& where, const Json& record) {
            // Only an explicit false is reported; a record that leaves RemoveItem out passes.
            if (const Json* r = Field(record, "RemoveItem"); r && r->is_boolean() && !r->get<bool>())
              Problem(*n, TypeName(c), where + ".RemoveItem",
                      "is false: the item would never be Used, and the hints and the stage test that");
          });

    // The door cannot be passed before its key is used.
    EachComponent(doc, "DoorAfterUseRoomManager", [&](const Node& n, const Json& c) {
      const std::string open = Str(Field(c, "openButton")), after = Str(Field(c, "afterInputUI"));
      const Node* button = doc.Find(open);
      // Within also accepts the ancestor itself, so the last test is needed to demand that the
      // button lies strictly below afterInputUI.
      if (!button || after.empty() || !button->Within(after) || button->path == after)
        Problem(n, TypeName(c), "openButton",
                "must lie inside afterInputUI, or the door opens before the key is used");
    });

    Items(doc);
  }

  // The flag set by the puzzle of the view that a zoom spot leads to.
  std::string PuzzleFlagBehind(const SceneDoc& doc, const Json* zoomPath) const {
    const Node* view = ViewBehind(doc, zoomPath);
    if (!view) return "";
    if (const Json* order = Comp(*view, "MoveAfterOrderLogicRoomManager"))
      return EnumValue(Field(*order, "logicFlag"), LogicFlags::LogicFlag001);
    const Json* logic = Comp(*view, "LogicBaseRoomManager");
    const Node* check = logic ? doc.Find(Field(*logic, "logicCheckButton")) : nullptr;
    const Json* c = check ? Comp(*check, "LogicCheckBaseButton") : nullptr;
    return c ? EnumValue(Field(*c, "logicFlag"), LogicFlags::LogicFlag001) : "";
  }

  // Two steps: the path must lead to an object with a ZoomButton, and that button's
  // destinationRoom to an object. Whether the object is a view is left to the caller. Null if
  // either step fails.
  const Node* ViewBehind(const SceneDoc& doc, const Json* zoomPath) const {
    const Node* zoom = doc.Find(zoomPath);
    const Json* z = zoom ? Comp(*zoom, "ZoomButton") : nullptr;
    return z ? doc.Find(Field(*z, "destinationRoom")) : nullptr;
  }

  // Every stage item can be had, and has its picture.
  void Items(const SceneDoc& doc) {
    // Gathers the names of items the scene can hand out: by pick-up buttons, after the use of
    // another item, from pick-up records and through the item dialog. An item in none of these is
    // reported for each ItemManager in the scene.
    std::set<std::string> given;
    bool itemDialog = false;
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components()) {
        itemDialog |= IsA(c, "VornItemDialog");
        if (IsA(c, "ItemGotButton")) given.insert(EnumValue(Field(c, "item"), ItemTypes::Item001));
        for (const auto& [key, value] : c.items())
          Records(value, key, [&](const std::string& where, const Json& record) {
            // The fallback None adds a name that the loop over the stage items does not ask for,
            // unless the value is a readable item.
            if (const Json* got = Field(record, "ItemGotAfterUsed")) given.insert(EnumValue(got, ItemTypes::None));
            // Pick-up records are the get… fields; a view that only reads one
            // (the small room's lemon) names an item that is given elsewhere.
            if (where.rfind("get", 0) == 0 && record.contains("ItemType") && record.contains("GetButton"))
              given.insert(EnumValue(Field(record, "ItemType"), ItemTypes::Item001));
          });
      }
    // These four count as obtainable as soon as the scene has the item dialog, since no field of
    // the scene names them as given.
    if (itemDialog)
      for (ItemTypes made : {ItemTypes::Item012, ItemTypes::Item014, ItemTypes::Item018, ItemTypes::Item021})
        given.insert(engine::EnumName(made));
    EachComponent(doc, "ItemManager", [&](const Node& n, const Json& c) {
      // Walks the enumeration by number, 0 to 24, so the stage's items must remain its first 25
      // values, in one unbroken run.
      for (int i = 0; i < kStageItems; ++i) {
        const std::string item = engine::EnumName(static_cast<ItemTypes>(i));
        if (!given.count(item)) Problem(n, "", "", item + " is given nowhere: the stage cannot be finished");
      }
      const Json* images = Field(c, "itemImages");
      if (!images || !images->is_array() || images->size() < static_cast<std::size_t>(kStageItems))
        Problem(n, "ItemManager", "itemImages", "needs a picture for each of the " + std::to_string(kStageItems) +
                                                    " stage items");
    });
  }

  const engine::TypeRegistry& types;
  std::filesystem::path contentDir;
  bool hasFontTable = false;
  std::set<std::string> fonts;
};

}  // namespace

// Runs the checks in scene order and returns the problems as lines ready to print; an empty list
// means that none was found. Entry i of built tells whether scene number i loaded, and a scene
// beyond the end of that list is treated as not built.
std::vector<std::string> CheckContent(const engine::TypeRegistry& types, const engine::SceneLoader& loader,
                                      const std::vector<bool>& built) {
  Checker checker(types, loader.ContentDir());
  checker.DefaultSounds();
  std::vector<std::unique_ptr<SceneDoc>> scenes;
  for (int i = 0; i < loader.SceneCount(); ++i) {
    // A scene the loader refused is reported already, and its files may not parse.
    const bool usable = i < static_cast<int>(built.size()) && built[static_cast<std::size_t>(i)];
    // A refused scene still takes its place as a null, so that positions in the list remain the
    // scene numbers that sceneIndex refers to.
    scenes.push_back(usable ? std::make_unique<SceneDoc>(loader.ContentDir(), loader.SceneFile(i)) : nullptr);
    if (scenes.back()) checker.Scene(*scenes.back());
  }
  // Must follow the loop: an entry in an early scene may lead to a later one, whose document has
  // to exist by then.
  checker.StageEntries(scenes);
  return checker.problems;
}

}  // namespace app
