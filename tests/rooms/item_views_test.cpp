/*
 * Builds a set of small room views as JSON text, boots them, and checks which picture and which
 * child objects each one shows for a given saved state. A table drives one parameterised test,
 * which stores two item statuses and two flags, enters the view and compares the result. The state
 * has to be saved before the view is entered, because the expectations are read straight after
 * entering with no tap in between. The last test reaches some of the same states by giving,
 * selecting and tapping, so it also covers the way from a tap to a redraw.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::Panel;
using view_testing::Spot;
using view_testing::View;

// One view per behaviour. Item002 is the pick-up item, Item003 the use item,
// LogicFlag006 the view flag and LogicFlag005 a use flag.
std::string ItemViews() {
  // The three fragments have no braces of their own, so a view can append further keys such as a
  // button or a use flag. Their picture names start with g_, u_ or f_, so in a combined view the
  // expected picture also tells which fragment supplied it.
  const std::string get = R"("ItemType": "Item002", "BeforeSprite": "g_before", "AfterSprite": "g_after")";
  const std::string use = R"("ItemType": "Item003", "BeforeSprite": "u_before", "AfterSprite": "u_after")";
  const std::string flag = R"("LogicFlag": "LogicFlag006", "BeforeSprite": "f_before", "AfterSprite": "f_after")";
  // Returns the path with its JSON quotes included, so it can be spliced in as a whole value:
  // at("Get", "GetSpot") gives "/Game/Rooms/Get/GetSpot" in quotes.
  auto at = [](const std::string& view, const std::string& child) { return "\"/Game/Rooms/" + view + "/" + child + "\""; };
  // Takes the bare view name and adds the room prefix. Pick-up spots are placed at x 100 and use
  // spots at x 300, which keeps the two spots of GetAfterUse at different tap positions.
  auto spot = [](const std::string& view, const std::string& name, int x) {
    return Spot("/Game/Rooms/" + view, name, x, 400);
  };
  const std::string panels = Panel("BeforeUI") + ", " + Panel("AfterUI");
  // Each entry gives the view's name, its manager component and, where needed, its children.
  // GetBare and FlagBare leave out the button and panel keys, so their rows check that a view can
  // redraw with none of them.
  std::vector<std::string> views{
      View("Get",
           R"({"type": "GetRoomManager", "getParam": {)" + get + R"(, "GetButton": )" + at("Get", "GetSpot") +
               R"(}, "beforeInputUI": )" + at("Get", "BeforeUI") + R"(, "afterInputUI": )" + at("Get", "AfterUI") + "}",
           spot("Get", "GetSpot", 100) + ", " + panels),
      View("GetBare", R"({"type": "GetRoomManager", "getParam": {)" + get + "}}"),
      View("Use",
           R"({"type": "UseRoomManager", "useParam": {)" + use + R"(, "UseButton": )" + at("Use", "UseSpot") +
               R"(}, "afterInputUI": )" + at("Use", "AfterUI") + "}",
           spot("Use", "UseSpot", 300) + ", " + Panel("AfterUI")),
      View("UseFlagged",
           R"({"type": "UseRoomManager", "useParam": {)" + use + R"(, "UsedFlag": "LogicFlag005", "UseButton": )" +
               at("UseFlagged", "UseSpot") + "}}",
           spot("UseFlagged", "UseSpot", 300)),
      View("GetAfterUse",
           R"({"type": "GetAfterUseRoomManager", "getParam": {)" + get + R"(, "GetButton": )" +
               at("GetAfterUse", "GetSpot") + R"(}, "useParam": {)" + use + R"(, "UseButton": )" +
               at("GetAfterUse", "UseSpot") + "}}",
           spot("GetAfterUse", "GetSpot", 100) + ", " + spot("GetAfterUse", "UseSpot", 300)),
      View("Flag",
           R"({"type": "FlagRoomManager", "flagParam": {)" + flag + R"(}, "beforeInputUI": )" + at("Flag", "BeforeUI") +
               R"(, "afterInputUI": )" + at("Flag", "AfterUI") + "}",
           panels),
      View("FlagBare", R"({"type": "FlagRoomManager", "flagParam": {)" + flag + "}}"),
      View("FlagAfterUse",
           R"({"type": "FlagAfterUseRoomManager", "useParam": {)" + use + R"(, "UsedFlag": "LogicFlag005", "UseButton": )" +
               at("FlagAfterUse", "UseSpot") + R"(}, "afterInputUI": )" + at("FlagAfterUse", "AfterUI") +
               R"(, "flagParam": {)" + flag + "}}",
           spot("FlagAfterUse", "UseSpot", 300) + ", " + Panel("AfterUI")),
      // The flag's picture is the use's before picture: the spot comes back.
      View("FlagAfterUseSame",
           R"({"type": "FlagAfterUseRoomManager", "useParam": {)" + use + R"(, "UseButton": )" +
               at("FlagAfterUseSame", "UseSpot") +
               R"(}, "flagParam": {"LogicFlag": "LogicFlag006", "AfterSprite": "u_before"}})",
           spot("FlagAfterUseSame", "UseSpot", 300)),
      // No pictures at all: two missing pictures are the same picture.
      View("FlagAfterUseBare",
           R"({"type": "FlagAfterUseRoomManager", "useParam": {"ItemType": "Item003", "UseButton": )" +
               at("FlagAfterUseBare", "UseSpot") + R"(}, "flagParam": {"LogicFlag": "LogicFlag006"}})",
           spot("FlagAfterUseBare", "UseSpot", 300)),
      View("GetAfterFlag",
           R"({"type": "GetAfterFlagRoomManager", "getParam": {)" + get + R"(, "GetButton": )" +
               at("GetAfterFlag", "GetSpot") + R"(}, "beforeInputUI": )" + at("GetAfterFlag", "BeforeUI") +
               R"(, "afterInputUI": )" + at("GetAfterFlag", "AfterUI") + R"(, "flagParam": {)" + flag +
               R"(}, "zoomLogicArea": )" + at("GetAfterFlag", "Zoom") + "}",
           spot("GetAfterFlag", "GetSpot", 100) + ", " + panels + ", " + Panel("Zoom")),
  };
  std::string joined;
  // The comma goes before each view but the first, since JSON allows no trailing comma.
  for (const auto& v : views) joined += (joined.empty() ? "" : ", ") + v;
  return joined;
}

using S = ItemStatus;
using Shown = std::map<std::string, bool>;

// One row of the table: the state to save, then what the view must show. Rows are filled by
// position, so a field added in the middle shifts the meaning of the values after it.
struct Redraw {
  std::string view;
  S item002 = S::None;
  S item003 = S::None;
  int flag005 = 0;
  int flag006 = 0;
  // Empty when the view has no picture to show, as in the FlagAfterUseBare row.
  std::string picture;
  Shown shown;  // children of the view; panels the view leaves alone keep their scene state (shown)
};

// The test framework prints a failing row with this operator. It is found through the namespace of
// Redraw, so it has to stay beside the type. The rows get no names of their own, and this text is
// what tells them apart.
std::ostream& operator<<(std::ostream& out, const Redraw& r) {
  return out << r.view << " item002=" << static_cast<int>(r.item002) << " item003=" << static_cast<int>(r.item003)
             << " flag005=" << r.flag005 << " flag006=" << r.flag006;
}

// ViewTest is also used without a parameter further down, so the parameter is mixed in here
// instead of being part of the fixture.
class ItemViewRedraw : public view_testing::ViewTest, public testing::WithParamInterface<Redraw> {};

// Statuses are written straight into the data instead of being earned by play. That lets a row
// combine states freely, such as an item already Used before the view is first entered.
TEST_P(ItemViewRedraw, PictureAndShownObjects) {
  const Redraw& r = GetParam();
  Boot(ItemViews());
  Data().SaveItemStatus(ItemTypes::Item002, r.item002);
  Data().SaveItemStatus(ItemTypes::Item003, r.item003);
  SetFlag(LogicFlags::LogicFlag005, r.flag005);
  SetFlag(LogicFlags::LogicFlag006, r.flag006);

  Enter("/Game/Rooms/" + r.view);
  EXPECT_EQ(Picture("/Game/Rooms/" + r.view), r.picture);
  // Children that a row does not list are not checked. The last GetAfterFlag row, for example,
  // says nothing about its two panels. The child's name is added to the message because one row
  // can fail for several children.
  for (const auto& [child, shown] : r.shown) EXPECT_EQ(Shown("/Game/Rooms/" + r.view + "/" + child), shown) << child;
}

// A plain int, because the flag fields of Redraw are ints and must also hold other values, such as
// the 100 in one Flag row.
constexpr int kClear = 1;

// In GetAfterUse the picture and the use spot follow different items. With Item002 Belonging and
// Item003 None the view shows g_after, since the pick-up decides the picture first, yet UseSpot
// stays shown because the use has not happened. With Item003 Used and Item002 None it shows
// u_after, and only then is GetSpot offered.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemViewRedraw,
    testing::Values(
        Redraw{"Get", S::None, S::None, 0, 0, "g_before", {{"GetSpot", true}, {"BeforeUI", true}, {"AfterUI", false}}},
        Redraw{"Get", S::Belonging, S::None, 0, 0, "g_after", {{"GetSpot", false}, {"BeforeUI", false}, {"AfterUI", true}}},
        // Used elsewhere since: still taken.
        Redraw{"Get", S::Used, S::None, 0, 0, "g_after", {{"GetSpot", false}, {"BeforeUI", false}, {"AfterUI", true}}},
        Redraw{"GetBare", S::Used, S::None, 0, 0, "g_after", {}},

        Redraw{"Use", S::None, S::Belonging, 0, 0, "u_before", {{"UseSpot", true}, {"AfterUI", false}}},
        Redraw{"Use", S::None, S::Used, 0, 0, "u_after", {{"UseSpot", false}, {"AfterUI", true}}},
        // With a use flag, the flag alone tells the use.
        Redraw{"UseFlagged", S::None, S::Used, 0, 0, "u_before", {{"UseSpot", true}}},
        Redraw{"UseFlagged", S::None, S::None, kClear, 0, "u_after", {{"UseSpot", false}}},

        Redraw{"GetAfterUse", S::None, S::None, 0, 0, "u_before", {{"GetSpot", false}, {"UseSpot", true}}},
        Redraw{"GetAfterUse", S::None, S::Used, 0, 0, "u_after", {{"GetSpot", true}, {"UseSpot", false}}},
        Redraw{"GetAfterUse", S::Belonging, S::Used, 0, 0, "g_after", {{"GetSpot", false}, {"UseSpot", false}}},
        Redraw{"GetAfterUse", S::Belonging, S::None, 0, 0, "g_after", {{"GetSpot", false}, {"UseSpot", true}}},

        Redraw{"Flag", S::None, S::None, 0, 0, "f_before", {{"BeforeUI", true}, {"AfterUI", false}}},
        Redraw{"Flag", S::None, S::None, 0, kClear, "f_after", {{"BeforeUI", false}, {"AfterUI", true}}},
        // Set means exactly Clear.
        Redraw{"Flag", S::None, S::None, 0, 100, "f_before", {{"BeforeUI", true}, {"AfterUI", false}}},
        Redraw{"FlagBare", S::None, S::None, 0, kClear, "f_after", {}},

        // The raw Used status decides, not the use flag; afterInputUI is left alone.
        Redraw{"FlagAfterUse", S::None, S::Belonging, kClear, kClear, "u_before", {{"UseSpot", true}, {"AfterUI", true}}},
        Redraw{"FlagAfterUse", S::None, S::Used, 0, 0, "u_after", {{"UseSpot", false}, {"AfterUI", true}}},
        Redraw{"FlagAfterUse", S::None, S::Used, 0, kClear, "f_after", {{"UseSpot", false}, {"AfterUI", true}}},
        Redraw{"FlagAfterUseSame", S::None, S::Used, 0, kClear, "u_before", {{"UseSpot", true}}},
        Redraw{"FlagAfterUseSame", S::None, S::Used, 0, 0, "u_after", {{"UseSpot", false}}},
        Redraw{"FlagAfterUseBare", S::None, S::Used, 0, kClear, "", {{"UseSpot", true}}},

        // Before the flag the item is not offered, even when already held.
        Redraw{"GetAfterFlag", S::Belonging, S::None, 0, 0, "f_before",
               {{"Zoom", true}, {"GetSpot", false}, {"BeforeUI", true}, {"AfterUI", true}}},
        Redraw{"GetAfterFlag", S::None, S::None, 0, kClear, "g_before",
               {{"Zoom", false}, {"GetSpot", true}, {"BeforeUI", true}, {"AfterUI", true}}},
        Redraw{"GetAfterFlag", S::Used, S::None, 0, kClear, "g_after", {{"Zoom", false}, {"GetSpot", false}}}));

// The spot that was just used disappears only when the animation has ended.
using ItemViewTest = view_testing::ViewTest;

// Walks through u_after and g_after in one visit. The view is never entered again, so each change
// must come from a redraw set off by the tap itself.
TEST_F(ItemViewTest, GetAfterUseOffersThePickUpAfterTheUseAndNothingAfterIt) {
  Boot(ItemViews());
  Give(ItemTypes::Item003);
  Enter("/Game/Rooms/GetAfterUse");
  Select(ItemTypes::Item003);
  Tap("/Game/Rooms/GetAfterUse/UseSpot");
  EXPECT_EQ(Picture("/Game/Rooms/GetAfterUse"), "u_after");
  EXPECT_FALSE(Shown("/Game/Rooms/GetAfterUse/UseSpot"));
  // Comparing the result with the path checks that the tap landed on the pick-up spot, which was
  // hidden until the use.
  EXPECT_EQ(Tap("/Game/Rooms/GetAfterUse/GetSpot"), "/Game/Rooms/GetAfterUse/GetSpot");
  EXPECT_EQ(Status(ItemTypes::Item002), ItemStatus::Belonging);
  EXPECT_EQ(Picture("/Game/Rooms/GetAfterUse"), "g_after");
  EXPECT_FALSE(Shown("/Game/Rooms/GetAfterUse/GetSpot"));
  // Checked a second time because the redraw after the pick-up must not bring the use spot back.
  EXPECT_FALSE(Shown("/Game/Rooms/GetAfterUse/UseSpot"));
}

}  // namespace
