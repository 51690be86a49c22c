/*
 * Checks which link a review request opens: through the dialog on the game screen for Android and
 * desktop, and by calling ReviewManager directly for iOS. The platform object records opened links
 * in a list, which the tests compare.
 */
#include <gtest/gtest.h>

#include "game/services/review_manager.h"
#include "tests/fixtures/front_end/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

class ReviewTest : public FrontEndTest {};

TEST_F(ReviewTest, YesOpensTheStorePageEachTimeAndNoClosesTheDialog) {
  for (const auto kind : {engine::PlatformKind::Android, engine::PlatformKind::Desktop}) {
    platform.kind = kind;
    // The list survives the relaunch, so it is emptied for each platform; the two entries expected
    // below are then one for each tap on Yes.
    platform.openedUrls.clear();
    Relaunch();
    Boot();
    Tap("/Title/Continue");
    Tap("/Game/UI/Review");
    ASSERT_TRUE(Shown("/Game/ReviewDialog"));
    Tap("/Game/ReviewDialog/Yes");
    Tap("/Game/ReviewDialog/Yes");
    EXPECT_EQ(platform.openedUrls, (std::vector<std::string>(2, "market://details?id=com.moonbay.escape")))
        << engine::PlatformKindName(kind);
    EXPECT_TRUE(Shown("/Game/ReviewDialog"));
    Tap("/Game/ReviewDialog/No");
    EXPECT_FALSE(Shown("/Game/ReviewDialog"));
  }
}

// On iOS the store id set in the scene names the review page; without one
// the native prompt is asked for, which opens no link.
class IosReviewTest : public testing_support::EngineTest {};

TEST_F(IosReviewTest, TheAppleIdNamesTheReviewPage) {
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "WithId", "components": [{"type": "ReviewManager", "appleId": "123456"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  platform.kind = engine::PlatformKind::IPhone;
  ReviewManager::Instance()->Request();
  EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"itms-apps://itunes.apple.com/app/id123456?action=write-review"});
  // The id is read at each request, so clearing it affects the next one: the list keeps its single
  // entry.
  ReviewManager::Instance()->appleId.clear();
  ReviewManager::Instance()->Request();
  EXPECT_EQ(platform.openedUrls.size(), 1u);
}

}  // namespace
