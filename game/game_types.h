#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every component type and record of the game, subsystem by subsystem.
void RegisterGameTypes(engine::TypeRegistry& registry);
