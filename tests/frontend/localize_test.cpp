/*
 * Checks how text labels and link buttons pick one entry from a list by language, and how platform
 * language codes map to the language enumeration. The component tests build a small scene from
 * JSON text, boot it as scene 0, and then read a label or the list of opened addresses. Labels get
 * a new runtime for each language, while the link buttons are pressed again and again in one
 * runtime with the platform changed in between. The last test calls the mapping function directly
 * and needs no engine.
 */
#include <gtest/gtest.h>

#include "engine/platform/system_language.h"
#include "engine/ui/ui.h"
#include "game/frontend/open_url_button.h"
#include "game/frontend/other_app_button.h"
#include "tests/support/engine_fixture.h"

namespace {

class LocalizeTest : public testing_support::EngineTest {
 protected:
  // Takes the scene's objects as comma-separated JSON without the outer brackets. A failed ASSERT
  // leaves only this helper, so the calling test still goes on to its next line.
  void Boot(const std::string& objects) {
    WriteScenes({R"({"name": "s", "objects": [)" + objects + "]}"});
    ASSERT_TRUE(runtime->Boot(0));
    Frames(1);
  }
  // Dereferences both the object and its component, so the path must exist and carry a Text.
  engine::Text& Label(const std::string& path) { return *runtime->FindPath(path)->GetComponent<engine::Text>(); }
  template <typename T>
  void Press(const std::string& path) {
    // Calls the click handler itself instead of tapping, so these scenes need no layout for a
    // button to be hit.
    runtime->FindPath(path)->GetComponent<T>()->OnClicked();
  }
};

// A label with the scene's own text and font and a list of entries.
std::string LabelObject(const std::string& name, const std::string& entries, int defaultIndex) {
  // The entries are pasted in as they are, so an empty string gives an empty textDataList.
  return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "text": "scene", "font": "scene-font"},
    {"type": "LocalizeText", "defaultIndex": )" + std::to_string(defaultIndex) + R"(, "textDataList": [)" + entries + "]}]}";
}

const std::string kJapaneseThenEnglish =
    R"({"Language": "Japanese", "font": "jp-font", "message": "ようこそ"},
       {"Language": "English", "font": "en-font", "message": "Welcome"})";

TEST_F(LocalizeTest, ALabelShowsTheFirstEntryOfTheDeviceLanguageElseTheDefaultEntry) {
  struct Case {
    std::string language, message, font;
  };
  // Index 1, the English entry, is the default for Greeting: "ja" matches index 0, "en" matches
  // index 1, and "fr" and "zz" match nothing and fall back to index 1.
  for (const Case& c : {Case{"ja", "ようこそ", "jp-font"}, Case{"fr", "Welcome", "en-font"}, Case{"en", "Welcome", "en-font"},
                        Case{"zz", "Welcome", "en-font"}}) {
    platform.language = c.language;
    // The old runtime goes before the new one is built; assigning directly would keep both alive
    // for a moment on the same platform, sound and store.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store});
    // OutOfRange has two entries, so its default index of 2 is one past the end. Empty has no
    // entry to fall back on at all.
    Boot(LabelObject("Greeting", kJapaneseThenEnglish, 1) + "," +
         LabelObject("Twice", R"({"Language": "French", "font": "f1", "message": "premier"},
                           {"Language": "French", "font": "f2", "message": "second"})", 0) + "," +
         LabelObject("Empty", "", 0) + "," + LabelObject("OutOfRange", kJapaneseThenEnglish, 2));
    EXPECT_EQ(Label("/Greeting").text, c.message) << c.language;
    EXPECT_EQ(Label("/Greeting").font, c.font) << c.language;
    EXPECT_EQ(Label("/Twice").text, "premier") << "the earlier of two entries wins, or the default is the first";
    EXPECT_EQ(Label("/Empty").text, "scene");
    EXPECT_EQ(Label("/Empty").font, "scene-font");
    // Only these two languages fall through to the bad index; "ja" and "en" find an entry of their
    // own first.
    if (c.language == "fr" || c.language == "zz") {
      EXPECT_EQ(Label("/OutOfRange").text, "scene") << c.language;
    }
  }
}

TEST_F(LocalizeTest, ALinkButtonOpensThePlatformsLinkOfTheChosenEntry) {
  // Booted once for all cases: the expected address changes from press to press, so the button has
  // to look at the platform when clicked, not when it starts.
  Boot(R"({"name": "Links", "components": [{"type": "OpenURLButton", "defaultIndex": 0, "urlList": [
             {"Language": "English", "AndroidURL": "android-en", "IosURL": "ios-en"},
             {"Language": "Japanese", "AndroidURL": "android-ja", "IosURL": "ios-ja"}]}]},
          {"name": "NoLinks", "components": [{"type": "OpenURLButton"}]})");
  struct Case {
    engine::PlatformKind kind;
    std::string language, opened;
  };
  // "de" has no entry and takes index 0, the English one. Desktop has no address of its own and
  // gets the Android one.
  for (const Case& c : {Case{engine::PlatformKind::Android, "ja", "android-ja"},
                        Case{engine::PlatformKind::IPhone, "ja", "ios-ja"},
                        Case{engine::PlatformKind::Android, "de", "android-en"},
                        Case{engine::PlatformKind::IPhone, "de", "ios-en"},
                        Case{engine::PlatformKind::Desktop, "en", "android-en"}}) {
    platform.kind = c.kind;
    platform.language = c.language;
    // The list grows with each opened address, so it is emptied to let the comparison prove
    // exactly one opening per press.
    platform.openedUrls.clear();
    Press<OpenURLButton>("/Links");
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{c.opened})
        << engine::PlatformKindName(c.kind) << " " << c.language;
  }
  platform.openedUrls.clear();
  Press<OpenURLButton>("/NoLinks");
  EXPECT_EQ(platform.openedUrls, std::vector<std::string>{""}) << "no entry: the empty text is handed on";
}

TEST_F(LocalizeTest, TheOtherAppsButtonOpensThePlatformsLinkUnlessItIsEmpty) {
  Boot(R"({"name": "Apps", "components": [{"type": "OtherAppButton", "androidURL": "market://dev", "iosURL": ""}]})");
  platform.kind = engine::PlatformKind::IPhone;
  // The iOS address is empty, so nothing at all may be opened, unlike the link button above, which
  // hands an empty text on.
  Press<OtherAppButton>("/Apps");
  EXPECT_TRUE(platform.openedUrls.empty());
  platform.kind = engine::PlatformKind::Android;
  Press<OtherAppButton>("/Apps");
  EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"market://dev"});
}

TEST(SystemLanguage, PlatformCodesMapToTheLanguageEnumeration) {
  using engine::SystemLanguage;
  // Letter case is ignored, and both "-" and "_" end the language part. A region is dropped for
  // "fr-CA", but for Chinese the script or region decides between simplified and traditional.
  // "jap" shows that starting with a known code is not enough.
  const std::vector<std::pair<std::string, SystemLanguage>> cases{
      {"ja", SystemLanguage::Japanese},          {"JA", SystemLanguage::Japanese},
      {"ja-JP", SystemLanguage::Japanese},       {"ja_JP", SystemLanguage::Japanese},
      {"en", SystemLanguage::English},           {"fr-CA", SystemLanguage::French},
      {"nb", SystemLanguage::Norwegian},         {"iw", SystemLanguage::Hebrew},
      {"zh", SystemLanguage::Chinese},           {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"", SystemLanguage::Unknown},             {"jap", SystemLanguage::Unknown},
      {"xx", SystemLanguage::Unknown},
  };
  for (const auto& [code, language] : cases)
    EXPECT_EQ(engine::LanguageFromCode(code), language) << '"' << code << '"';
}

}  // namespace
