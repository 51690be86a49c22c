/*
 * Describes the four spot records to the type registry by pairing a string name with a member
 * pointer for each field. They are added with AddRecord, not Add, and name no base type.
 * RegisterRoomTypes runs this after EventButton is registered and before the managers that hold
 * these records as fields.
 */
#include "game/rooms/room_parameters.h"

#include "engine/data/type_registry.h"

void RegisterRoomParameters(engine::TypeRegistry& registry) {
  registry.AddRecord<GetParameter>("GetParameter")
      .Field("ItemType", &GetParameter::ItemType)
      .Field("BeforeSprite", &GetParameter::BeforeSprite)
      .Field("AfterSprite", &GetParameter::AfterSprite)
      .Field("GetButton", &GetParameter::GetButton)
      .Field("AnimeParamList", &GetParameter::AnimeParamList);
  registry.AddRecord<UseParameter>("UseParameter")
      .Field("ItemType", &UseParameter::ItemType)
      .Field("BeforeSprite", &UseParameter::BeforeSprite)
      .Field("AfterSprite", &UseParameter::AfterSprite)
      .Field("UseButton", &UseParameter::UseButton)
      .Field("RemoveItem", &UseParameter::RemoveItem)
      .Field("UsedFlag", &UseParameter::UsedFlag)
      .Field("ItemGotAfterUsed", &UseParameter::ItemGotAfterUsed)
      .Field("AnimeParamList", &UseParameter::AnimeParamList);
  registry.AddRecord<FlagParameter>("FlagParameter")
      .Field("LogicFlag", &FlagParameter::LogicFlag)
      .Field("BeforeSprite", &FlagParameter::BeforeSprite)
      .Field("AfterSprite", &FlagParameter::AfterSprite);
  // ItemSprites is indexed by the position of an item in the answers list. That list is a field of
  // SortRoomManager, not of this record, so the two must be kept in the same order.
  registry.AddRecord<SortParameter>("SortParameter")
      .Field("SortButton", &SortParameter::SortButton)
      .Field("ItemImage", &SortParameter::ItemImage)
      .Field("ItemSprites", &SortParameter::ItemSprites)
      .Field("SortLogicFlag", &SortParameter::SortLogicFlag);
}
