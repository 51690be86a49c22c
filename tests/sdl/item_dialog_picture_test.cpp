#include <gtest/gtest.h>

#include <chrono>

#include "backends/sdl/offscreen.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/real_content_game.h"

namespace {

// The stage's real content, played up to the first item in the bar, drawn
// frame by frame as a window draws it.
class ItemDialogPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::ErrorOr<void> started = real.Start(saves.path);
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
    offscreen = std::make_unique<sdl::OffscreenRenderer>(testing_support::SourcePath("content"));
  }
  void Play(const std::vector<std::string>& lines) {
    for (const auto& line : lines) ASSERT_TRUE(automation->Execute(line).value("ok", false)) << line;
  }
  // Draws until nothing drawn waits for a decode, the way idle frames pass.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      offscreen->Scene()->Draw(game->GetRuntime());
      offscreen->Scene()->Textures().Finish();
    } while ((offscreen->Scene()->PendingPictures() > 0 || offscreen->Scene()->StandInPictures() > 0) &&
             std::chrono::steady_clock::now() < deadline);
  }

  testing_support::TempDir saves;
  testing_support::RealContentGame real;
  std::unique_ptr<headless::HeadlessGame>& game = real.game;
  std::unique_ptr<headless::Automation>& automation = real.automation;
  std::unique_ptr<sdl::OffscreenRenderer> offscreen;
};

// The bar draws an item small; the dialog draws it six times as large. The
// first tap on the slot gets the large picture ready, so the dialog's first
// frame draws every picture from a raster of its own size.
TEST_F(ItemDialogPicture, TheDialogsFirstFrameDrawsNoPictureLargerThanItWasRasterised) {
  Play({"wait 1.1", "tap /Stage1", "wait 1.1", "tap /Title/Start", "wait 4.1", "tap /Game/UI/Left",
        "tap /Game/Rooms/V01_03/Chest", "tap /Game/Rooms/V01_03_03/TopLock"});
  const std::string input = "/Game/Rooms/V01_03_03_01/Input/";
  Play(testing_support::LetterLockTaps("01_03_03_01", {input + "DialTens", input + "DialUnits"}));
  Play({"tap " + input + "Check", "wait 0.9", "tap /Game/Rooms/V01_03_03_02/Key"});
  ASSERT_EQ(automation->State()["slots"][0]["item"], "Item002");
  Settle();
  ASSERT_EQ(automation->Execute("tap /Game/Items/Bar/Slot0")["hit"], "/Game/Items/Bar/Slot0");
  Settle();
  ASSERT_EQ(automation->Execute("tap /Game/Items/Bar/Slot0")["hit"], "/Game/Items/Bar/Slot0");
  ASSERT_EQ(automation->State()["dialogs"]["item"], true);

  // The dialog's frame and buttons may still be on their way from the
  // fetch-ahead, which no frame waits for; no picture may be drawn blurred.
  offscreen->Scene()->Draw(game->GetRuntime());
  EXPECT_EQ(offscreen->Scene()->StandInPictures(), 0) << "a picture drawn more than 15 % larger than its raster";
  const engine::GameObject* picture = game->GetRuntime().FindPath("/Game/Items/ItemDialog/Panel/Picture");
  ASSERT_NE(picture, nullptr);
  const engine::Vec2 size = picture->transform().size;
  const sdl::Picture drawn = offscreen->Scene()->Textures().Use(picture->GetComponent<engine::Image>()->sprite.id,
                                                               {static_cast<int>(size.x), static_cast<int>(size.y)});
  EXPECT_EQ(drawn.state, sdl::PictureState::Ready) << "the item's picture is there in the dialog's first frame";
  EXPECT_FALSE(drawn.standIn);
  EXPECT_GE(drawn.size.w * 1.15f, size.x);
}

}  // namespace
