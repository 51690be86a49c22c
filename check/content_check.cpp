/*
 * Reads a content folder's scenes and gathers what is wrong with them as lines of text, without
 * running the game. CheckContent builds one Checker and one StageContentRules over the same
 * problem list, then passes them each scene the loader could build, parsed afresh into a SceneDoc.
 * Checker goes through a scene several times: files and fonts, declared values, puzzles, flags,
 * the graph of views, the screens and the view art. A finding does not end the run, so one pass
 * reports problems from all these areas. The stage's rules across scenes come last, because they
 * take the whole list of scenes.
 */
#include "check/content_check.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "check/view_art_check.h"
#include "engine/data/content_rules.h"
#include "engine/data/enum_traits.h"
#include "engine/data/scene_files.h"
#include "engine/data/scene_loader.h"
#include "game/puzzles/order_button_types.h"
#include "game/stage/stage_content_rules.h"
#include "game/state/types.h"

namespace check {
namespace {

using Node = engine::ContentNode;
using SceneDoc = engine::ContentDoc;
using engine::EnumValue;
using engine::FieldOf;
using engine::Json;
using engine::StringOf;

// Sound names the game's code plays when a scene leaves the field unset.
const std::array<const char*, 6> kDefaultSounds = {"input", "correct", "incorrect", "item", "sickle", "water"};
// Matched exactly, case included. The value of such a field is a bare name: "water" stands for
// sounds/water.wav.
const std::set<std::string> kSoundFields = {"Sound", "clickSound", "correctSound", "incorrectSound"};
// The value list of each dial kind.
const std::map<std::string, std::string> kDialValues = {
    {"ImageLogicButton", "sprites"},     {"LetterLogicButton", "letters"}, {"ColorLogicButton", "colors"},
    {"MoveLogicButton", "movePositions"}, {"RoundLogicButton", "degrees"}, {"ScaleLogicButton", "scales"}};

// The size test comes first because the subtraction is unsigned and would wrap for an s shorter
// than tail. For "a.svg" and ".svg" the comparison starts at 5 - 4 = 1 and covers 4 characters.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Holds the rules that look at one scene at a time. Its own fields are filled by the constructor
// and only read afterwards, so one instance serves all scenes and nothing it learns from one scene
// affects the next.
class Checker : public engine::ContentRules {
 public:
  Checker(const engine::TypeRegistry& types, const std::filesystem::path& contentDir,
          std::vector<std::string>& problems)
      : ContentRules(types, problems), contentDir(contentDir) {
    // Starts as an error so that an absent fonts.json and one that cannot be read end the same
    // way: hasFontTable stays false and font names go unchecked.
    engine::ErrorOr<Json> fontTable = engine::Error("no fonts.json");
    if (std::filesystem::exists(contentDir / "fonts.json"))
      fontTable = engine::ReadJsonFile(contentDir / "fonts.json", "fonts.json");
    hasFontTable = !fontTable.IsError();
    // Only the names are kept. A table that was read but has no "fonts" object leaves the set
    // empty with hasFontTable true, so each font name a scene uses is then reported.
    if (hasFontTable && fontTable.Value().contains("fonts") && fontTable.Value()["fonts"].is_object())
      for (const auto& [name, _] : fontTable.Value()["fonts"].items()) fonts.insert(name);
  }

  // Needs no scene, so it runs once per content folder. These names stand in code rather than in a
  // scene field, which is why Asset cannot find them missing.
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
    for (std::string& problem : CheckViewArt(types, doc, contentDir)) problems.push_back(std::move(problem));
  }

 private:
  // -- pictures, sounds and fonts
  void Assets(const SceneDoc& doc) {
    // The key goes in twice: as the start of the place named in a report, which grows on the way
    // down, and as the field name that decides which rules apply.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const auto& [key, value] : c.items())
          if (key != "type" && key != "onClick") Asset(*n, TypeName(c), key, key, value);
  }

  // Walks a value of any depth down to its strings. Array elements keep the array's key, so the
  // third entry of "sprites" is reported at "sprites[2]" but judged as "sprites"; an object's
  // members are judged by their own names.
  void Asset(const Node& n, const std::string& type, const std::string& where, const std::string& key,
             const Json& value) {
    if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i)
        Asset(n, type, where + "[" + std::to_string(i) + "]", key, value[i]);
    } else if (value.is_object()) {
      for (const auto& [k, v] : value.items()) Asset(n, type, where + "." + k, k, v);
    } else if (value.is_string()) {
      const std::string s = value.get<std::string>();
      // An empty string counts as unset. Without this the picture test would look up contentDir
      // itself and the sound test a file called ".wav".
      if (s.empty()) return;
      // A "sprite" field must name an existing file whatever its extension. Under other keys only
      // the endings .svg and .png mark a string as a picture, so ordinary text is left alone.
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
    // Follows the base chain, so a value that a base type's code relies on is also required of the
    // types derived from it. A component that is not an object gets a null type and skips the
    // loop.
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        for (const engine::TypeInfo* t = c.is_object() ? types.Find(TypeName(c)) : nullptr; t; t = t->base)
          for (const engine::ExpectedValue& e : t->expected) {
            const Json* value = &c;
            // Follows a dotted field name one step at a time. For "a.b", at is 0 and dot 1, giving
            // "a"; then at is 2 and dot is clamped to the length 3, giving "b"; at becomes 4 and
            // the loop ends. A step that is missing, or whose parent is no object, makes value
            // null and ends it early.
            for (std::size_t at = 0; value && at <= e.field.size();) {
              const std::size_t dot = std::min(e.field.find('.', at), e.field.size());
              value = value->is_object() ? FieldOf(*value, e.field.substr(at, dot - at).c_str()) : nullptr;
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

  // Compares answers and dials by position: answers[i] is an index into the value list of the dial
  // that buttons[i] refers to.
  void CodePuzzle(const SceneDoc& doc, const Node& n, const Json& c) {
    const std::string type = TypeName(c);
    const Json* buttons = FieldOf(c, "buttons");
    const Json* answers = FieldOf(c, "answers");
    const std::size_t dials = buttons && buttons->is_array() ? buttons->size() : 0;
    const std::size_t given = answers && answers->is_array() ? answers->size() : 0;
    // The loop below reads answers[i] for each dial, so a shorter list has to stop here. Extra
    // answers are not reported.
    if (given < dials) {
      Problem(n, type, "answers", std::to_string(given) + " answers for " + std::to_string(dials) + " dials");
      return;
    }
    // Stays true only while the answers looked at are 0, the index of a dial's first value. Two
    // dials with answers [0, 0] are reported as solved from the start, [0, 2] are not. A puzzle
    // without dials begins at false and is never reported for this.
    bool atStart = dials > 0;
    for (std::size_t i = 0; i < dials; ++i) {
      const Node* dial = doc.Find(&(*buttons)[i]);
      const Json* d = dial ? Comp(*dial, "LogicBaseButton") : nullptr;
      if (!d) continue;  // the loader reports a reference without its component
      const std::string kind = DialKind(*d);
      const Json* values = kind.empty() ? nullptr : FieldOf(*d, kDialValues.at(kind).c_str());
      const int count = values && values->is_array() ? static_cast<int>(values->size()) : 0;
      // An answer that is not an integer becomes -1, which the range test below rejects like any
      // other misfit.
      const int answer = (*answers)[i].is_number_integer() ? (*answers)[i].get<int>() : -1;
      // A dial without values, or of a kind not in kDialValues, has no range to test the answer
      // against and no first value to show, so the rest of the loop is skipped for it.
      if (count == 0) {
        Problem(*dial, TypeName(*d), kind.empty() ? "" : kDialValues.at(kind), "a dial needs at least one value");
        atStart = false;
        continue;
      }
      // With three values the answers 0, 1 and 2 fit, and 3 does not.
      if (answer < 0 || answer >= count)
        Problem(n, type, "answers[" + std::to_string(i) + "]",
                "answer " + std::to_string(answer) + " does not fit dial " + dial->path + ", which has " +
                    std::to_string(count) + " values");
      atStart &= answer == 0;
      FirstValue(doc, *dial, *d, kind, (*values)[0]);
    }
    if (atStart) Problem(n, type, "answers", "the dials start on the answer: the puzzle is solved without a tap");
  }

  // Returns the nearest type in the base chain that kDialValues lists, so a type derived from a
  // dial kind is checked as that kind. An empty result means no listed kind, and the caller must
  // test for it before using kDialValues.at.
  std::string DialKind(const Json& dial) const {
    for (const engine::TypeInfo* t = types.Find(TypeName(dial)); t; t = t->base)
      if (kDialValues.count(t->name)) return t->name;
    return "";
  }

  // A dial shows nothing of its own until it is first tapped or reset: the
  // scene must draw its first value, or the puzzle reads wrong at the start.
  void FirstValue(const SceneDoc& doc, const Node& dial, const Json& d, const std::string& kind, const Json& first) {
    // Each kind names the node it draws on in a field of its own; this turns that field into the
    // node. Where the node or its component is not found, nothing is compared here.
    auto shown = [&](const char* field) { return doc.Find(FieldOf(d, field)); };
    auto report = [&](const std::string& is) {
      Problem(dial, kind, "", "shows " + is + " before its first tap, not its first value " + first.dump());
    };
    if (kind == "ImageLogicButton" || kind == "ColorLogicButton") {
      const Node* target = shown(kind[0] == 'I' ? "buttonImage" : "colorImage");
      const Json* image = target ? Comp(*target, "Image") : nullptr;
      if (!image) return;
      if (kind[0] == 'I') {
        const std::string sprite = StringOf(FieldOf(*image, "sprite"));
        if (sprite != StringOf(&first)) report("\"" + sprite + "\"");
      } else if (!SameNumbers(FieldOf(*image, "color"), first, {1, 1, 1, 1})) {
        report("colour " + (FieldOf(*image, "color") ? FieldOf(*image, "color")->dump() : std::string("[1,1,1,1]")));
      }
    } else if (kind == "LetterLogicButton") {
      const Node* target = shown("letterText");
      const Json* text = target ? Comp(*target, "Text") : nullptr;
      const std::string shown = text ? StringOf(FieldOf(*text, "text")) : std::string();
      if (text && shown != StringOf(&first)) report("\"" + shown + "\"");
    } else {
      // The three remaining kinds change the target node itself, so the value is read from the
      // node's own data and not from a component.
      const Node* target = shown("targetTransform");
      if (!target) return;
      const char* key = kind == "MoveLogicButton" ? "position" : kind == "RoundLogicButton" ? "rotation" : "scale";
      if (kind == "MoveLogicButton" && !target->data->contains("position") &&
          (target->data->contains("rect") || target->data->contains("fill")))
        return;  // placed by rect: its offset is not written as a position
      // A scale left out means 1 on each axis, while a position or rotation left out means 0. With
      // the wrong defaults a scene that omits the field would be reported although it shows the
      // first value.
      const std::array<float, 4> defaults = kind == "ScaleLogicButton" ? std::array<float, 4>{1, 1, 1, 1}
                                                                        : std::array<float, 4>{0, 0, 0, 0};
      if (!SameNumbers(FieldOf(*target->data, key), first, defaults))
        report(std::string(key) + " " + (FieldOf(*target->data, key) ? FieldOf(*target->data, key)->dump() : "unset"));
    }
  }

  // Compares up to four numbers after filling gaps from the defaults. With defaults of 0, [10, 20]
  // equals [10, 20, 0]; with the scale's defaults of 1, [2, 2] differs from [2, 2, 2], because the
  // missing third number is 1.
  static bool SameNumbers(const Json* value, const Json& want, std::array<float, 4> defaults) {
    // A wanted value that is not an array holds no numbers to compare and counts as equal.
    if (!want.is_array()) return true;
    std::array<float, 4> a = defaults, b = defaults;
    if (value && value->is_array())
      for (std::size_t i = 0; i < value->size() && i < 4; ++i)
        if ((*value)[i].is_number()) a[i] = (*value)[i].get<float>();
    for (std::size_t i = 0; i < want.size() && i < 4; ++i)
      if (want[i].is_number()) b[i] = want[i].get<float>();
    // A z or alpha that one side leaves out keeps its default on both sides.
    const std::size_t n = std::min<std::size_t>(4, std::max(want.size(), value && value->is_array() ? value->size() : 0));
    // The small tolerance keeps float rounding from being reported as a difference. Only positions
    // that at least one side writes are looked at.
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
    return true;
  }

  // Checks the puzzle's parallel lists first, then collects the ids its buttons offer, and last
  // looks up each answer among them. The collecting must come before the answers are checked.
  void OrderPuzzle(const SceneDoc& doc, const Node& n, const Json& c) {
    const std::string type = TypeName(c);
    auto size = [&](const char* key) {
      const Json* v = FieldOf(c, key);
      return v && v->is_array() ? v->size() : 0;
    };
    const std::size_t count = size("answers");
    // The three lists belong together by position, so the length of answers is the measure for the
    // other two. A list that is absent or no array counts as 0.
    if (size("inputs") != count || size("circleImages") != count)
      Problem(n, type, "", "answers, inputs and circleImages need the same length (" + std::to_string(count) + ", " +
                               std::to_string(size("inputs")) + ", " + std::to_string(size("circleImages")) + ")");
    if (const Json* inputs = FieldOf(c, "inputs"); inputs && inputs->is_array())
      for (std::size_t i = 0; i < inputs->size(); ++i)
        if (EnumValue(&(*inputs)[i], OrderButtonTypes::None) != "None")
          Problem(n, type, "inputs[" + std::to_string(i) + "]",
                  "an order puzzle starts with every input None, not " + (*inputs)[i].dump());
    std::set<std::string> offered;
    if (const Json* buttons = FieldOf(c, "orderButtons"); buttons && buttons->is_array())
      for (const Json& path : *buttons) {
        const Node* b = doc.Find(&path);
        const Json* ob = b ? Comp(*b, "OrderLogicButton") : nullptr;
        if (!ob) continue;
        const std::string id = EnumValue(FieldOf(*ob, "buttonType"), OrderButtonTypes::None);
        // insert gives false for an id already present, so of two buttons with the same id the
        // second is reported. "None" is caught before the insert and never enters the set, which
        // makes an answer of None fail below as well.
        if (id == "None" || !offered.insert(id).second)
          Problem(*b, "OrderLogicButton", "buttonType", "\"" + id + "\" is not a button of its own");
      }
    if (const Json* answers = FieldOf(c, "answers"); answers && answers->is_array())
      for (std::size_t i = 0; i < answers->size(); ++i) {
        const std::string id = EnumValue(&(*answers)[i], OrderButtonTypes::None);
        // An answer may repeat a button; it only has to be one that is offered.
        if (!offered.count(id))
          Problem(n, type, "answers[" + std::to_string(i) + "]", "no order button of the puzzle is " + id);
      }
  }

  // -- flags: each is set by one puzzle, talk or use, and every flag a view
  // waits for is set by something
  void Flags(const SceneDoc& doc) {
    // Maps a flag to the places that set it, in document order. An entry is only created together
    // with its first place, so by.front() below exists.
    std::map<std::string, std::vector<std::string>> setters;
    auto sets = [&](const Node& n, const Json& c, const std::string& field, const std::string& flag) {
      setters[flag].push_back(n.file + ": " + n.path + "/" + TypeName(c) + "." + field);
    };
    // A place that waits for a flag. The node pointer refers into doc, which outlives this call.
    struct Reader {
      const Node* node;
      std::string type, field, flag;
    };
    std::vector<Reader> readers;
    // Setters and readers are collected over the whole scene before anything is judged, so a
    // reader may stand before the component that sets its flag.
    for (const auto& n : doc.Nodes()) {
      for (const Json& c : n->Components()) {
        if (!c.is_object()) continue;
        // These types count as setters even when the scene leaves logicFlag out. talkFlag and
        // usedFlag below count only when they are written, and a usedFlag of None sets nothing.
        if (IsA(c, "LogicCheckBaseButton") || IsA(c, "MoveAfterOrderLogicRoomManager") || IsA(c, "SortRoomManager"))
          sets(*n, c, "logicFlag", EnumValue(FieldOf(c, "logicFlag"), LogicFlags::LogicFlag001));
        if (c.contains("talkFlag"))
          sets(*n, c, "talkFlag", EnumValue(FieldOf(c, "talkFlag"), LogicFlags::LogicFlag001));
        if (IsA(c, "ItemUsedButton") && c.contains("usedFlag"))
          if (const std::string f = EnumValue(FieldOf(c, "usedFlag"), LogicFlags::None); f != "None")
            sets(*n, c, "usedFlag", f);
        for (const auto& [key, value] : c.items()) {
          if (key == "topLogic" || key == "btmLogic")
            readers.push_back({n.get(), TypeName(c), key, EnumValue(&value, LogicFlags::LogicFlag001)});
          if (key == "needClearLogics" && value.is_array())
            for (const Json& f : value) readers.push_back({n.get(), TypeName(c), key, EnumValue(&f, LogicFlags::None)});
          // One record can take both roles: UsedFlag and SortLogicFlag set a flag, while LogicFlag
          // waits for one, and only in a record that also has BeforeSprite.
          Records(value, key, [&](const std::string& where, const Json& record) {
            if (const Json* f = FieldOf(record, "UsedFlag"); f && EnumValue(f, LogicFlags::None) != "None")
              sets(*n, c, where + ".UsedFlag", EnumValue(f, LogicFlags::None));
            if (const Json* f = FieldOf(record, "SortLogicFlag"))
              sets(*n, c, where + ".SortLogicFlag", EnumValue(f, LogicFlags::LogicFlag001));
            if (record.contains("LogicFlag") && record.contains("BeforeSprite"))
              readers.push_back({n.get(), TypeName(c), where + ".LogicFlag",
                                 EnumValue(FieldOf(record, "LogicFlag"), LogicFlags::LogicFlag001)});
          });
        }
      }
    }
    // No setter in the scene may use this flag, so the last loop must exempt its readers;
    // otherwise each view waiting for the opening would be reported.
    const std::string opening = engine::EnumName(LogicFlags::LogicFlag018);
    const std::string dream = engine::EnumName(LogicFlags::LogicFlag017);
    // A flag with three setters gives two problems, one for the second and one for the third, each
    // naming the first.
    for (const auto& [flag, by] : setters) {
      if (flag == opening)
        problems.push_back(by.front() + ": " + flag + " marks that the opening has played; a puzzle may not set it");
      if (flag == dream)
        problems.push_back(by.front() + ": " + flag + " marks that the desk mouse's dream was seen; a puzzle may not set it");
      // Each setter is "file: path": the first one is named by its path alone.
      for (std::size_t i = 1; i < by.size(); ++i)
        problems.push_back(by[i] + ": " + flag + " is set by " + by[0].substr(by[0].find(": ") + 2) + " already");
    }
    for (const auto& r : readers)
      if (r.flag != opening && r.flag != "None" && !setters.count(r.flag))
        Problem(*r.node, r.type, r.field, "waits for " + r.flag + ", which nothing in the scene sets");
  }

  // -- the graph of views
  void House(const SceneDoc& doc) {
    // Views are the nodes with a Room, and their paths are the keys of the graph. Each link is
    // entered in both maps, forwards in to and backwards in from, for the two searches at the end.
    std::vector<const Node*> views;
    std::map<std::string, std::vector<std::string>> to, from;
    for (const auto& n : doc.Nodes())
      if (Comp(*n, "Room")) views.push_back(n.get());
    if (views.empty()) return;
    // at is the node a problem is reported on and view is where the edge starts. They differ for a
    // zoom button, which lies somewhere below its view but leads away from that view. A target
    // that is not found adds no edge.
    auto link = [&](const Node& at, const std::string& type, const std::string& field, const Json* target,
                    const Node& view) {
      const Node* dest = doc.Find(target);
      if (!dest) return;
      if (!Comp(*dest, "Room")) {
        Problem(at, type, field, "leads to " + dest->path + ", which is not a view");
        return;
      }
      to[view.path].push_back(dest->path);
      from[dest->path].push_back(view.path);
    };
    const Node* init = nullptr;
    // If a scene has several RoomManagers, the last one visited decides the initial view.
    EachComponent(doc, "RoomManager", [&](const Node&, const Json& c) { init = doc.Find(FieldOf(c, "initRoom")); });
    for (const Node* v : views) {
      const Json& room = *Comp(*v, "Room");
      for (const char* key : {"leftRoom", "downRoom", "rightRoom"}) link(*v, "Room", key, FieldOf(room, key), *v);
      for (const Json& c : v->Components())
        for (const char* key : {"destinationRoom", "destRoom"})
          if (c.is_object() && !IsA(c, "Room")) link(*v, TypeName(c), key, FieldOf(c, key), *v);
      // Below the view only zoom buttons count as links. The view's own node is left out because
      // the loop above has already read the destinations of its components.
      for (const auto& n : doc.Nodes())
        if (n.get() != v && n->Within(v->path))
          if (const Json* zoom = Comp(*n, "ZoomButton"))
            link(*n, "ZoomButton", "destinationRoom", FieldOf(*zoom, "destinationRoom"), *v);
      // A view with a left or right link passes as one of the sides the player turns between. Only
      // a view with neither is taken for a close-up, and the initial view is exempt.
      const bool sides = room.contains("leftRoom") || room.contains("rightRoom");
      if (v != init && !sides && !room.contains("downRoom"))
        Problem(*v, "Room", "downRoom", "a close-up needs a down link: without one the player cannot back out");
    }
    if (!init) return;
    // A breadth-first search. A path enters the queue only when it is new to seen, so circles of
    // views come to an end. The edges are taken by non-const reference because edges[at] adds an
    // empty entry for a view without links.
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
    // Searching the reversed links from the initial view finds, in one go, the views that can get
    // back to it. With A and B linked both ways and B leading to C, reached is A, B, C but
    // leadsBack only A, B, so C is reported.
    const auto leadsBack = reach(init->path, from);
    for (const Node* v : views) {
      if (!reached.count(v->path)) Problem(*v, "", "", "no way leads here from the initial view " + init->path);
      else if (!leadsBack.count(v->path)) Problem(*v, "", "", "no way leads back from here to the initial view");
    }
  }

  // -- the screens: a sound button at launch, and the item dialog under the lock
  void Screens(const SceneDoc& doc) {
    EachComponent(doc, "ScreenManager", [&](const Node& n, const Json& c) {
      const Node* title = doc.Find(FieldOf(c, "titleScreen"));
      if (!title) return;
      bool sound = false;
      // One sound button is enough, but it must lie within the title screen and be active at
      // launch, both on the same node.
      for (const auto& o : doc.Nodes())
        sound |= o->Within(title->path) && Comp(*o, "SoundButton") && o->ActiveAtLaunch();
      if (!sound)
        Problem(n, "ScreenManager", "titleScreen",
                "no sound button on the title screen is active at launch: a saved mute would not hold from the start");
    });
    EachComponent(doc, "GameManager", [&](const Node& n, const Json& c) {
      const Node* dialog = doc.Find(FieldOf(c, "itemDialog"));
      if (!dialog) return;
      // Tested apart from the groups below, so a dialog can lie in a locked group and still be
      // reported here.
      if (const Node* ui = doc.Find(FieldOf(c, "uiScreen")); ui && dialog->Within(ui->path))
        Problem(n, "GameManager", "itemDialog",
                "the item dialog lies inside uiScreen " + ui->path +
                    ", which every animation hides: an animation of the dialog would stop half-way");
      bool locked = false;
      // Lying within one of the three groups is enough; a group the scene does not name is passed
      // over.
      for (const char* group : {"gameGroup", "uiGroup", "itemGroup"})
        if (const Node* g = doc.Find(FieldOf(c, group))) locked |= dialog->Within(g->path);
      if (!locked)
        Problem(n, "GameManager", "itemDialog",
                "the item dialog lies outside the groups an animation locks: its buttons could be tapped mid-animation");
    });
  }

  std::filesystem::path contentDir;
  // Tells "no table, skip the font check" apart from "a table that lists no fonts", which an empty
  // set alone could not.
  bool hasFontTable = false;
  std::set<std::string> fonts;
};

// The stage's items as its design data (stage/items.json) lists them; none
// for content without the data folder.
std::vector<std::string> StageItems(const std::filesystem::path& contentDir, std::vector<std::string>& problems) {
  const std::filesystem::path file = contentDir / "stage/items.json";
  std::vector<std::string> items;
  // A missing file is no problem, while one that cannot be read or has the wrong shape is
  // reported.
  if (!std::filesystem::exists(file)) return items;
  engine::ErrorOr<Json> read = engine::ReadJsonFile(file, file.string());
  if (read.IsError()) {
    problems.push_back(read.ErrorText());
    return items;
  }
  const Json doc = read.ReleaseValue();
  // Points into doc, which therefore has to live until the loop is done. Null stands for any wrong
  // shape: the loop then does nothing and one problem is added at the end.
  const Json* list = doc.is_object() && doc.contains("items") && doc["items"].is_array() ? &doc["items"] : nullptr;
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    // The shape is tested before get, which throws on a value that is not a string. A bad entry is
    // reported by its index from 0, so the second is /items/1/item, and the other entries are
    // still used.
    if (!entry.is_object() || !entry.contains("item") || !entry["item"].is_string() ||
        !engine::EnumFromName<ItemTypes>(entry["item"].get<std::string>())) {
      problems.push_back(file.string() + ": /items/" + std::to_string(i) + "/item: expected an item name (Item001, ...)");
      continue;
    }
    items.push_back(entry["item"].get<std::string>());
  }
  if (!list) problems.push_back(file.string() + ": expected {\"items\": [{\"item\": \"Item001\", ...}, ...]}");
  return items;
}

}  // namespace

// Expects built to hold one entry per scene in the loader's order; a scene beyond its end counts
// as not built. The result is empty when no rule found anything.
std::vector<std::string> CheckContent(const engine::TypeRegistry& types, const engine::SceneLoader& loader,
                                      const std::vector<bool>& built) {
  // Declared before the two checkers, which add to it through references for as long as they
  // exist.
  std::vector<std::string> problems;
  Checker checker(types, loader.ContentDir(), problems);
  StageContentRules stage(types, StageItems(loader.ContentDir(), problems), problems);
  checker.DefaultSounds();
  std::vector<std::unique_ptr<SceneDoc>> scenes;
  for (int i = 0; i < loader.SceneCount(); ++i) {
    // A scene the loader refused is reported already, and its files may not parse.
    const bool usable = i < static_cast<int>(built.size()) && built[static_cast<std::size_t>(i)];
    // A scene that is left out still takes its place as a null, so an index in the list remains
    // the scene's number. Whoever reads the list has to expect nulls.
    scenes.push_back(usable ? std::make_unique<SceneDoc>(loader.ContentDir(), loader.SceneFile(i)) : nullptr);
    if (!scenes.back()) continue;
    checker.Scene(*scenes.back());
    stage.Scene(*scenes.back());
  }
  // Has to wait until the loop has filled the list, since it is handed all scenes at once.
  stage.StageEntries(scenes);
  return problems;
}

}  // namespace check
