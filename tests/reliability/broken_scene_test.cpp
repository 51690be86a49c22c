// Broken content under the real program: `--check` and a headless start both
// refuse it with a message naming the file, the object path and the field,
// and neither crashes.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>

#include "engine/data/scene_files.h"
#include "reliability_support.h"

namespace reliability {
namespace {

using testing_support::RunMoonbay;
using testing_support::TempDir;

// One way to break the content and the exact line it must produce. The rows fill the fields by
// position, so a new field belongs at the end and needs a default.
struct BrokenContent {
  const char* name;
  // Left empty where `prepare` makes the scene file itself.
  std::map<std::string, std::string> files;  // relative to the content folder; scenes.json defaults to scenes/s.json
  std::string file;                          // the file the message names, relative to the content folder
  // May hold the word CONTENT once, in place of the content folder's path, which is known only
  // when the test has made its folder. A digit at the start marks a line and column.
  std::string message;                       // the rest of the first error line
  // Runs after the plain files are written. Most rows leave it out, and an empty function tests as
  // false.
  std::function<void(const fs::path& content)> prepare = {};  // what plain text cannot make: links, huge files
};

// The text before `objects` is 26 characters long, and the columns in the expected messages count
// it: in the case of 1e999 the number starts at character 28 of its object, so it is reported at
// 1:54. Another wrapper text would shift such positions.
std::string Scene(const std::string& objects) { return R"({"name": "s", "objects": [)" + objects + "]}"; }

// For faults inside the one default scene; rows that need several files, or a message about
// another file, are written out in full.
BrokenContent InScene(const char* name, const std::string& objects, std::string message) {
  return {name, {{"scenes/s.json", Scene(objects)}}, "scenes/s.json", std::move(message)};
}

// `json` is the id as written in the scene, `id` as read.
BrokenContent WithPicture(const char* name, const std::string& json, const std::string& id) {
  // The two spellings differ only where JSON escapes: `art\\..\\x.svg` in the scene is read as
  // `art\..\x.svg`, and the message shows the id as read. The object is always "A" with one Image,
  // which fixes the path at the front of the message.
  return InScene(name, R"({"name": "A", "components": [{"type": "Image", "sprite": ")" + json + R"("}]})",
                 "/A/Image.sprite: picture id \"" + id +
                     "\" must be a relative path inside the content folder, without \"..\"");
}

// Depth 2 gives {"name": "N", "children": [{"name": "N", "children": []}]}: the innermost object
// has an empty list, so the depth is the only fault.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "N", "children": [)";
    // All levels close with the same text, so the closers can be gathered in the same loop as the
    // openers.
    close += "]}";
  }
  return open + close;
}

// The messages are compared word for word, so a change to the loader's wording has to be made here
// too. Each row should hold a single fault, since only the first error line is compared.
std::vector<BrokenContent> Cases() {
  return {
      {"malformed JSON", {{"scenes/s.json", "{\"name\": \"s\",\n \"objects\": [\n  {\"name\": \"A\",}]}"}}, "scenes/s.json",
       "3:16: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
      {"a number beyond a double", {{"scenes/s.json", Scene(R"({"name": "A", "position": [1e999, 0]})")}},
       "scenes/s.json", "1:54: malformed JSON: number 1e999 is out of range"},
      {"not an object", {{"scenes/s.json", "[]"}}, "scenes/s.json",
       "/: a scene file holds an object with \"name\" and \"objects\""},
      {"an unknown scene key", {{"scenes/s.json", R"({"name": "s", "objects": [], "camera": 1})"}}, "scenes/s.json",
       "/camera: unknown scene key"},
      {"no objects", {{"scenes/s.json", R"({"name": "s"})"}}, "scenes/s.json", "/objects: missing the array of objects"},
      InScene("an object that is a number", "3", "/[0]: expected an object, got an integer"),
      InScene("an object without a name", R"({"active": true})", "/[0]: an object needs a \"name\""),
      InScene("a name with a slash", R"({"name": "a/b"})", "/[0]: object name \"a/b\" contains '/'"),
      InScene("two objects on one path", R"({"name": "A"}, {"name": "A"})", "/A: two objects share this path"),
      InScene("an unknown object key", R"({"name": "A", "colour": 3})", "/A: unknown object key \"colour\""),
      InScene("two placements", R"({"name": "A", "rect": [0, 0, 1, 1], "fill": true})",
              "/A: use one of \"position\", \"rect\" and \"fill\""),
      InScene("a short rect", R"({"name": "A", "rect": [0, 0, 1]})", "/A.rect: expected [left, top, width, height]"),
      InScene("a position of text", R"({"name": "A", "position": "centre"})",
              "/A.position: expected [x, y, z], got a string"),
      InScene("children that are no list", R"({"name": "A", "children": "B"})",
              "/A.children: expected an array, got a string"),
      InScene("objects nested 300 deep", Nested(300),
              "/N" + [] {
                std::string path;
                // The loop adds 256 names to the "/N" in front of it, 257 in all: the error is
                // reported at the first object past the limit of 256, not at the deepest of the
                // 300.
                for (int i = 1; i < 257; ++i) path += "/N";
                return path;
              }() + ".children: objects nest deeper than 256 levels"),
      InScene("a component without a type", R"({"name": "A", "components": [{"sprite": "a.svg"}]})",
              "/A.components: a component is an object with a \"type\""),
      InScene("an unknown component type", R"({"name": "A", "components": [{"type": "Nope"}]})",
              "/A/Nope: unknown component type \"Nope\""),
      InScene("an abstract component type", R"({"name": "A", "components": [{"type": "BaseRoomManager"}]})",
              "/A/BaseRoomManager: \"BaseRoomManager\" is abstract; name one of its concrete types"),
      InScene("an unknown field", R"({"name": "A", "components": [{"type": "Image", "colour": "#fff"}]})",
              "/A/Image.colour: unknown field of Image"),
      InScene("a field of the wrong type", R"({"name": "A", "components": [{"type": "Image", "shown": "yes"}]})",
              "/A/Image.shown: expected a boolean, got a string"),
      InScene("an integer out of range", R"({"name": "A", "components": [{"type": "Text", "fontSize": 3000000000}]})",
              "/A/Text.fontSize: integer 3000000000 is out of range"),
      InScene("an unknown enum name", R"({"name": "A", "components": [{"type": "Text", "alignment": "Sideways"}]})",
              "/A/Text.alignment: \"Sideways\" is not a TextAlign"),
      InScene("a bad colour", R"({"name": "A", "components": [{"type": "Image", "color": "#12"}]})",
              "/A/Image.color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12\""),
      InScene("a missing required field", R"({"name": "A", "components": [{"type": "ZoomButton"}]})",
              "/A/ZoomButton.destinationRoom: missing required field"),
      InScene("a reference to nothing",
              R"({"name": "A", "components": [{"type": "ZoomButton", "destinationRoom": "/Nowhere"}]})",
              "/A/ZoomButton.destinationRoom: no object named \"/Nowhere\""),
      InScene("a click on a missing method",
              R"({"name": "A", "components": [{"type": "Button", "onClick": [{"target": "/A", "method": "Fly"}]}]})",
              "/A/Button.onClick[0].method: no component of \"/A\" has a method \"Fly\""),
      InScene("a click without its argument",
              R"({"name": "A", "components": [{"type": "Image"},
                  {"type": "Button", "onClick": [{"target": "/A", "type": "Image", "method": "SetShown"}]}]})",
              "/A/Button.onClick[0]: SetShown takes an argument (\"arg\")"),

      WithPicture("a picture id climbing out", "../../etc/passwd", "../../etc/passwd"),
      WithPicture("a picture id climbing out midway", "art/../../secret.svg", "art/../../secret.svg"),
      WithPicture("an absolute picture id", "/etc/passwd", "/etc/passwd"),
      WithPicture("a picture id with backslashes", R"(art\\..\\x.svg)", R"(art\..\x.svg)"),
      InScene("a picture list entry climbing out",
              R"({"name": "A", "components": [{"type": "ItemManager", "itemImages": ["art/a.svg", "../b.svg"]}]})",
              "/A/ItemManager.itemImages[1]: picture id \"../b.svg\" must be a relative path inside the content "
              "folder, without \"..\""),

      InScene("an include that is no name", R"({"name": "A", "children": [{"include": 3}]})",
              "/A/[0]: an include entry is {\"include\": \"file.json\"}"),
      InScene("an absolute include", R"({"name": "A", "children": [{"include": "/etc/passwd"}]})",
              "/A/[0]: include \"/etc/passwd\" must be a relative path"),
      InScene("an include climbing out", R"({"name": "A", "children": [{"include": "../../outside.json"}]})",
              "/A/[0]: include \"../../outside.json\" leaves the content folder"),
      InScene("a missing include", R"({"name": "A", "children": [{"include": "gone.json"}]})",
              "/A/[0]: " + std::string("CONTENT/scenes/gone.json: cannot be read")),
      {"an included file holding an object",
       {{"scenes/s.json", Scene(R"({"name": "A", "children": [{"include": "area.json"}]})")},
        {"scenes/area.json", R"({"name": "B"})"}},
       "scenes/area.json",
       "/: an included file holds an array of objects, or {\"generated\": \"...\", \"objects\": [...]}"},
      {"an included file's objects beside another key",
       {{"scenes/s.json", Scene(R"({"name": "A", "children": [{"include": "area.json"}]})")},
        {"scenes/area.json", R"({"generated": "x", "objects": [], "name": "B"})"}},
       "scenes/area.json",
       "/: an included file holds an array of objects, or {\"generated\": \"...\", \"objects\": [...]}"},
      {"an include cycle",
       {{"scenes/s.json", Scene(R"({"name": "A", "children": [{"include": "a.json"}]})")},
        {"scenes/a.json", R"([{"include": "b.json"}])"},
        {"scenes/b.json", R"([{"include": "a.json"}])"}},
       "scenes/b.json",
       "/A/[0]: include \"scenes/a.json\" includes itself"},

      {"a scene list that is no list", {{"scenes.json", R"({"scenes": "s.json"})"}}, "scenes.json",
       "expected {\"scenes\": [\"scenes/first.json\", ...]}"},
      {"a scene list entry climbing out", {{"scenes.json", R"({"scenes": ["../s.json"]})"}}, "scenes.json",
       "/scenes[0]: \"../s.json\" is not inside the content folder"},
      {"an absolute scene list entry", {{"scenes.json", R"({"scenes": ["/etc/passwd"]})"}}, "scenes.json",
       "/scenes[0]: \"/etc/passwd\" is not inside the content folder"},
      {"a scene list naming a missing file", {{"scenes.json", R"({"scenes": ["scenes/gone.json"]})"}},
       "scenes/gone.json", "cannot be read"},
      {"an empty scene list", {{"scenes.json", R"({"scenes": []})"}}, "scenes.json",
       "/scenes: the list is empty: the game has no scene to start"},

      // Only plain files within the size limit are read: an endless one ends at once.
      {"a scene file that never ends", {}, "scenes/s.json",
       "is not a regular file (a device, pipe or socket); content files are plain files",
       [](const fs::path& content) { fs::create_symlink("/dev/zero", content / "scenes/s.json"); }},
      {"an included file that never ends",
       {{"scenes/s.json", Scene(R"({"name": "A", "children": [{"include": "area.json"}]})")}}, "scenes/s.json",
       "/A/[0]: CONTENT/scenes/area.json: is not a regular file (a device, pipe or socket); content files are plain files",
       [](const fs::path& content) { fs::create_symlink("/dev/zero", content / "scenes/area.json"); }},
      {"a scene file that is a folder", {}, "scenes/s.json",
       "is not a regular file (a folder); content files are plain files",
       [](const fs::path& content) { fs::create_directories(content / "scenes/s.json"); }},
      {"a scene file past the size limit", {}, "scenes/s.json",
       "is larger than the limit of " + std::to_string(engine::kMaxContentFileBytes >> 20) + " MiB for a content file",
       [](const fs::path& content) {
         // A small valid scene comes first and is then grown. The stream is a temporary that
         // closes at the end of its statement, so its text is written before the size changes.
         fs::create_directories(content / "scenes");
         { std::ofstream(content / "scenes/s.json") << Scene(""); }
         // One byte over is the smallest size that must be refused. The message gives the limit in
         // MiB, the byte count shifted right by 20.
         fs::resize_file(content / "scenes/s.json", engine::kMaxContentFileBytes + 1);  // sparse: quick to make
       }},
  };
}

// Builds each case in its own folder, works out one expected line, and looks for it in the output
// of both ways to run the program. EXPECT is used throughout, so one failing case does not hide
// the ones after it.
TEST(BrokenScene, CheckAndStartRefuseEachWithFilePathAndFieldAndNeverCrash) {
  for (const BrokenContent& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps links, huge files and saves from reaching the next one.
    TempDir work;
    const fs::path content = work.path / "content";
    // Messages carry the path in its normal form, so the expected text is normalised too, while
    // the program is given the path as it stands.
    const std::string contentText = content.lexically_normal().string();
    // Written only if the case brings no scene list of its own; otherwise it would take the place
    // of a list that is meant to be broken or the other way round.
    if (!c.files.count("scenes.json")) work.Write("content/scenes.json", R"({"scenes": ["scenes/s.json"]})");
    for (const auto& [file, text] : c.files) work.Write("content/" + file, text);
    // Cases without scene files still need this folder, because creating a link does not create
    // its parent. Where it exists already the call does nothing.
    fs::create_directories(content / "scenes");
    if (c.prepare) c.prepare(content);
    // A valid file just outside the content folder: from scenes/, "../../outside.json" leads
    // exactly here. The include must therefore be refused for leaving the folder, not because
    // there is nothing to read.
    work.Write("outside.json", R"([{"name": "Outside"}])");

    std::string message = c.message;
    // 7 is the length of "CONTENT". For the include that is not there, "/A/[0]:
    // CONTENT/scenes/gone.json" becomes the same text with the real folder in it.
    if (auto at = message.find("CONTENT"); at != std::string::npos) message.replace(at, 7, contentText);
    // "file:3:15: what" where the message has a position, "file: /where: what" otherwise.
    const std::string file = (content / c.file).lexically_normal().string();
    // "3:16: malformed JSON" joins without a space, as in "s.json:3:16: ...", while "/A: ..."
    // gives "s.json: /A: ...". The cast is needed because isdigit() is undefined for negative char
    // values.
    const std::string line = file + (std::isdigit(static_cast<unsigned char>(message[0])) ? ":" : ": ") + message;

    const auto check = RunMoonbay({"--check", "--content", content.string()}, "", work);
    ExpectNoCrashReport(check);
    EXPECT_EQ(check.exitStatus, 1) << check.out << check.err;
    // Only the first line counts. Without a line break find() returns npos, and substr() then
    // takes the whole output.
    EXPECT_EQ(check.out.substr(0, check.out.find('\n')), line);

    // The "state" command is there to be answered if the game should start after all; the empty
    // output checked below shows that it was not.
    const auto start = RunGame(content, work.path / "saves", "state\n", work);
    ExpectNoCrashReport(start);
    EXPECT_EQ(start.exitStatus, 1) << start.err;
    // Here the line goes to standard error behind the program's name, whereas --check prints it
    // bare on standard output. A search is enough, so other text around it does no harm.
    EXPECT_TRUE(Contains(start.err, "moonbay: " + line)) << start.err;
    EXPECT_EQ(start.out, "") << "a scene that fails to load never runs";
  }
}

}  // namespace
}  // namespace reliability
