#include "game/rooms/base_room_manager.h"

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

void BaseRoomManager::OnDisable() { whileEnabled.Clear(); }

void BaseRoomManager::AddClickHandler(engine::Ref<EventButton> button, EventButton::ClickHandler handler) {
  if (EventButton* b = button.Get()) WhileEnabled(b->Clicked.Connect(std::move(handler)));
}

engine::Routine BaseRoomManager::DoAnimation(AnimeParameterList animeList) {
  OnAnimeStart();
  if (!animeList.empty()) co_await GameManager::Instance()->DoAnime(engine::Ref<engine::Image>(ViewImage()), animeList);
  OnAnimeEnd();
}

void BaseRoomManager::OnAnimeStart() {}

void BaseRoomManager::OnAnimeEnd() { UpdateScreen(); }

void BaseRoomManager::ClickGetButton(const GetParameter& param, EventButton& eventButton) {
  PlayClickSound(eventButton);
  ItemManager::Instance()->AddItem(param.ItemType);
  StartAnimation(param.AnimeParamList);
}

void BaseRoomManager::ClickUseButton(const UseParameter& param, EventButton& eventButton) {
  engine::TapEffects& spot = engine::TapEffects::Of(eventButton.gameObject());
  if (!GiftFits(param) || !UsedItem(param)) {
    // Silent, as a refused use is, but seen.
    spot.Wrong();
    return;
  }
  spot.Right();
  PlayClickSound(eventButton);
  if (param.ItemGotAfterUsed != ItemTypes::None) ItemManager::Instance()->AddItem(param.ItemGotAfterUsed);
  StartAnimation(param.AnimeParamList);
}

bool BaseRoomManager::UsedItem(const UseParameter& param) {
  ItemManager* items = ItemManager::Instance();
  if (items->GetSelectedItem() != param.ItemType) return false;
  if (param.RemoveItem) items->RemoveItem(param.ItemType);
  if (param.UsedFlag != LogicFlags::None) DataManager::Instance()->SaveFlagStatus(param.UsedFlag, LogicStatus::Clear);
  return true;
}

bool BaseRoomManager::WasItemUsed(const UseParameter& param) {
  DataManager* data = DataManager::Instance();
  if (param.UsedFlag == LogicFlags::None) return data->getItemStatus(param.ItemType) == ItemStatus::Used;
  return data->IsClearFlag(param.UsedFlag);
}

// Removing the used item frees its slot, so only a use that keeps its item
// can find the bar full.
bool BaseRoomManager::GiftFits(const UseParameter& param) {
  if (param.ItemGotAfterUsed == ItemTypes::None || param.RemoveItem) return true;
  const ItemManager* items = ItemManager::Instance();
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

void BaseRoomManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void BaseRoomManager::SetShown(const engine::Ref<EventButton>& button, bool shown) {
  if (EventButton* b = button.Get()) b->gameObject().SetActive(shown);
}

void BaseRoomManager::SetShown(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->shown = shown;
}

bool BaseRoomManager::Taken(ItemTypes item) { return DataManager::Instance()->getItemStatus(item) != ItemStatus::None; }

bool BaseRoomManager::FlagSet(LogicFlags flag) { return DataManager::Instance()->IsClearFlag(flag); }
