#include "check/view_art_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace check {
namespace {

using engine::Json;
using SceneObjectData = engine::ContentNode;

// The pictures a stage controller chooses by items or flags its code names
// rather than by records with two pictures: the records whose item it
// follows, and the items and flags it reads by name.
struct PicturesFollow {
  std::vector<std::string> records;
  std::vector<std::string> named;
};
const std::map<std::string, PicturesFollow>& StageControllerPictures() {
  static const std::map<std::string, PicturesFollow> kFollow = {
      {"Vorn_01_01_01_02_Manager", {{"useGear1Param", "useGear2Param"}, {}}},
      {"Vorn_01_04_03_Manager", {{"useScissors", "useCloak", "useGlass"}, {"Item020"}}},
      {"Vorn_02_01_01_Manager", {{}, {"LogicFlag008"}}},
      {"Vorn_02_04_02_Manager", {{"useTeaParam", "usePenParam"}, {"Item009"}}},
      {"Vorn_03_01_Manager", {{}, {"LogicFlag012"}}},
  };
  return kFollow;
}

std::string Str(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& Components(const SceneObjectData& o) { return o.Components(); }

const Json* Component(const SceneObjectData& o, const std::string& type) {
  for (const Json& c : Components(o))
    if (c.is_object() && Str(c, "type") == type) return &c;
  return nullptr;
}

bool IsStateName(const std::string& s) {
  static const std::regex kName("(Item|LogicFlag)[0-9]{3}");
  return std::regex_match(s, kName);
}

void NamedStates(const Json& value, std::set<std::string>& out) {
  if (value.is_string() && IsStateName(value.get<std::string>())) out.insert(value.get<std::string>());
  if (value.is_array() || value.is_object())
    for (const Json& v : value) NamedStates(v, out);
}

// The item or flag by which a pick-up, use or flag record changes the view's picture, if its two pictures differ.
std::optional<std::string> RecordState(const Json& record) {
  if (!record.is_object() || (!record.contains("BeforeSprite") && !record.contains("AfterSprite"))) return std::nullopt;
  if (Str(record, "BeforeSprite") == Str(record, "AfterSprite")) return std::nullopt;
  if (record.contains("LogicFlag")) return Str(record, "LogicFlag");
  const std::string used = Str(record, "UsedFlag");
  if (!used.empty() && used != "None") return used;
  if (record.contains("ItemType")) return Str(record, "ItemType");
  return std::nullopt;
}

struct Box {
  double x0, y0, x1, y1;
  double Area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
};

double Overlap(const Box& a, const Box& b) {
  return Box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}.Area();
}

// The bounds of the shapes of an SVG as the art scripts write it (rect,
// circle, ellipse, line, polyline, polygon, path; groups moved and scaled),
// in the picture's own coordinates. Rotations are small in these pictures and
// left out; an arc counts by its end points.
class SvgShapes {
 public:
  explicit SvgShapes(const std::string& text) {
    std::vector<Move> groups{{0, 0, 1, 1}};
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
      const std::size_t end = text.find('>', at);
      if (end == std::string::npos) break;
      const std::string tag = text.substr(at + 1, end - at - 1);
      at = end + 1;
      if (tag.empty() || tag[0] == '!' || tag[0] == '?') continue;
      if (tag[0] == '/') {
        if (tag.rfind("/g", 0) == 0 && groups.size() > 1) groups.pop_back();
        continue;
      }
      const std::string name = tag.substr(0, tag.find_first_of(" /"));
      const std::map<std::string, std::string> attrs = Attributes(tag);
      Move move = groups.back();
      if (auto t = attrs.find("transform"); t != attrs.end() && name == "g") move = move.Then(Transform(t->second));
      if (name == "g") {
        if (tag.back() != '/') groups.push_back(move);
        continue;
      }
      if (name == "svg") {
        std::istringstream box(Get(attrs, "viewBox"));
        box >> viewX >> viewY >> viewW >> viewH;
        continue;
      }
      if (auto b = Bounds(name, attrs)) {
        if (!Visible(attrs)) continue;
        shapes.push_back(move.Apply(*b));
      }
    }
  }

  std::vector<Box> shapes;
  double viewX = 0, viewY = 0, viewW = 0, viewH = 0;

 private:
  struct Move {
    double dx, dy, sx, sy;
    Move Then(const Move& inner) const { return {dx + sx * inner.dx, dy + sy * inner.dy, sx * inner.sx, sy * inner.sy}; }
    Box Apply(const Box& b) const {
      const double ax = dx + sx * b.x0, bx = dx + sx * b.x1, ay = dy + sy * b.y0, by = dy + sy * b.y1;
      return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    }
  };

  static std::map<std::string, std::string> Attributes(const std::string& tag) {
    static const std::regex kAttr(R"re(([A-Za-z0-9:-]+)="([^"]*)")re");
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kAttr); it != std::sregex_iterator(); ++it)
      out[(*it)[1].str()] = (*it)[2].str();
    return out;
  }
  static std::string Get(const std::map<std::string, std::string>& attrs, const char* key) {
    auto it = attrs.find(key);
    return it == attrs.end() ? std::string() : it->second;
  }
  static double Num(const std::map<std::string, std::string>& attrs, const char* key) {
    const std::string v = Get(attrs, key);
    return v.empty() ? 0.0 : std::strtod(v.c_str(), nullptr);
  }
  static std::vector<double> Numbers(const std::string& s) {
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p) {
      char* next = nullptr;
      const double v = std::strtod(p, &next);
      if (next == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = next;
    }
    return out;
  }

  static Move Transform(const std::string& t) {
    Move m{0, 0, 1, 1};
    if (auto p = t.find("translate("); p != std::string::npos) {
      auto n = Numbers(t.substr(p + 10, t.find(')', p) - p - 10));
      m.dx = n.size() > 0 ? n[0] : 0;
      m.dy = n.size() > 1 ? n[1] : 0;
    }
    if (auto p = t.find("scale("); p != std::string::npos) {
      auto n = Numbers(t.substr(p + 6, t.find(')', p) - p - 6));
      m.sx = n.size() > 0 ? n[0] : 1;
      m.sy = n.size() > 1 ? n[1] : m.sx;
    }
    return m;
  }

  // A translucent fill without an outline is a shade or a glow, not a thing.
  static bool Visible(const std::map<std::string, std::string>& attrs) {
    const bool stroked = !Get(attrs, "stroke").empty() && Get(attrs, "stroke") != "none";
    const std::string opacity = Get(attrs, "fill-opacity");
    return stroked || opacity.empty() || std::strtod(opacity.c_str(), nullptr) >= 0.5;
  }

  static std::optional<Box> Bounds(const std::string& name, const std::map<std::string, std::string>& a) {
    if (name == "rect") return Box{Num(a, "x"), Num(a, "y"), Num(a, "x") + Num(a, "width"), Num(a, "y") + Num(a, "height")};
    if (name == "circle") {
      const double r = Num(a, "r");
      return Box{Num(a, "cx") - r, Num(a, "cy") - r, Num(a, "cx") + r, Num(a, "cy") + r};
    }
    if (name == "ellipse")
      return Box{Num(a, "cx") - Num(a, "rx"), Num(a, "cy") - Num(a, "ry"), Num(a, "cx") + Num(a, "rx"),
                 Num(a, "cy") + Num(a, "ry")};
    std::vector<double> points;
    if (name == "line") points = {Num(a, "x1"), Num(a, "y1"), Num(a, "x2"), Num(a, "y2")};
    if (name == "polyline" || name == "polygon") points = Numbers(Get(a, "points"));
    if (name == "path") points = PathPoints(Get(a, "d"));
    if (points.size() < 2) return std::nullopt;
    Box b{points[0], points[1], points[0], points[1]};
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      b.x0 = std::min(b.x0, points[i]);
      b.x1 = std::max(b.x1, points[i]);
      b.y0 = std::min(b.y0, points[i + 1]);
      b.y1 = std::max(b.y1, points[i + 1]);
    }
    return b;
  }

  // The end and control points of a path, made absolute.
  static std::vector<double> PathPoints(const std::string& d) {
    std::vector<double> out;
    double cx = 0, cy = 0;
    std::size_t i = 0;
    while (i < d.size()) {
      const char cmd = d[i];
      if (!std::isalpha(static_cast<unsigned char>(cmd))) {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < d.size() && !std::isalpha(static_cast<unsigned char>(d[j]))) ++j;
      const std::vector<double> n = Numbers(d.substr(i + 1, j - i - 1));
      const bool rel = std::islower(static_cast<unsigned char>(cmd));
      const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
      auto point = [&](double x, double y) {
        out.push_back(rel ? cx + x : x);
        out.push_back(rel ? cy + y : y);
      };
      const std::size_t step = up == 'A' ? 7 : (up == 'H' || up == 'V') ? 1 : up == 'Z' ? 0 : 2;
      for (std::size_t k = 0; step && k + step <= n.size(); k += step) {
        if (up == 'H') {
          cx = rel ? cx + n[k] : n[k];
        } else if (up == 'V') {
          cy = rel ? cy + n[k] : n[k];
        } else if (up == 'A') {
          point(n[k + 5], n[k + 6]);
        } else {
          point(n[k], n[k + 1]);
        }
        if (up != 'H' && up != 'V') {
          // The last pair of a segment is where the pen goes on from.
          const bool segmentEnd = up == 'A' || up == 'M' || up == 'L' || up == 'T' ||
                                  (up == 'Q' && (k / 2) % 2 == 1) || (up == 'S' && (k / 2) % 2 == 1) ||
                                  (up == 'C' && (k / 2) % 3 == 2);
          if (segmentEnd) {
            cx = out[out.size() - 2];
            cy = out[out.size() - 1];
          }
        } else {
          out.push_back(cx);
          out.push_back(cy);
        }
      }
      i = j;
    }
    return out;
  }
};

class ViewArt {
 public:
  ViewArt(const std::vector<const SceneObjectData*>& objects, const std::filesystem::path& contentDir)
      : objects(objects), contentDir(contentDir) {
    for (const SceneObjectData* o : objects) byPath[o->path] = o;
  }

  std::vector<std::string> problems;

  void Run() {
    for (const SceneObjectData* view : objects) {
      if (!Component(*view, "Room")) continue;
      FollowsCloseUps(*view);
      SpotsShowThings(*view);
    }
    CluesShowAnswers();
  }

 private:
  bool Within(const SceneObjectData& o, const SceneObjectData& ancestor) const {
    for (const SceneObjectData* p = o.parent; p; p = p->parent)
      if (p == &ancestor) return true;
    return false;
  }
  std::vector<const SceneObjectData*> Inside(const SceneObjectData& view) const {
    std::vector<const SceneObjectData*> out;
    for (const SceneObjectData* o : objects)
      if (Within(*o, view) && !Component(*o, "Room")) out.push_back(o);
    return out;
  }
  void Problem(const SceneObjectData& o, const std::string& what) { problems.push_back(o.file + ": " + o.path + ": " + what); }

  // -- a wide view follows its close-ups
  std::set<std::string> PictureStates(const SceneObjectData& view) const {
    std::set<std::string> out;
    for (const Json& c : Components(view)) {
      if (!c.is_object()) continue;
      for (const auto& [key, value] : c.items())
        if (auto state = RecordState(value)) out.insert(*state);
      auto stage = StageControllerPictures().find(Str(c, "type"));
      if (stage == StageControllerPictures().end()) continue;
      for (const std::string& field : stage->second.records)
        if (c.contains(field) && c[field].is_object()) out.insert(Str(c[field], "ItemType"));
      out.insert(stage->second.named.begin(), stage->second.named.end());
    }
    out.erase("");
    return out;
  }

  std::set<std::string> FollowedStates(const SceneObjectData& view) const {
    std::set<std::string> out;
    for (const Json& c : Components(view)) {
      if (!c.is_object()) continue;
      NamedStates(c, out);
      if (auto stage = StageControllerPictures().find(Str(c, "type")); stage != StageControllerPictures().end())
        out.insert(stage->second.named.begin(), stage->second.named.end());
    }
    for (const SceneObjectData* o : Inside(view))
      if (const Json* shown = Component(*o, "StateShown")) {
        out.insert(Str(*shown, "logicFlag"));
        out.insert(Str(*shown, "itemType"));
      }
    return out;
  }

  void FollowsCloseUps(const SceneObjectData& view) {
    const std::set<std::string> followed = FollowedStates(view);
    std::set<std::string> seen;
    for (const SceneObjectData* o : Inside(view)) {
      const Json* zoom = Component(*o, "ZoomButton");
      auto dest = zoom ? byPath.find(Str(*zoom, "destinationRoom")) : byPath.end();
      if (dest == byPath.end() || !seen.insert(dest->first).second) continue;
      const Json* room = Component(*dest->second, "Room");
      if (!room || Str(*room, "downRoom") != view.path) continue;  // not one of this view's close-ups
      for (const std::string& state : PictureStates(*dest->second))
        if (!followed.count(state))
          Problem(view, "its close-up " + dest->first + " changes its picture with " + state +
                            ", and nothing of this view follows " + state + " (a StateShown picture draws the change small)");
    }
  }

  // -- a spot shows a thing
  const SvgShapes* Picture(const std::string& sprite) {
    auto it = pictures.find(sprite);
    if (it != pictures.end()) return it->second ? &*it->second : nullptr;
    std::ifstream in(contentDir / sprite, std::ios::binary);
    std::optional<SvgShapes> shapes;
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      shapes.emplace(text.str());
    }
    auto& slot = pictures[sprite] = std::move(shapes);
    return slot ? &*slot : nullptr;
  }

  // The rect of an object relative to the view's top-left corner.
  std::optional<Box> RectIn(const SceneObjectData& o, const SceneObjectData& view) const {
    double x = 0, y = 0, w = 0, h = 0;
    std::vector<const SceneObjectData*> chain;
    for (const SceneObjectData* p = &o; p && p != &view; p = p->parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Json& d = *(*it)->data;
      if (d.contains("rect") && d["rect"].is_array() && d["rect"].size() == 4) {
        x += d["rect"][0].get<double>();
        y += d["rect"][1].get<double>();
        w = d["rect"][2].get<double>();
        h = d["rect"][3].get<double>();
      } else if (!(d.contains("fill") && d["fill"] == true)) {
        return std::nullopt;  // placed by position: not a spot of the view's picture
      }
    }
    if (w <= 0 || h <= 0) return std::nullopt;
    return Box{x, y, x + w, y + h};
  }

  void SpotsShowThings(const SceneObjectData& view) {
    // The view's pictures: its own, those its controller chooses, and its state pictures where they lie.
    std::vector<std::pair<std::string, Box>> drawn;
    const Box whole{0, 0, 720, 960};
    for (const Json& c : Components(view)) {
      if (!c.is_object()) continue;
      std::set<std::string> sprites;
      std::function<void(const Json&)> collect = [&](const Json& v) {
        if (v.is_string() && v.get<std::string>().rfind("art/views/", 0) == 0) sprites.insert(v.get<std::string>());
        if (v.is_array() || v.is_object())
          for (const Json& e : v) collect(e);
      };
      collect(c);
      for (const std::string& s : sprites) drawn.emplace_back(s, whole);
    }
    const std::vector<const SceneObjectData*> inside = Inside(view);
    for (const SceneObjectData* o : inside)
      if (Component(*o, "StateShown"))
        if (const Json* image = Component(*o, "Image"); image && !Str(*image, "sprite").empty())
          if (auto at = RectIn(*o, view)) drawn.emplace_back(Str(*image, "sprite"), *at);

    for (const SceneObjectData* o : inside) {
      if (!Component(*o, "EventButton") && !Component(*o, "ZoomButton")) continue;
      const Json* image = Component(*o, "Image");
      if (!image || !Str(*image, "sprite").empty()) continue;  // a spot with a picture of its own shows itself
      auto spot = RectIn(*o, view);
      if (!spot || ShowsAThing(*spot, drawn)) continue;
      Problem(*o, "the spot covers no drawn thing of the view's pictures (only background, floor or wall): a player "
                  "cannot tell it can be tapped");
    }
  }

  bool ShowsAThing(const Box& spot, const std::vector<std::pair<std::string, Box>>& drawn) {
    for (const auto& [sprite, at] : drawn) {
      const SvgShapes* svg = Picture(sprite);
      if (!svg || svg->viewW <= 0 || svg->viewH <= 0) continue;
      const double sx = (at.x1 - at.x0) / svg->viewW, sy = (at.y1 - at.y0) / svg->viewH;
      const double pictureArea = svg->viewW * svg->viewH;
      for (const Box& s : svg->shapes) {
        const Box b{at.x0 + (s.x0 - svg->viewX) * sx, at.y0 + (s.y0 - svg->viewY) * sy,
                    at.x0 + (s.x1 - svg->viewX) * sx, at.y0 + (s.y1 - svg->viewY) * sy};
        // A thing: not the background, not a bare line, and mostly under the spot.
        if (s.Area() > pictureArea * 0.5 || b.Area() < spot.Area() * 0.02) continue;
        if (Overlap(b, spot) >= b.Area() * 0.5) return true;
      }
    }
    return false;
  }

  // -- a clue draws its puzzle's answer
  void CluesShowAnswers() {
    std::ifstream in(contentDir / kPuzzleData);
    if (!in) return;
    const Json design = Json::parse(in, nullptr, false);
    if (!design.is_object() || !design.contains("puzzles") || !design["puzzles"].is_array()) return;
    for (const Json& puzzle : design["puzzles"]) {
      if (!puzzle.is_object() || !puzzle.contains("cluePictures")) continue;
      auto view = byPath.find("/Game/Rooms/V" + Str(puzzle, "view"));
      if (view == byPath.end()) continue;
      for (const SceneObjectData* o : Inside(*view->second))
        if (const Json* check = Component(*o, "LogicCheckBaseButton")) ClueOf(*o, *check, puzzle["cluePictures"]);
    }
  }

  // The symbol a dial's value stands for: a picture's name after its kind (dials/sugar_star.svg: star), a
  // letter, else the value's number.
  std::string Symbol(const SceneObjectData& dial, int value) const {
    for (const Json& c : Components(dial)) {
      if (!c.is_object()) continue;
      for (const char* field : {"sprites", "letters"}) {
        auto it = c.find(field);
        if (it == c.end() || !it->is_array() || value < 0 || value >= static_cast<int>(it->size()) ||
            !(*it)[value].is_string())
          continue;
        std::string v = (*it)[value].get<std::string>();
        if (std::string(field) == "letters") return v;
        v = std::filesystem::path(v).stem().string();
        return v.substr(v.find('_') + 1);
      }
    }
    return std::to_string(value);
  }

  void ClueOf(const SceneObjectData& checkObject, const Json& check, const Json& pictures) {
    // What the clue pictures mark, per dial position.
    std::map<int, std::set<std::string>> marked;
    static const std::regex kMark(R"re(id="clue-([0-9]+)-([^"]+)")re");
    for (const Json& picture : pictures) {
      const std::string file = picture.is_string() ? picture.get<std::string>() : std::string();
      std::ifstream svg(contentDir / file, std::ios::binary);
      if (!svg) {
        Problem(checkObject, "its clue picture \"" + file + "\" (" + kPuzzleData + ") does not exist");
        continue;
      }
      std::stringstream text;
      text << svg.rdbuf();
      const std::string t = text.str();
      for (auto it = std::sregex_iterator(t.begin(), t.end(), kMark); it != std::sregex_iterator(); ++it)
        marked[std::stoi((*it)[1].str())].insert((*it)[2].str());
    }
    const Json* buttons = check.contains("buttons") ? &check["buttons"] : nullptr;
    const Json* answers = check.contains("answers") ? &check["answers"] : nullptr;
    if (!buttons || !answers || !buttons->is_array() || !answers->is_array()) return;
    for (std::size_t i = 0; i < buttons->size() && i < answers->size(); ++i) {
      auto dial = (*buttons)[i].is_string() ? byPath.find((*buttons)[i].get<std::string>()) : byPath.end();
      if (dial == byPath.end() || !(*answers)[i].is_number_integer()) continue;
      const std::string want = Symbol(*dial->second, (*answers)[i].get<int>());
      const int position = static_cast<int>(i) + 1;
      const std::set<std::string>& drawn = marked[position];
      std::string others;
      for (const std::string& d : drawn)
        if (d != want) others += (others.empty() ? "" : ", ") + d;
      if (!others.empty())
        Problem(checkObject, "its clue draws " + others + " for dial " + std::to_string(position) + " (" + dial->first +
                                 "), whose answer is " + want);
      else if (!drawn.count(want))
        Problem(checkObject, "its clue pictures draw nothing for dial " + std::to_string(position) + " (" + dial->first +
                                 "); its answer is " + want);
    }
  }

  static inline const std::string kPuzzleData = "stage/puzzles.json";

  const std::vector<const SceneObjectData*>& objects;
  std::filesystem::path contentDir;
  std::map<std::string, const SceneObjectData*> byPath;
  std::map<std::string, std::optional<SvgShapes>> pictures;
};

}  // namespace

std::vector<std::string> CheckViewArt(const engine::ContentDoc& doc, const std::filesystem::path& contentDir) {
  std::vector<const SceneObjectData*> objects;
  for (const auto& n : doc.Nodes()) objects.push_back(n.get());
  ViewArt art(objects, contentDir);
  art.Run();
  return art.problems;
}

}  // namespace check
