/*
 * Gives views their common steps: listening to spots while enabled, handing out and using items,
 * playing animations and answering taps. A click handler changes the inventory and flags first,
 * then starts DoAnimation, whose end calls UpdateScreen. Refusals and presses move a cut-out of
 * the view's picture, which ShowCutOut lays over the spot and HideAtRest hides when the effect is
 * over.
 */
#include "game/rooms/base_room_manager.h"

#include <algorithm>
#include <string_view>

#include "engine/data/type_registry.h"
#include "engine/tween/tap_effects.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/game_manager.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"
#include "game/state/data_manager.h"
#include "game/state/sounds.h"

void BaseRoomManager::Register(engine::TypeRegistry& registry) { registry.Add<BaseRoomManager>("BaseRoomManager"); }

void BaseRoomManager::OnEnable() { UpdateScreen(); }

// Drops the handlers connected while enabled; otherwise a view that connects them again in its
// next OnEnable would answer one tap twice.
void BaseRoomManager::OnDisable() { whileEnabled.Clear(); }

void BaseRoomManager::AddClickHandler(engine::Ref<EventButton> button, EventButton::ClickHandler handler) {
  if (EventButton* b = button.Get()) WhileEnabled(b->Clicked.Connect(std::move(handler)));
}

// The list is taken by value because the routine lives on after the call that started it, when a
// reference to the caller's list could be dead.
engine::Routine BaseRoomManager::DoAnimation(AnimeParameterList animeList) {
  OnAnimeStart();
  // An empty list skips only the wait: OnAnimeStart and OnAnimeEnd still run, so the screen is
  // updated either way.
  if (!animeList.empty()) co_await GameManager::Instance()->DoAnime(engine::Ref<engine::Image>(ViewImage()), animeList);
  OnAnimeEnd();
}

void BaseRoomManager::OnAnimeStart() {}

void BaseRoomManager::OnAnimeEnd() { UpdateScreen(); }

void BaseRoomManager::ClickGetButton(const GetParameter& param, EventButton& eventButton) {
  PlayClickSound(eventButton);
  // Added before the animation starts, so leaving the view halfway through does not cost the
  // player the item.
  ItemManager::Instance()->AddItem(param.ItemType);
  StartAnimation(param.AnimeParamList);
}

void BaseRoomManager::ClickUseButton(const UseParameter& param, EventButton& eventButton) {
  // GiftFits must be asked first: UsedItem already removes the item and stores the flag, and a
  // refusal after that would come too late.
  if (!GiftFits(param) || !UsedItem(param)) {
    ShowRefusal(eventButton.gameObject());
    return;
  }
  engine::TapEffects::Of(eventButton.gameObject()).Right();
  PlayClickSound(eventButton);
  if (param.ItemGotAfterUsed != ItemTypes::None) ItemManager::Instance()->AddItem(param.ItemGotAfterUsed);
  StartAnimation(param.AnimeParamList);
}

bool BaseRoomManager::UsedItem(const UseParameter& param) {
  ItemManager* items = ItemManager::Instance();
  // With another item selected, this returns before the inventory or the flag is touched.
  if (items->GetSelectedItem() != param.ItemType) return false;
  if (param.RemoveItem) items->RemoveItem(param.ItemType);
  if (param.UsedFlag != LogicFlags::None) DataManager::Instance()->SaveFlagStatus(param.UsedFlag, LogicStatus::Clear);
  return true;
}

bool BaseRoomManager::WasItemUsed(const UseParameter& param) {
  DataManager* data = DataManager::Instance();
  // A use without a flag is recognised by the item's own status. With a flag the flag alone
  // decides, which also covers a use that keeps its item.
  if (param.UsedFlag == LogicFlags::None) return data->getItemStatus(param.ItemType) == ItemStatus::Used;
  return data->IsClearFlag(param.UsedFlag);
}

// Removing the used item frees its slot, so only a use that keeps its item
// can find the bar full.
bool BaseRoomManager::GiftFits(const UseParameter& param) {
  if (param.ItemGotAfterUsed == ItemTypes::None || param.RemoveItem) return true;
  const ItemManager* items = ItemManager::Instance();
  // An item already held needs no new slot; otherwise there must be a free one, which an index of
  // 0 or more stands for.
  return items->HaveItem(param.ItemGotAfterUsed) || items->getNextItemIndex() >= 0;
}

engine::Image* BaseRoomManager::ViewImage() const { return gameObject().GetComponent<engine::Image>(); }

void BaseRoomManager::SetViewSprite(const engine::Sprite& sprite) const {
  if (engine::Image* image = ViewImage()) image->sprite = sprite;
}

engine::Sprite BaseRoomManager::ViewSprite() const {
  const engine::Image* image = ViewImage();
  return image ? image->sprite : engine::Sprite{};
}

void BaseRoomManager::StartAnimation(const AnimeParameterList& animeList) { StartRoutine(DoAnimation(animeList)); }

void BaseRoomManager::MoveTo(const engine::Ref<Room>& room) const { RoomManager::Instance()->MoveRoom(room.Get()); }

void BaseRoomManager::PlayClickSound(const EventButton& eventButton) {
  if (!eventButton.ClickSound().empty()) RestartSound(eventButton.ClickSound());
}

namespace {

struct CanvasRect {
  float left, top, right, bottom;
};

// Takes the position as the rect's centre: at x 100, a width of 40 with a scale of 2 gives edges
// at 60 and 140.
CanvasRect RectOf(const engine::Transform& t) {
  const engine::Vec3 at = t.Position();
  const engine::Vec3 scale = t.LossyScale();
  const float w = t.size.x * scale.x, h = t.size.y * scale.y;
  return {at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
}

}  // namespace

// A spot is an invisible rect over the view's picture, so what moves is a
// cut-out of that picture: the spot's child, made on first use and shown
// only while it moves.
engine::GameObject* BaseRoomManager::ShowCutOut(engine::GameObject& spot) const {
  const engine::Sprite picture = ViewSprite();
  if (picture.Empty()) return nullptr;
  const CanvasRect view = RectOf(gameObject().transform());
  const CanvasRect at = RectOf(spot.transform());
  // The overlap of spot and view: a spot from 80 to 140 in a view that ends at 120 is cut to 80 to
  // 120.
  const CanvasRect cut{std::max(view.left, at.left), std::max(view.top, at.top), std::min(view.right, at.right),
                       std::min(view.bottom, at.bottom)};
  const float viewW = view.right - view.left, viewH = view.bottom - view.top;
  // A spot outside the view leaves right at or before left. The view's size is tested because the
  // fractions below divide by it.
  if (cut.right <= cut.left || cut.bottom <= cut.top || viewW <= 0 || viewH <= 0) return nullptr;

  static constexpr std::string_view kCutOut = "CutOut";
  engine::GameObject* cutOut = spot.FindChild(kCutOut);
  if (!cutOut) {
    cutOut = &spot.CreateChild(std::string(kCutOut));
    // The cut-out lies over its spot and must not take the taps meant for it.
    cutOut->AddComponent<engine::Image>()->tapTarget = false;
  }
  engine::Image* image = cutOut->GetComponent<engine::Image>();
  image->sprite = picture;
  // Given as fractions of the view: with a view from 0 to 400, a cut from 100 to 200 starts at
  // 0.25 and is 0.25 wide.
  image->part = {(cut.left - view.left) / viewW, (cut.top - view.top) / viewH, (cut.right - cut.left) / viewW,
                 (cut.bottom - cut.top) / viewH};
  const engine::Vec3 spotAt = spot.transform().Position();
  const engine::Vec3 spotScale = spot.transform().LossyScale();
  engine::Transform& t = cutOut->transform();
  // The child is measured in the spot's units, so a cut 100 wide under a scale of 2 gets size 50.
  // The scale is not zero here, as a spot without width or height has already returned above. The
  // position is the offset from the spot's centre, which is zero unless the view's edge cut
  // something off.
  t.size = {(cut.right - cut.left) / spotScale.x, (cut.bottom - cut.top) / spotScale.y};
  t.localPosition = {((cut.left + cut.right) / 2 - spotAt.x) / spotScale.x,
                     ((cut.top + cut.bottom) / 2 - spotAt.y) / spotScale.y, 0};
  cutOut->SetActive(true);
  return cutOut;
}

namespace {

// Holds a Ref, because the cut-out may be gone by the time the effect ends; then there is nothing
// to hide.
std::function<void()> HideAtRest(engine::GameObject& cutOut) {
  return [shown = engine::Ref<engine::GameObject>(&cutOut)] {
    if (engine::GameObject* o = shown.Get()) o->SetActive(false);
  };
}

}  // namespace

void BaseRoomManager::ShowRefusal(engine::GameObject& spot) const {
  // Comes first and does not depend on a cut-out, which a view without a picture cannot give.
  ItemManager::Instance()->RefuseSelectedItem();
  if (engine::GameObject* cutOut = ShowCutOut(spot)) engine::TapEffects::Of(*cutOut).Wiggle(HideAtRest(*cutOut));
}

void BaseRoomManager::ShowPress(engine::GameObject& spot) const {
  if (engine::GameObject* cutOut = ShowCutOut(spot)) engine::TapEffects::Of(*cutOut).Swell(HideAtRest(*cutOut));
}

void BaseRoomManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void BaseRoomManager::SetShown(const engine::Ref<EventButton>& button, bool shown) {
  if (EventButton* b = button.Get()) b->gameObject().SetActive(shown);
}

void BaseRoomManager::SetShown(const engine::Ref<engine::Image>& image, bool shown) {
  // Changes only the image's own flag, while the two overloads above switch the whole object.
  if (engine::Image* i = image.Get()) i->shown = shown;
}

// A used item counts as taken too, since its status is no longer None.
bool BaseRoomManager::Taken(ItemTypes item) { return DataManager::Instance()->getItemStatus(item) != ItemStatus::None; }

bool BaseRoomManager::FlagSet(LogicFlags flag) { return DataManager::Instance()->IsClearFlag(flag); }
