/*
 * Declares the single call that registers the front end's components.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterFrontendTypes(engine::TypeRegistry& registry);
