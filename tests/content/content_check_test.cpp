/*
 * Runs the game program with --check on a content folder and reads its exit status and output. The
 * shipped content must pass. The other tests work on a temporary copy: a case changes one thing in
 * the scene JSON, the art manifest or the stage's item list, then expects exit status 1 and a
 * message naming the fault. Scene cases go through ExpectEachNamed(), which restores the scenes
 * before each one; the manifest tests first call OwnManifest(), so that their edits stay in the
 * copy.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>

#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::ReadAll;
using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;

// The shipped content passes the check the build's test command runs.
TEST(ContentCheck, TheStageIsClean) {
  TempDir work;
  // Checks the source tree's own folder, not a copy, so a fault in the shipped content shows up
  // here.
  auto run = RunMoonbay({"--check", "--content", SourcePath("content")}, "", work);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  // The number of scenes is part of the match, so this text has to change when the check covers
  // more or fewer of them.
  EXPECT_NE(run.out.find("checked 3 scenes: all fine"), std::string::npos) << run.out;
}

// A copy of the stage's scenes beside links to its pictures and sounds, so a
// case can spoil one thing and see the check name it.
class SpoiledStage : public ::testing::Test {
 protected:
  // Only the scenes and the two JSON files beside them are real copies. Art, sounds and stage are
  // links into the source tree, and writing through one would change the shipped content; a test
  // that edits those folders must first replace the link with a folder of its own.
  void SetUp() override {
    const auto from = std::filesystem::path(SourcePath("content"));
    content = work.path / "content";
    std::filesystem::create_directories(content);
    std::filesystem::copy(from / "scenes", content / "scenes", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(from / "scenes.json", content / "scenes.json");
    std::filesystem::copy_file(from / "fonts.json", content / "fonts.json");
    std::filesystem::create_directory_symlink(from / "art", content / "art");
    std::filesystem::create_directory_symlink(from / "sounds", content / "sounds");
    std::filesystem::create_directory_symlink(from / "stage", content / "stage");
  }

  // The last two arguments make a syntax error throw and let the scene files contain comments.
  // Write() does not put comments back, which does not matter in a throwaway copy.
  json Read(const std::string& file) { return json::parse(ReadAll(content / "scenes" / file), nullptr, true, true); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program is started on it.
  void Write(const std::string& file, const json& doc) { std::ofstream(content / "scenes" / file) << doc.dump(1); }

  // The object at `path` (names from a root of the file, whose objects may
  // stand beside a "generated" note) and its component `type`.
  static json& Object(json& list, std::initializer_list<std::string> path) {
    // Takes a whole file, either a bare array or an object with an "objects" list, or such a list
    // passed directly, as the cases on moonbay.json do.
    json* at = list.is_object() && list.contains("objects") ? &list["objects"] : &list;
    for (const auto& name : path) {
      json* next = nullptr;
      // The first name is looked up in the root array, later ones in the "children" of the object
      // found before. An object without children offers nothing to search and ends in the throw
      // below.
      for (auto& o : (at->is_array() ? *at : (*at)["children"]))
        if (o.is_object() && o.value("name", "") == name) next = &o;
      // A mistyped path stops the test here instead of letting the check run on unspoiled content.
      if (!next) throw std::runtime_error("no object " + name);
      at = next;
    }
    return *at;
  }
  static json& Component(json& object, const std::string& type) {
    // Returns a reference into the document, so an assignment to a field of the result changes the
    // document that Spoil() writes back. The first component of the type is taken.
    for (auto& c : object["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
  }

  // The file is named relative to the scenes folder, as in "moonbay/area01.json". If the change
  // throws, nothing is written.
  void Spoil(const std::string& file, const std::function<void(json&)>& change) {
    json doc = Read(file);
    change(doc);
    Write(file, doc);
  }

  // One fault each: spoiled alone in a fresh copy, the check fails and names it.
  struct Case {
    // Shown by SCOPED_TRACE when a case fails, to tell which row of the table it was.
    const char* what;
    const char* file;
    std::function<void(json&)> change;
    // Matched as a substring of the program's standard output, so a case may leave out the start
    // or the end of a long message.
    std::string message;
  };
  // Call it once per test: the pristine copy is made here, and a second call would fail on the
  // files already there. The checks are EXPECTs, so one failing case does not keep the later ones
  // from running.
  void ExpectEachNamed(const std::vector<Case>& cases) {
    // Lies beside the content folder, not in it, so the program is not pointed at it.
    const auto pristine = work.path / "pristine";
    std::filesystem::copy(content / "scenes", pristine, std::filesystem::copy_options::recursive);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      // Clears away the last case's fault. It is also needed for the copy below, which fails on a
      // file that already exists.
      std::filesystem::remove_all(content / "scenes");
      std::filesystem::copy(pristine, content / "scenes", std::filesystem::copy_options::recursive);
      Spoil(c.file, c.change);
      auto run = RunMoonbay({"--check", "--content", content.string()}, "", work);
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
  }

  // The copy's art folder made its own, its pictures linked and its manifest
  // a copy that a case may edit; returns the manifest's path.
  std::filesystem::path OwnManifest() {
    const auto from = std::filesystem::path(SourcePath("content/art"));
    // Removes the link itself, not the folder it points to; the source tree's art stays.
    std::filesystem::remove(content / "art");
    std::filesystem::create_directory(content / "art");
    // The folders of pictures are linked by name, so a new folder under content/art has to be
    // added here, or its pictures are missing from the copy.
    for (const char* folder : {"anim", "dials", "items", "ui", "views"})
      std::filesystem::create_directory_symlink(from / folder, content / "art" / folder);
    std::filesystem::copy_file(from / "manifest.json", content / "art/manifest.json");
    return content / "art/manifest.json";
  }

  // Holds the content copy and the pristine scenes, and is handed to each run of the program.
  TempDir work;
  std::filesystem::path content;
};

TEST_F(SpoiledStage, EachFaultIsNamedWithItsFileObjectAndField) {
  // Each row breaks one rule and leaves the rest of the content as shipped. Many put in a value
  // that is valid elsewhere, so that the rule itself is tested and not just a broken name: another
  // item, another puzzle's room, an existing object in the wrong place. An item may also be
  // written as a number: 2 is read as Item003 and reported under that name. Titles are compared by
  // case, so "MoonBay" does not match "Moonbay".
  ExpectEachNamed({
      {"a missing picture", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_01"}), "Image")["sprite"] = "art/views/nope.svg"; },
       "area01.json: /Game/Rooms/V01_01/Image.sprite: picture \"art/views/nope.svg\" does not exist"},
      {"a missing sound", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_01_01_01", "Switch"}), "EventButton")["clickSound"] = "squeak"; },
       "/Game/Rooms/V01_01_01_01/Switch/EventButton.clickSound: sound \"squeak\" has no file sounds/squeak.wav"},
      {"an answer beyond its dial", "moonbay/area01.json",
       [](json& d) {
         // Answers count a dial's values from 0, so a dial with 10 values takes 0 to 9 and 10 is
         // one too many. The message's index counts from 0 as well: answers[1] is the second dial.
         Component(Object(d, {"V01_03_03_01", "Input", "Check"}), "LogicCheckBaseButton")["answers"] = {1, 10};
       },
       "LogicCheckBaseButton.answers[1]: answer 10 does not fit dial /Game/Rooms/V01_03_03_01/Input/DialUnits, which "
       "has 10 values"},
      {"an answer the dials start on", "moonbay/area01.json",
       [](json& d) {
         // Both dials start on their value 0, so this answer would already hold when the room
         // opens.
         Component(Object(d, {"V01_03_03_01", "Input", "Check"}), "LogicCheckBaseButton")["answers"] = {0, 0};
       },
       "the dials start on the answer: the puzzle is solved without a tap"},
      {"a dial drawn on another value", "moonbay/area04.json",
       [](json& d) { Component(Object(d, {"V04_01", "Input", "Vase1"}), "Image")["sprite"] = "art/dials/vase_jug.svg"; },
       "/Game/Rooms/V04_01/Input/Vase1/ImageLogicButton: shows \"art/dials/vase_jug.svg\" before its first tap, not "
       "its first value \"art/dials/vase_slim.svg\""},
      {"an order puzzle with an input entered", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_04_01_01"}), "MoveAfterOrderLogicRoomManager")["inputs"][2] = "OrderButton1"; },
       "MoveAfterOrderLogicRoomManager.inputs[2]: an order puzzle starts with every input None"},
      {"two puzzles on one flag", "moonbay/area01.json",
       [](json& d) {
         // LogicFlag001 belongs to the puzzle in V01_03_03_01. The message names the second puzzle
         // to set it as the fault and the first as the one that has it already.
         Component(Object(d, {"V01_03_03_05", "Input", "Check"}), "LogicCheckBaseButton")["logicFlag"] = "LogicFlag001";
       },
       "area01.json: /Game/Rooms/V01_03_03_05/Input/Check/LogicCheckBaseButton.logicFlag: LogicFlag001 is set by "
       "/Game/Rooms/V01_03_03_01/Input/Check/LogicCheckBaseButton.logicFlag already"},
      {"a close-up without a way back", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_02_01"}), "Room").erase("downRoom"); },
       "/Game/Rooms/V01_02_01/Room.downRoom: a close-up needs a down link"},
      {"a bound item changed", "moonbay/area01.json",
       [](json& d) {
         // The manager's code has its item fixed as Item003, so the scene must name the same one;
         // a different item that exists is still a fault.
         Component(Object(d, {"V01_01_01_02"}), "Vorn_01_01_01_02_Manager")["useGear1Param"]["ItemType"] = "Item004";
       },
       "Vorn_01_01_01_02_Manager.useGear1Param.ItemType: is Item004; the code of Vorn_01_01_01_02_Manager expects "
       "Item003"},
      {"a bound item written as a number", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_01_01_02"}), "Vorn_01_01_01_02_Manager")["useGear2Param"]["ItemType"] = 2; },
       "Vorn_01_01_01_02_Manager.useGear2Param.ItemType: is Item003; the code of Vorn_01_01_01_02_Manager expects "
       "Item004"},
      {"a bound gift removed", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_04_03"}), "Vorn_01_04_03_Manager")["useCandy"].erase("ItemGotAfterUsed"); },
       "Vorn_01_04_03_Manager.useCandy.ItemGotAfterUsed: is unset; the code of Vorn_01_04_03_Manager expects Item022"},
      {"a bound flag changed", "moonbay/area01.json",
       [](json& d) { Component(Object(d, {"V01_01_02"}), "Vorn_01_01_02_Manager")["topLogic"] = "LogicFlag004"; },
       "Vorn_01_01_02_Manager.topLogic: is LogicFlag004; the code of Vorn_01_01_02_Manager expects LogicFlag003"},
      {"a lock leading to another puzzle", "moonbay/area02.json",
       [](json& d) {
         // The room exists and holds a puzzle, but that one sets LogicFlag013 while the manager
         // waits for LogicFlag008. The check has to follow the link to see this.
         Component(Object(d, {"V02_01_01", "Lock"}), "ZoomButton")["destinationRoom"] = "/Game/Rooms/V02_02_02_02_01";
       },
       "Vorn_02_01_01_Manager.zoomLogicButton: leads to a puzzle that sets LogicFlag013, but the code of "
       "Vorn_02_01_01_Manager waits for LogicFlag008"},
      {"a keyhole taking another key", "moonbay/area02.json",
       [](json& d) {
         // The change is made in the keyhole's close-up, but the fault is reported at the view
         // whose button leads there, since that view's code expects Item022.
         Component(Object(d, {"V02_02_02_02_03"}), "MoveAfterUseRoomManager")["useParam"]["ItemType"] = "Item002";
       },
       "Vorn_02_02_02_02_Manager.zoomKeyButton: the keyhole it leads to must take Item022"},
      {"a use spot that keeps its item", "moonbay/area03.json",
       [](json& d) { Component(Object(d, {"V03_04"}), "GetAfterUseRoomManager")["useParam"]["RemoveItem"] = false; },
       "GetAfterUseRoomManager.useParam.RemoveItem: is false"},
      {"a hint row that nothing passes", "moonbay/dialogs.json",
       [](json& d) { Component(Object(d, {"HintDialog"}), "VornHintDialog")["rows"][3].erase("got"); },
       "dialogs.json: /Game/HintDialog/VornHintDialog.rows[3]: has nothing that passes it (got, used, cleared)"},
      {"a door open before its key", "moonbay/area01.json",
       [](json& d) {
         // The keyhole is a real object of this room, so the path resolves; only its place outside
         // afterInputUI is wrong.
         Component(Object(d, {"V01_03_01"}), "DoorAfterUseRoomManager")["openButton"] = "/Game/Rooms/V01_03_01/Keyhole";
       },
       "DoorAfterUseRoomManager.openButton: must lie inside afterInputUI"},
      {"no sound button at launch", "moonbay/title.json", [](json& d) { Object(d, {"Title", "Sound"})["active"] = false; },
       "no sound button on the title screen is active at launch"},
      {"an item dialog outside the lock", "moonbay.json",
       [](json& d) { Component(Object(d["objects"], {"Game"}), "GameManager")["itemGroup"] = "/Game/UI"; },
       "GameManager.itemDialog: the item dialog lies outside the groups an animation locks"},
      {"an item dialog that an animation hides", "moonbay.json",
       [](json& d) { Component(Object(d["objects"], {"Game"}), "GameManager")["uiScreen"] = "/Game/Items"; },
       "GameManager.itemDialog: the item dialog lies inside uiScreen /Game/Items"},
      {"a stage entry under another title", "stage_select.json",
       [](json& d) { Component(Object(d["objects"], {"Stage1", "Title"}), "Text")["text"] = "MoonBay"; },
       "the stage saves its cleared mark under \"Moonbay\", and this entry reads \"MoonBay\""},
  });
}

// The rules on what views draw: a wide view follows its close-ups' changes,
// a spot lies over a drawn thing, and a clue draws its puzzle's answer.
TEST_F(SpoiledStage, ViewsThatDoNotShowTheirCloseUpsOrHideTheirSpotsAreNamed) {
  // The return type must be spelled out: without it the lambda would return a copy, and erasing
  // from that would leave the document whole.
  auto children = [](json& d, std::initializer_list<std::string> path) -> json& { return Object(d, path)["children"]; };
  auto without = [](json& list, const std::string& name) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if ((*it)["name"] == name) {
        // Erasing invalidates the iterator, so the lambda leaves at once.
        list.erase(it);
        return;
      }
    throw std::runtime_error("no child " + name);
  };
  // Shared by two cases: taking the picture away and making it follow Item006 both leave the view
  // with nothing that follows Item005.
  const std::string doorChange =
      "area01.json: /Game/Rooms/V01_03: its close-up /Game/Rooms/V01_03_01 changes its picture with Item005, and "
      "nothing of this view follows Item005";
  const char* area01 = "moonbay/area01.json";
  // The rows' lambdas capture the helpers above by reference, which holds because the table is
  // used up before this call returns. In the dial rows "position" counts from 1, unlike the
  // answers' values: position 4 is reported as dial 4 of a lock with 3 dials. Moving a copy away
  // from its window is reported just like leaving it out.
  ExpectEachNamed({
      {"the opened door missing from the room", area01,
       [&](json& d) { without(children(d, {"V01_03"}), "State_door_open"); }, doorChange},
      {"the door's picture following another item", area01,
       [](json& d) { Component(Object(d, {"V01_03", "State_door_open"}), "StateShown")["itemType"] = "Item006"; },
       doorChange},
      // The sofa mouse's code picks its picture by the nippers (its registration says so).
      {"the sofa's last picture missing from the room", area01,
       [&](json& d) { without(children(d, {"V01_04"}), "State_sofa_no4"); },
       "area01.json: /Game/Rooms/V01_04: its close-up /Game/Rooms/V01_04_03 changes its picture with Item020, and "
       "nothing of this view follows Item020"},
      {"a spot on the bare wall", area01, [](json& d) { Object(d, {"V01_03", "Chest"})["rect"] = {450, 60, 120, 100}; },
       "area01.json: /Game/Rooms/V01_03/Chest: the spot covers no drawn thing of the view's pictures"},
      {"a spot on the bare floor", area01, [](json& d) { Object(d, {"V01_03", "Chest"})["rect"] = {420, 760, 200, 120}; },
       "area01.json: /Game/Rooms/V01_03/Chest: the spot covers no drawn thing of the view's pictures"},
      // The sugar animation drops star, cube, moon, heart; these answers read cube, star, moon, heart.
      {"an answer its clue does not draw", area01,
       [](json& d) {
         // Here 0 is cube, 1 heart, 2 star and 3 moon. The clue's order star, cube, moon, heart
         // would be 2, 0, 3, 1; with the first two swapped, dial 1 is the first to disagree.
         Component(Object(d, {"V01_01_02_01", "Input", "Check"}), "LogicCheckBaseButton")["answers"] = {0, 2, 3, 1};
       },
       "area01.json: /Game/Rooms/V01_01_02_01/Input/Check: its clue draws star for dial 1 "
       "(/Game/Rooms/V01_01_02_01/Input/Dial1), whose answer is cube"},
      // A room drawing a lock's dial windows shows what the dials are set to, each over its window.
      {"the sugar windows of the room's drawer drawn blank", area01,
       [&](json& d) { without(children(d, {"V01_01"}), "Dial_01_01_02_01_1"); },
       "area01.json: /Game/Rooms/V01_01: art/views/v01_01.svg draws the window of dial 1 of the lock in "
       "/Game/Rooms/V01_01_02_01, and nothing of this view shows that dial's value there"},
      {"a pole's copy following another pole", "moonbay/area02.json",
       [](json& d) { Component(Object(d, {"V02_02_02_02", "Dial_02_02_02_02_05_3"}), "DialShown")["position"] = 1; },
       "area02.json: /Game/Rooms/V02_02_02_02: art/views/v02_02_02_02.svg draws the window of dial 3 of the lock in "
       "/Game/Rooms/V02_02_02_02_05, and nothing"},
      {"a copy of a dial the lock does not have", area01,
       [](json& d) { Component(Object(d, {"V01_04_04", "Dial_01_04_04_01_3"}), "DialShown")["position"] = 4; },
       "area01.json: /Game/Rooms/V01_04_04/Dial_01_04_04_01_3: it copies dial 4 of /Game/Rooms/V01_04_04_01/Input/Check, "
       "which has 3 dials"},
      {"a book emblem's copy beside its window", area01,
       [](json& d) { Object(d, {"V01_04_04", "Dial_01_04_04_01_2"})["rect"] = {500, 460, 70, 70}; },
       "area01.json: /Game/Rooms/V01_04_04: art/views/v01_04_04_closed.svg draws the window of dial 2 of the lock in "
       "/Game/Rooms/V01_04_04_01, and nothing"},
  });
}

// The pictures are checked by what the art manifest says they draw: without
// the manifest, or with an entry it cannot read, the check says so.
TEST_F(SpoiledStage, AMissingOrBrokenArtManifestIsNamed) {
  // Kept as a string because the expected messages begin with the manifest's full path.
  const std::string manifest = OwnManifest().string();
  const struct {
    const char* what;
    // An empty file would be a different case from a missing one, hence a null pointer and not "".
    const char* text;  // none: no manifest
    std::string message;
  } cases[] = {
      {"no manifest", nullptr, manifest + ": missing: the views' pictures are checked by what it says they draw"},
      {"a shape of three numbers", R"({"pictures": {"views/v01_01.svg": {"shapes": [[1, 2, 3]]}}})",
       manifest + ": /pictures/views/v01_01.svg: expected {\"viewBox\": [x, y, w, h]"},
      {"a thing without its box", R"({"pictures": {"views/v01_01.svg": {"things": [["desk", "empty"]]}}})",
       manifest + ": /pictures/views/v01_01.svg: expected {\"viewBox\": [x, y, w, h]"},
      {"no pictures", R"({"generated": "by hand"})", manifest + ": expected {\"pictures\": "},
      {"not JSON", "{", manifest + ":1:2: malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // For the case without text this is the whole fault: the manifest that OwnManifest() copied
    // has to be gone.
    std::filesystem::remove(manifest);
    if (c.text) std::ofstream(manifest) << c.text;
    auto run = RunMoonbay({"--check", "--content", content.string()}, "", work);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

// A room view and the close-up it zooms into draw the same things in the same
// state: each case puts into the manifest a picture that disagrees, most of
// them pictures the stage once had.
TEST_F(SpoiledStage, ARoomViewThatDisagreesWithItsCloseUpIsNamed) {
  // Must come before the loop writes the manifest: until then the path leads through the link into
  // the source tree.
  const auto manifest = OwnManifest();
  // Kept in memory, and copied for each case, so one case's change does not carry over into the
  // next.
  const json pristine = json::parse(ReadAll(manifest));
  const struct {
    const char* what;
    const char* picture;
    // Receives the "things" list of one picture. t[0][1] is the state drawn for its first thing,
    // so the rows rely on the order of the things in the manifest.
    std::function<void(json& things)> change;
    std::string message;
  } cases[] = {
      {"the model with two flags in the room, four close", "views/v01_01.svg",
       [](json& t) { t[0][1] = "red_green"; },
       "area01.json: /Game/Rooms/V01_01/Model: art/views/v01_01.svg draws model_flags as red_green, its close-up "
       "art/views/v01_01_01.svg as red_blue_yellow_green"},
      {"the cake missing from the table close-up", "views/v01_02_02_before.svg",
       [](json& t) { t[0][1] = "teacup_teapot"; },
       "area01.json: /Game/Rooms/V01_02/TableMouse: art/views/v01_02.svg draws table as cake_stand_teacup_teapot, "
       "its close-up art/views/v01_02_02_before.svg as teacup_teapot"},
      {"the desk close-up drawing no desk at all", "views/v02_04_02_no1.svg", [](json& t) { t = json::array(); },
       "area02.json: /Game/Rooms/V02_04/DeskMouse: art/views/v02_04.svg draws desk (green_box) under the spot, and "
       "its close-up art/views/v02_04_02_no1.svg does not draw it"},
      {"the heart-shaped keyhole a plain plate close", "views/v02_02_02_02_03.svg",
       [](json& t) { t[0][1] = "plain"; },
       "area02.json: /Game/Rooms/V02_02_02_02/Keyhole: art/views/v02_02_02_02.svg draws keyhole as heart, its "
       "close-up art/views/v02_02_02_02_03.svg as plain"},
      {"the nailed box prised close while the room still has it nailed", "views/v03_03_nailed.svg",
       [](json& t) { t[0][1] = "prised"; },
       "area03.json: /Game/Rooms/V03/SecondBox: art/views/v03_lemon.svg draws nailed_box as nailed, its close-up "
       "art/views/v03_03_nailed.svg as prised"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = pristine;
    // The picture must be one the manifest lists: operator[] adds a missing key instead of
    // throwing as Object() does.
    c.change(doc["pictures"][c.picture]["things"]);
    std::ofstream(manifest) << doc.dump();
    auto run = RunMoonbay({"--check", "--content", content.string()}, "", work);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

// The stage's items are those its design data lists: each must be given
// somewhere, and the item manager needs a picture for each.
TEST_F(SpoiledStage, AnItemTheDataListsAndNoViewGivesIsNamed) {
  // The link has to give way to a real copy first, or the write below would go through it into the
  // shipped item list.
  std::filesystem::remove(content / "stage");
  std::filesystem::copy(SourcePath("content/stage"), content / "stage", std::filesystem::copy_options::recursive);
  json items = json::parse(ReadAll(content / "stage/items.json"));
  // One entry more than the shipped list, which makes 26 items. That breaks two rules at once: no
  // view gives Item026, and the item manager is one picture short.
  items["items"].push_back({{"item", "Item026"}, {"name", "a shell"}, {"icon", "items/item26.svg"}});
  std::ofstream(content / "stage/items.json") << items.dump(1);
  auto run = RunMoonbay({"--check", "--content", content.string()}, "", work);
  EXPECT_EQ(run.exitStatus, 1);
  // Both messages are looked for in the output of one run, so the check must go on after the first
  // fault it finds.
  EXPECT_NE(run.out.find("/Managers/Items: Item026 is given nowhere: the stage cannot be finished"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ItemManager.itemImages: needs a picture for each of the 26 stage items"), std::string::npos)
      << run.out;
}

}  // namespace
