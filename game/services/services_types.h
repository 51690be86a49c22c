/*
 * Declares the one call that registers the service components.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterServiceTypes(engine::TypeRegistry& registry);
