/*
 * Declares the single call that registers the puzzle components' types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterPuzzleTypes(engine::TypeRegistry& registry);
