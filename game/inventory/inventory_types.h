/*
 * Declares the one call that registers the inventory's component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterInventoryTypes(engine::TypeRegistry& registry);
