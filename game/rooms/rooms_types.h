/*
 * Declares the single entry point that registers the room types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterRoomTypes(engine::TypeRegistry& registry);
