/*
 * Compares the views of a scene document with what the art manifest says their pictures draw, and
 * returns each disagreement as a line of text. CheckViewArt flattens the document into node
 * pointers, and ViewArt indexes these by path and loads the manifest before its checks run. The
 * checks then go view by view, following zoom spots to close-ups and dial copies to their locks,
 * and a last pass starts from the puzzle data instead. Boxes are compared in a 720 by 960 view
 * space, so manifest coordinates are scaled by the picture's view box first. Findings gather in
 * one shared list, in the order the checks meet them.
 */
#include "check/view_art_check.h"

#include "engine/data/scene_files.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace check {
namespace {

using engine::Json;
using SceneObjectData = engine::ContentNode;

// A missing key and a value that is not a string both read as the empty string, so callers test
// for empty instead of for presence.
std::string Str(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& Components(const SceneObjectData& o) { return o.Components(); }

// Compares the type name exactly and does not follow base types, so a component of a derived type
// is not found under its base's name. The result points into the node's own data and is null when
// nothing matches.
const Json* Component(const SceneObjectData& o, const std::string& type) {
  for (const Json& c : Components(o))
    if (c.is_object() && Str(c, "type") == type) return &c;
  return nullptr;
}

// The whole string has to match: "Item004" is a state name, "Item4" and "Item0041" are not.
bool IsStateName(const std::string& s) {
  static const std::regex kName("(Item|LogicFlag)[0-9]{3}");
  return std::regex_match(s, kName);
}

// Descends through nested arrays and objects but looks at values only; a state name used as an
// object key is not collected.
void NamedStates(const Json& value, std::set<std::string>& out) {
  if (value.is_string() && IsStateName(value.get<std::string>())) out.insert(value.get<std::string>());
  if (value.is_array() || value.is_object())
    for (const Json& v : value) NamedStates(v, out);
}

// The item or flag by which a pick-up, use or flag record changes the view's picture, if its two pictures differ.
std::optional<std::string> RecordState(const Json& record) {
  if (!record.is_object() || (!record.contains("BeforeSprite") && !record.contains("AfterSprite"))) return std::nullopt;
  // An absent picture reads as empty, so a record with only an AfterSprite still counts as a
  // change, while two equal names do not.
  if (Str(record, "BeforeSprite") == Str(record, "AfterSprite")) return std::nullopt;
  // The order of these tests decides which state is reported: LogicFlag, then a UsedFlag other
  // than "None", then ItemType. A record with UsedFlag "None" and ItemType "Item012" gives
  // Item012. The result may be an empty string, which PictureStates removes.
  if (record.contains("LogicFlag")) return Str(record, "LogicFlag");
  const std::string used = Str(record, "UsedFlag");
  if (!used.empty() && used != "None") return used;
  if (record.contains("ItemType")) return Str(record, "ItemType");
  return std::nullopt;
}

// Holds two corners, not a corner and a size. Area counts a reversed side as zero, which Overlap
// relies on for boxes that do not meet.
struct Box {
  double x0, y0, x1, y1;
  double Area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
};

// Builds the intersection and takes its area. For x ranges 0 to 10 and 20 to 30 the intersection
// runs from 20 to 10, so its width, and with it the area, is 0.
double Overlap(const Box& a, const Box& b) {
  return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}.Area();
}

// What the art manifest (art/manifest.json, written beside the pictures by
// scripts/art/make_art.py) says one picture draws: its view box, the boxes of
// its drawn shapes in its own coordinates, its clue marks by dial position, and
// the things it shares with another view by name: the state drawn and where.
struct DrawnThing {
  std::string state;
  Box at;
};
struct DrawnDial {
  std::string puzzle;  // the view code of the code puzzle
  int position = 0;    // its dial, from 1
  Box at;
};
// A view box left out of the manifest leaves viewW and viewH at 0, so code that scales by them has
// to test for that before dividing.
struct DrawnPicture {
  double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  std::vector<Box> shapes;
  // Keyed by dial position, counted from 1 like DrawnDial's, so the marks of several clue pictures
  // can be merged per dial.
  std::map<int, std::set<std::string>> clues;
  std::map<std::string, DrawnThing> things;
  std::vector<DrawnDial> dials;
};

// The manifest's pictures by content id ("art/views/v01_01.svg"); a
// malformed entry is a problem named by its JSON pointer.
std::map<std::string, DrawnPicture> ReadManifest(const Json& doc, const std::string& display,
                                                 std::vector<std::string>& problems) {
  std::map<std::string, DrawnPicture> out;
  // With a wrong outer shape no picture is read at all, and the later checks then treat each
  // picture as not listed.
  if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_object()) {
    problems.push_back(display + ": expected {\"pictures\": {\"views/v.svg\": {...}}}");
    return out;
  }
  // True only for an array of exactly n numbers, which is what makes the indexed double reads
  // below valid.
  auto numbers = [](const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
  };
  for (const auto& [name, entry] : doc["pictures"].items()) {
    const std::string where = display + ": /pictures/" + name;
    DrawnPicture picture;
    // Carries the verdict through the optional keys: an absent key leaves its default, and the
    // first malformed one makes the later blocks skip themselves, so one entry gives at most one
    // problem.
    bool sound = entry.is_object();
    if (sound && entry.contains("viewBox")) {
      sound = numbers(entry["viewBox"], 4);
      if (sound) {
        picture.viewX = entry["viewBox"][0].get<double>();
        picture.viewY = entry["viewBox"][1].get<double>();
        picture.viewW = entry["viewBox"][2].get<double>();
        picture.viewH = entry["viewBox"][3].get<double>();
      }
    }
    if (sound && entry.contains("shapes")) {
      sound = entry["shapes"].is_array();
      // When the value is not an array the loop runs over an empty one, so sound keeps the false
      // it was just given.
      for (const Json& b : sound ? entry["shapes"] : Json::array()) {
        // The assignment inside the condition is intended: it records the failure for the test
        // after the blocks as well as ending the loop.
        if (!(sound = numbers(b, 4))) break;
        picture.shapes.push_back({b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()});
      }
    }
    if (sound && entry.contains("clues")) {
      sound = entry["clues"].is_array();
      for (const Json& c : sound ? entry["clues"] : Json::array()) {
        if (!(sound = c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_string())) break;
        picture.clues[c[0].get<int>()].insert(c[1].get<std::string>());
      }
    }
    if (sound && entry.contains("things")) {
      sound = entry["things"].is_array();
      for (const Json& t : sound ? entry["things"] : Json::array()) {
        if (!(sound = t.is_array() && t.size() == 3 && t[0].is_string() && t[1].is_string() && numbers(t[2], 4))) break;
        const Json& b = t[2];
        // Things are keyed by name, so a second entry with the same name replaces the first.
        picture.things[t[0].get<std::string>()] = {
            t[1].get<std::string>(), {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()}};
      }
    }
    if (sound && entry.contains("dials")) {
      sound = entry["dials"].is_array();
      for (const Json& d : sound ? entry["dials"] : Json::array()) {
        if (!(sound = d.is_array() && d.size() == 3 && d[0].is_string() && d[1].is_number_integer() && numbers(d[2], 4)))
          break;
        const Json& b = d[2];
        picture.dials.push_back({d[0].get<std::string>(), d[1].get<int>(),
                                 {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()}});
      }
    }
    // A malformed entry is dropped whole, including the parts that were read before the error.
    if (!sound) {
      problems.push_back(where + ": expected {\"viewBox\": [x, y, w, h], \"shapes\": [[x0, y0, x1, y1], ...], "
                                 "\"clues\": [[dial, \"value\"], ...], \"things\": [[\"name\", \"state\", [x0, y0, x1, y1]], ...], "
                                 "\"dials\": [[\"puzzle view\", dial, [x0, y0, x1, y1]], ...]}");
      continue;
    }
    // The prefix turns the manifest's "views/v.svg" into "art/views/v.svg", the form in which
    // scene sprites are looked up.
    out.emplace("art/" + name, std::move(picture));
  }
  return out;
}

// One run of the checks over one document. It keeps references to the registry and the object list
// and raw pointers to nodes, so all of these must outlive it. Run fills problems, which the caller
// reads afterwards.
class ViewArt {
 public:
  ViewArt(const engine::TypeRegistry& types, const std::vector<const SceneObjectData*>& objects,
          const std::filesystem::path& contentDir)
      : types(types), objects(objects), contentDir(contentDir) {
    // Indexes all objects, not just views, because dials and check buttons are looked up by path
    // too.
    for (const SceneObjectData* o : objects) byPath[o->path] = o;
    const std::filesystem::path file = contentDir / kManifest;
    if (!std::filesystem::exists(file)) return;  // no drawn views: a picture it is asked for says so
    // Set before the file is read, so a manifest that exists but cannot be read gives its read
    // error and not also the "missing" problem from Picture.
    hasManifest = true;
    if (engine::ErrorOr<Json> read = engine::ReadJsonFile(file, file.string()); read.IsError())
      problems.push_back(read.ErrorText());
    else
      drawn = ReadManifest(read.Value(), file.string(), problems);
  }

  std::vector<std::string> problems;

  // Objects without a Room component are skipped here; they are reached through the view that
  // contains them. The clue check stands outside the loop because it goes through the list of
  // puzzles and finds the views itself.
  void Run() {
    for (const SceneObjectData* view : objects) {
      if (!Component(*view, "Room")) continue;
      FollowsCloseUps(*view);
      AgreesWithCloseUps(*view);
      ShowsDials(*view);
      SpotsShowThings(*view);
    }
    CluesShowAnswers();
  }

 private:
  // Walks the parent chain comparing node addresses. An object is not within itself.
  bool Within(const SceneObjectData& o, const SceneObjectData& ancestor) const {
    for (const SceneObjectData* p = o.parent; p; p = p->parent)
      if (p == &ancestor) return true;
    return false;
  }
  // Gives the view's descendants at any depth, in document order, leaving out objects that are
  // views themselves.
  std::vector<const SceneObjectData*> Inside(const SceneObjectData& view) const {
    std::vector<const SceneObjectData*> out;
    for (const SceneObjectData* o : objects)
      if (Within(*o, view) && !Component(*o, "Room")) out.push_back(o);
    return out;
  }
  void Problem(const SceneObjectData& o, const std::string& what) { problems.push_back(o.file + ": " + o.path + ": " + what); }

  // -- a wide view follows its close-ups
  // What a component's type declares its pictures follow (its registration's
  // PicturesFollow): the items of its record fields, and states by name.
  template <typename Visit>
  void DeclaredPictures(const Json& component, const Visit& visit) const {
    // Goes up the base types so that a derived component also follows what its bases declare. The
    // visitor can be handed an empty name when a record has no ItemType.
    for (const engine::TypeInfo* t = types.Find(Str(component, "type")); t; t = t->base) {
      for (const std::string& field : t->pictureRecords)
        if (component.contains(field) && component[field].is_object()) visit(Str(component[field], "ItemType"));
      for (const std::string& state : t->pictureStates) visit(state);
    }
  }

  // The states that change this view's own picture. Only values directly under a component are
  // tried as records; the declared pictures are added to them.
  std::set<std::string> PictureStates(const SceneObjectData& view) const {
    std::set<std::string> out;
    for (const Json& c : Components(view)) {
      if (!c.is_object()) continue;
      for (const auto& [key, value] : c.items())
        if (auto state = RecordState(value)) out.insert(*state);
      DeclaredPictures(c, [&](const std::string& state) { out.insert(state); });
    }
    // Records without a usable name leave an empty string, which would otherwise be reported as a
    // state nobody follows.
    out.erase("");
    return out;
  }

  // Deliberately broader than PictureStates: a state name anywhere in the view's own components
  // counts as followed, and so does one watched by a StateShown below it. Empty names may end up
  // in this set but do no harm, since PictureStates does not ask for them.
  std::set<std::string> FollowedStates(const SceneObjectData& view) const {
    std::set<std::string> out;
    for (const Json& c : Components(view)) {
      if (!c.is_object()) continue;
      NamedStates(c, out);
      for (const engine::TypeInfo* t = types.Find(Str(c, "type")); t; t = t->base)
        out.insert(t->pictureStates.begin(), t->pictureStates.end());
    }
    for (const SceneObjectData* o : Inside(view))
      if (const Json* shown = Component(*o, "StateShown")) {
        out.insert(Str(*shown, "logicFlag"));
        out.insert(Str(*shown, "itemType"));
      }
    return out;
  }

  // Subtracts the states this view follows from those that change each close-up's picture. If a
  // close-up changes with LogicFlag012 and FollowedStates lacks that name, the problem is put on
  // the wide view, not on the close-up.
  void FollowsCloseUps(const SceneObjectData& view) {
    const std::set<std::string> followed = FollowedStates(view);
    std::set<std::string> seen;
    for (const SceneObjectData* o : Inside(view)) {
      const Json* zoom = Component(*o, "ZoomButton");
      auto dest = zoom ? byPath.find(Str(*zoom, "destinationRoom")) : byPath.end();
      // Several spots may zoom to the same close-up; remembering the destination keeps its
      // problems from being repeated for each spot.
      if (dest == byPath.end() || !seen.insert(dest->first).second) continue;
      const Json* room = Component(*dest->second, "Room");
      if (!room || Str(*room, "downRoom") != view.path) continue;  // not one of this view's close-ups
      for (const std::string& state : PictureStates(*dest->second))
        if (!followed.count(state))
          Problem(view, "its close-up " + dest->first + " changes its picture with " + state +
                            ", and nothing of this view follows " + state + " (a StateShown picture draws the change small)");
    }
  }

  // -- a wide view draws what its close-ups draw
  // The picture a view shows before anything happens: its own Image's.
  const DrawnPicture* FirstPicture(const SceneObjectData& view) {
    const Json* image = Component(view, "Image");
    return image && !Str(*image, "sprite").empty() ? Picture(Str(*image, "sprite")) : nullptr;
  }

  // A spot shown only later (a drawer once opened) zooms from a later picture than the view's first.
  bool ActiveFromStart(const SceneObjectData& o, const SceneObjectData& view) const {
    // The search covers the object and its parents up to, but not including, the view. One
    // "active": false on the way is enough to hide the spot; a missing key counts as active.
    for (const SceneObjectData* p = &o; p && p != &view; p = p->parent)
      if (const Json& d = *p->data; d.contains("active") && d["active"] == false) return false;
    return true;
  }

  // Compares the starting pictures on both ends of a zoom. Unlike FollowsCloseUps it does not
  // merge spots with the same destination, because what lies under a spot depends on that spot's
  // own rect.
  void AgreesWithCloseUps(const SceneObjectData& view) {
    const DrawnPicture* wide = FirstPicture(view);
    if (!wide || wide->viewW <= 0 || wide->viewH <= 0) return;
    const std::string wideSprite = Str(*Component(view, "Image"), "sprite");
    for (const SceneObjectData* o : Inside(view)) {
      const Json* zoom = Component(*o, "ZoomButton");
      auto dest = zoom ? byPath.find(Str(*zoom, "destinationRoom")) : byPath.end();
      if (dest == byPath.end()) continue;
      const Json* room = Component(*dest->second, "Room");
      if (!room || Str(*room, "downRoom") != view.path || !ActiveFromStart(*o, view)) continue;
      const DrawnPicture* close = FirstPicture(*dest->second);
      if (!close) continue;
      const std::string closeSprite = Str(*Component(*dest->second, "Image"), "sprite");
      // A spot without a usable rect skips only the test for things under it; the states of shared
      // things are still compared.
      const std::optional<Box> spot = RectIn(*o, view);
      for (const auto& [name, thing] : wide->things) {
        auto there = close->things.find(name);
        if (there != close->things.end()) {
          if (there->second.state != thing.state)
            Problem(*o, wideSprite + " draws " + name + " as " + thing.state + ", its close-up " + closeSprite +
                            " as " + there->second.state);
          // A thing both pictures draw needs no more than equal states, wherever it lies in the
          // wide view.
          continue;
        }
        // A thing under the spot is what the close-up shows large.
        const double cx = ((thing.at.x0 + thing.at.x1) / 2 - wide->viewX) * 720 / wide->viewW;
        // The centre is moved from view box units to the space RectIn uses. With a view box of 0 0
        // 360 480, a thing spanning y 200 to 240 has its centre at 220, which becomes 220 * 960 /
        // 480 = 440.
        const double cy = ((thing.at.y0 + thing.at.y1) / 2 - wide->viewY) * 960 / wide->viewH;
        if (spot && cx >= spot->x0 && cx <= spot->x1 && cy >= spot->y0 && cy <= spot->y1)
          Problem(*o, wideSprite + " draws " + name + " (" + thing.state + ") under the spot, and its close-up " +
                          closeSprite + " does not draw it");
      }
    }
  }

  // -- a wide view shows a lock's dials as they are
  // The pictures a view draws whole: its own and those its controller chooses.
  std::set<std::string> ViewPictures(const SceneObjectData& view) const {
    std::set<std::string> sprites;
    std::function<void(const Json&)> collect = [&](const Json& v) {
      // rfind with position 0 tests only the start of the string, so this is a prefix test. Any
      // field of the view's components may hold such a path, which is how pictures chosen by a
      // controller are found without knowing its field names.
      if (v.is_string() && v.get<std::string>().rfind("art/views/", 0) == 0) sprites.insert(v.get<std::string>());
      if (v.is_array() || v.is_object())
        for (const Json& e : v) collect(e);
    };
    for (const Json& c : Components(view))
      if (c.is_object()) collect(c);
    return sprites;
  }

  // The dial a DialShown copies, from 1 (its field's default).
  static int CopiedDial(const Json& shown) {
    auto it = shown.find("position");
    return it != shown.end() && it->is_number_integer() ? it->get<int>() : 1;
  }

  // Works in two passes: first it gathers the DialShown copies and checks that their dial exists,
  // then it looks for a matching copy over each dial window the view's pictures draw.
  void ShowsDials(const SceneObjectData& view) {
    std::vector<std::pair<const Json*, Box>> copies;  // the view's DialShown and where it lies
    for (const SceneObjectData* o : Inside(view)) {
      const Json* shown = Component(*o, "DialShown");
      if (!shown) continue;
      // A copy that cannot be placed cannot cover a window, but its dial number is still checked
      // below.
      if (auto at = RectIn(*o, view)) copies.emplace_back(shown, *at);
      // A copy of a dial its lock does not have would draw nothing.
      auto lock = byPath.find(Str(*shown, "check"));
      const Json* check = lock != byPath.end() ? Component(*lock->second, "LogicCheckBaseButton") : nullptr;
      // A lock without a button list counts as having 0 dials, so a copy of it is reported
      // whatever its position.
      const int dials = check && check->contains("buttons") && (*check)["buttons"].is_array()
                            ? static_cast<int>((*check)["buttons"].size()) : 0;
      const int position = CopiedDial(*shown);
      // Positions start at 1: for a lock with three buttons, 1 to 3 pass and 0 or 4 is a problem.
      // When the path leads to no check button, nothing is said here.
      if (check && (position < 1 || position > dials))
        Problem(*o, "it copies dial " + std::to_string(position) + " of " + lock->first + ", which has " +
                        std::to_string(dials) + " dials");
    }
    for (const std::string& sprite : ViewPictures(view)) {
      const DrawnPicture* picture = Picture(sprite);
      if (!picture || picture->viewW <= 0 || picture->viewH <= 0) continue;
      for (const DrawnDial& dial : picture->dials) {
        const double sx = 720 / picture->viewW, sy = 960 / picture->viewH;
        // The window's box in view space: subtracting the view box origin comes before scaling, so
        // a picture whose view box does not start at 0 still lines up.
        const Box at{(dial.at.x0 - picture->viewX) * sx, (dial.at.y0 - picture->viewY) * sy,
                     (dial.at.x1 - picture->viewX) * sx, (dial.at.y1 - picture->viewY) * sy};
        // The closing slash keeps one view code from matching a longer one: "/Game/Rooms/V01_1/"
        // is no prefix of a path under V01_12. The message cuts it off again.
        const std::string lock = "/Game/Rooms/V" + dial.puzzle + "/";
        // A copy matches when its check lies under the lock's view, its dial number is the same
        // and its centre falls inside the window. Merely overlapping the window is not enough.
        const bool followed = std::any_of(copies.begin(), copies.end(), [&](const std::pair<const Json*, Box>& copy) {
          const auto& [shown, where] = copy;
          const double cx = (where.x0 + where.x1) / 2, cy = (where.y0 + where.y1) / 2;
          return Str(*shown, "check").rfind(lock, 0) == 0 && CopiedDial(*shown) == dial.position && cx >= at.x0 &&
                 cx <= at.x1 && cy >= at.y0 && cy <= at.y1;
        });
        if (!followed)
          Problem(view, sprite + " draws the window of dial " + std::to_string(dial.position) + " of the lock in " +
                            lock.substr(0, lock.size() - 1) + ", and nothing of this view shows that dial's value there "
                            "(a DialShown copy of the dial over the window, placed by content/stage/dials.json)");
      }
    }
  }

  // -- a spot shows a thing
  // What the manifest says the picture draws; null for a picture it does not
  // list (a missing file is the content check's to name). Pictures on the
  // disk with no manifest at all are one problem.
  const DrawnPicture* Picture(const std::string& sprite) {
    // The map does not change after construction, so the returned pointer stays valid as long as
    // this object does.
    if (auto it = drawn.find(sprite); it != drawn.end()) return &it->second;
    if (!hasManifest && !missingManifestTold && std::filesystem::exists(contentDir / sprite)) {
      // Latches the report, so that later lookups do not add the same problem again. This is also
      // why the method, and those that call it, are not const.
      missingManifestTold = true;
      problems.push_back((contentDir / kManifest).string() +
                         ": missing: the views' pictures are checked by what it says they draw "
                         "(scripts/art/make_art.py writes it beside them)");
    }
    return nullptr;
  }

  // The rect of an object relative to the view's top-left corner.
  std::optional<Box> RectIn(const SceneObjectData& o, const SceneObjectData& view) const {
    double x = 0, y = 0, w = 0, h = 0;
    std::vector<const SceneObjectData*> chain;
    // Collected from the object upwards and then read in reverse, so offsets add up from the view
    // inwards.
    for (const SceneObjectData* p = &o; p && p != &view; p = p->parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Json& d = *(*it)->data;
      if (d.contains("rect") && d["rect"].is_array() && d["rect"].size() == 4) {
        // Offsets accumulate while the size is replaced by the innermost rect. A parent at [100,
        // 200, 300, 400] with a child at [10, 20, 50, 60] gives the box 110, 220 to 160, 280. An
        // object with "fill" keeps its parent's offset and size.
        x += d["rect"][0].get<double>();
        y += d["rect"][1].get<double>();
        w = d["rect"][2].get<double>();
        h = d["rect"][3].get<double>();
      } else if (!(d.contains("fill") && d["fill"] == true)) {
        return std::nullopt;  // placed by position: not a spot of the view's picture
      }
    }
    // Also the result when each object on the way only fills, since no rect has set a size then.
    if (w <= 0 || h <= 0) return std::nullopt;
    return Box{x, y, x + w, y + h};
  }

  // Looks at tappable objects whose Image has no sprite, and asks whether the pictures behind them
  // draw something there. The local list of pictures and places hides the member map of the same
  // name, which Picture still reads.
  void SpotsShowThings(const SceneObjectData& view) {
    // The view's pictures: its own, those its controller chooses, and its state pictures where they lie.
    std::vector<std::pair<std::string, Box>> drawn;
    const Box whole{0, 0, 720, 960};
    for (const std::string& s : ViewPictures(view)) drawn.emplace_back(s, whole);
    const std::vector<const SceneObjectData*> inside = Inside(view);
    for (const SceneObjectData* o : inside)
      if (Component(*o, "StateShown"))
        if (const Json* image = Component(*o, "Image"); image && !Str(*image, "sprite").empty())
          if (auto at = RectIn(*o, view)) drawn.emplace_back(Str(*image, "sprite"), *at);

    for (const SceneObjectData* o : inside) {
      if (!Component(*o, "EventButton") && !Component(*o, "ZoomButton")) continue;
      const Json* image = Component(*o, "Image");
      // An object with no Image at all is passed over too; only an Image with an empty sprite is
      // taken for an invisible spot.
      if (!image || !Str(*image, "sprite").empty()) continue;  // a spot with a picture of its own shows itself
      auto spot = RectIn(*o, view);
      if (!spot || ShowsAThing(*spot, drawn)) continue;
      Problem(*o, "the spot covers no drawn thing of the view's pictures (only background, floor or wall): a player "
                  "cannot tell it can be tapped");
    }
  }

  // True as soon as one shape of one picture qualifies. A picture the manifest does not list, or
  // lists without a view box, contributes nothing.
  bool ShowsAThing(const Box& spot, const std::vector<std::pair<std::string, Box>>& drawn) {
    for (const auto& [sprite, at] : drawn) {
      const DrawnPicture* svg = Picture(sprite);
      if (!svg || svg->viewW <= 0 || svg->viewH <= 0) continue;
      // Scales to the place where the picture lies, which is the whole view for a view picture and
      // its own rect for a StateShown one.
      const double sx = (at.x1 - at.x0) / svg->viewW, sy = (at.y1 - at.y0) / svg->viewH;
      const double pictureArea = svg->viewW * svg->viewH;
      // For a 720 by 960 picture, a shape above 345600 in area (half of 691200) counts as
      // background. For a spot of 100 by 100, a shape below 200 in view space is too slight to
      // count.
      for (const Box& s : svg->shapes) {
        const Box b{at.x0 + (s.x0 - svg->viewX) * sx, at.y0 + (s.y0 - svg->viewY) * sy,
                    at.x0 + (s.x1 - svg->viewX) * sx, at.y0 + (s.y1 - svg->viewY) * sy};
        // A thing: not the background, not a bare line, and mostly under the spot.
        if (s.Area() > pictureArea * 0.5 || b.Area() < spot.Area() * 0.02) continue;
        // Measured against the shape, not the spot: a small thing inside a large spot passes, but
        // a 200 by 200 shape of which a 100 by 100 spot covers only a quarter does not.
        if (Overlap(b, spot) >= b.Area() * 0.5) return true;
      }
    }
    return false;
  }

  // -- a clue draws its puzzle's answer
  void CluesShowAnswers() {
    std::ifstream in(contentDir / kPuzzleData);
    if (!in) return;
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // the next test ends the check without a problem of its own.
    const Json design = Json::parse(in, nullptr, false);
    if (!design.is_object() || !design.contains("puzzles") || !design["puzzles"].is_array()) return;
    for (const Json& puzzle : design["puzzles"]) {
      if (!puzzle.is_object() || !puzzle.contains("cluePictures")) continue;
      auto view = byPath.find("/Game/Rooms/V" + Str(puzzle, "view"));
      if (view == byPath.end()) continue;
      // Each check button inside the puzzle's view is compared with the same clue pictures.
      for (const SceneObjectData* o : Inside(*view->second))
        if (const Json* check = Component(*o, "LogicCheckBaseButton")) ClueOf(*o, *check, puzzle["cluePictures"]);
    }
  }

  // The symbol a dial's value stands for: a picture's name after its kind (dials/sugar_star.svg: star), a
  // letter, else the value's number.
  std::string Symbol(const SceneObjectData& dial, int value) const {
    for (const Json& c : Components(dial)) {
      if (!c.is_object()) continue;
      // Within a component, sprites are tried before letters. A list that is absent, too short for
      // the value or without a string there is passed over, which in the end leaves the number
      // itself.
      for (const char* field : {"sprites", "letters"}) {
        auto it = c.find(field);
        if (it == c.end() || !it->is_array() || value < 0 || value >= static_cast<int>(it->size()) ||
            !(*it)[value].is_string())
          continue;
        std::string v = (*it)[value].get<std::string>();
        if (std::string(field) == "letters") return v;
        v = std::filesystem::path(v).stem().string();
        // Drops the text up to the first underscore. For a name without one, find returns npos and
        // adding 1 wraps to 0, so the whole name is kept.
        return v.substr(v.find('_') + 1);
      }
    }
    return std::to_string(value);
  }

  // First merges the marks of the clue pictures per dial, then compares them with the symbol each
  // answer stands for. The manifest's clue values must therefore be spelled the way Symbol spells
  // them.
  void ClueOf(const SceneObjectData& checkObject, const Json& check, const Json& pictures) {
    // What the clue pictures mark, per dial position.
    std::map<int, std::set<std::string>> marked;
    for (const Json& picture : pictures) {
      const std::string file = picture.is_string() ? picture.get<std::string>() : std::string();
      if (file.empty() || !std::filesystem::is_regular_file(contentDir / file)) {
        Problem(checkObject, "its clue picture \"" + file + "\" (" + kPuzzleData + ") does not exist");
        continue;
      }
      // A picture that exists but is not listed adds no marks, so its dials may then be reported
      // as not drawn.
      if (const DrawnPicture* drawnPicture = Picture(file))
        for (const auto& [position, values] : drawnPicture->clues) marked[position].insert(values.begin(), values.end());
    }
    const Json* buttons = check.contains("buttons") ? &check["buttons"] : nullptr;
    const Json* answers = check.contains("answers") ? &check["answers"] : nullptr;
    if (!buttons || !answers || !buttons->is_array() || !answers->is_array()) return;
    // Buttons and answers are paired by index, up to the shorter list. Entries skipped below still
    // use up their index, so later positions stay right.
    for (std::size_t i = 0; i < buttons->size() && i < answers->size(); ++i) {
      auto dial = (*buttons)[i].is_string() ? byPath.find((*buttons)[i].get<std::string>()) : byPath.end();
      if (dial == byPath.end() || !(*answers)[i].is_number_integer()) continue;
      // The answer is an index into the dial's symbols: with letters A, B, C and an answer of 2,
      // the clue has to show C.
      const std::string want = Symbol(*dial->second, (*answers)[i].get<int>());
      const int position = static_cast<int>(i) + 1;
      // Indexing creates an empty set for an unmarked position, which leads to the "draw nothing"
      // problem below.
      const std::set<std::string>& drawn = marked[position];
      std::string others;
      for (const std::string& d : drawn)
        if (d != want) others += (others.empty() ? "" : ", ") + d;
      // A wrong mark is reported even when the right one is drawn as well: marks moon and star for
      // the answer star give "moon".
      if (!others.empty())
        Problem(checkObject, "its clue draws " + others + " for dial " + std::to_string(position) + " (" + dial->first +
                                 "), whose answer is " + want);
      else if (!drawn.count(want))
        Problem(checkObject, "its clue pictures draw nothing for dial " + std::to_string(position) + " (" + dial->first +
                                 "); its answer is " + want);
    }
  }

  static inline const std::string kPuzzleData = "stage/puzzles.json";
  static inline const std::string kManifest = "art/manifest.json";

  const engine::TypeRegistry& types;
  const std::vector<const SceneObjectData*>& objects;
  std::filesystem::path contentDir;
  std::map<std::string, const SceneObjectData*> byPath;
  std::map<std::string, DrawnPicture> drawn;
  bool hasManifest = false;
  bool missingManifestTold = false;
};

}  // namespace

// The object list is declared before ViewArt because ViewArt keeps a reference to it. It holds
// plain pointers into the document, which stays the owner of the nodes, while the returned
// problems are independent copies.
std::vector<std::string> CheckViewArt(const engine::TypeRegistry& types, const engine::ContentDoc& doc,
                                      const std::filesystem::path& contentDir) {
  std::vector<const SceneObjectData*> objects;
  for (const auto& n : doc.Nodes()) objects.push_back(n.get());
  ViewArt art(types, objects, contentDir);
  art.Run();
  return art.problems;
}

}  // namespace check
