/*
 * Declares the stage's registration entry point; passing by reference needs only the
 * forward-declared registry.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterStageTypes(engine::TypeRegistry& registry);
