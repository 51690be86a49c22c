/*
 * Declares the single entry point that registers the navigation component types.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterNavigationTypes(engine::TypeRegistry& registry);
