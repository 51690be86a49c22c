/*
 * Declares the one call that fills a type registry with the state types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterStateTypes(engine::TypeRegistry& registry);
