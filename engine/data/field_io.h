/*
 * Selects the reader for a field at compile time from its C++ type: the primary template sends
 * structs to ReadRecord, and specialisations cover scalars, vectors, enums, arrays and references.
 * Reading a reference only checks its form and queues a lambda with ctx.Defer, because the object
 * it names may not be built yet. That lambda writes through a reference to the field, so fields
 * must stay at the same address until RunDeferred has finished.
 */
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/enum_traits.h"
#include "engine/data/load_context.h"
#include "engine/ui/sprite.h"

namespace engine {

using Json = nlohmann::json;

std::string JsonKind(const Json& value);
// `record` has lost its static type, so it must point to an object of exactly `type`; the field
// readers write through it.
bool ReadRecord(std::type_index type, void* record, const Json& value, LoadContext& ctx, const std::string& where);
GameObject* ResolveObjectPath(const Json& value, LoadContext& ctx, const std::string& where);
std::string TypeDisplayName(std::type_index type, const TypeRegistry& types);

// How a field of C++ type T is read from scene JSON.
template <typename T, typename = void>
struct FieldIO {
  // Records (structs registered with AddRecord).
  static bool Read(const Json& value, T& out, LoadContext& ctx, const std::string& where) {
    // Stops other non-class types, such as double or raw pointers, at compile time. A class that
    // was never registered gets past this and is reported by ReadRecord while loading.
    static_assert(std::is_class_v<T>, "no scene reader for this field type");
    return ReadRecord(typeid(T), &out, value, ctx, where);
  }
};

// The specialisations with bodies in the .cpp must be declared before any use. Without its
// declaration std::string, being a class, would fall into the primary template and be looked up as
// a record.
template <>
struct FieldIO<bool> {
  static bool Read(const Json& value, bool& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<std::int32_t> {
  static bool Read(const Json& value, std::int32_t& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<float> {
  static bool Read(const Json& value, float& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<std::string> {
  static bool Read(const Json& value, std::string& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<Vec2> {
  static bool Read(const Json& value, Vec2& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<Vec3> {
  static bool Read(const Json& value, Vec3& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<Color> {
  static bool Read(const Json& value, Color& out, LoadContext& ctx, const std::string& where);
};
template <>
struct FieldIO<Sprite> {
  static bool Read(const Json& value, Sprite& out, LoadContext& ctx, const std::string& where);
};

// Needs an EnumTraits specialisation for E, which supplies both the names to match and the type
// name used in messages.
template <typename E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& value, E& out, LoadContext& ctx, const std::string& where) {
    // A number is taken without a lookup in Entries, so values without a name, such as combined
    // flags, can be written.
    if (value.is_number_integer()) {
      out = static_cast<E>(value.get<std::int64_t>());
      return true;
    }
    if (value.is_string()) {
      if (auto e = EnumFromName<E>(value.get<std::string>())) {
        out = *e;
        return true;
      }
      ctx.Error(where, "\"" + value.get<std::string>() + "\" is not a " + std::string(EnumTraits<E>::name));
      return false;
    }
    ctx.Error(where, "expected a " + std::string(EnumTraits<E>::name) + " name, got " + JsonKind(value));
    return false;
  }
};

// Nests with the other readers: the element type picks its own FieldIO, and the index is added to
// the path, as in "items[2]".
template <typename T>
struct FieldIO<std::vector<T>> {
  static bool Read(const Json& value, std::vector<T>& out, LoadContext& ctx, const std::string& where) {
    if (!value.is_array()) {
      ctx.Error(where, "expected an array, got " + JsonKind(value));
      return false;
    }
    // Sized before reading: deferred references point into the elements.
    out.assign(value.size(), T{});
    // A failed element does not stop the rest. The vector keeps its full size even then, because
    // lambdas queued by earlier elements still point into it.
    bool ok = true;
    for (std::size_t i = 0; i < value.size(); ++i)
      ok &= FieldIO<T>::Read(value[i], out[i], ctx, where + "[" + std::to_string(i) + "]");
    return ok;
  }
};

// A reference to a scene object, written as its path: "/Root/Child".
template <>
struct FieldIO<Ref<GameObject>> {
  static bool Read(const Json& value, Ref<GameObject>& out, LoadContext& ctx, const std::string& where) {
    if (value.is_null()) {
      out = nullptr;
      return true;
    }
    if (!value.is_string()) {
      ctx.Error(where, "expected an object path, got " + JsonKind(value));
      return false;
    }
    // `value` and `where` are copied because the caller's strings may be temporaries that are gone
    // when this runs; `out` and `ctx` are held by reference and must still exist then.
    ctx.Defer([&out, value, &ctx, where] {
      if (GameObject* o = ResolveObjectPath(value, ctx, where)) out = o;
    });
    // True means only that the form is right. A path that leads nowhere shows up later as an error
    // in the context, not in this result.
    return true;
  }
};

// A reference to a component: the path of the object that carries it.
template <typename T>
struct FieldIO<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& value, Ref<T>& out, LoadContext& ctx, const std::string& where) {
    if (value.is_null()) {
      out = nullptr;
      return true;
    }
    if (!value.is_string()) {
      ctx.Error(where, "expected an object path, got " + JsonKind(value));
      return false;
    }
    ctx.Defer([&out, value, &ctx, where] {
      GameObject* o = ResolveObjectPath(value, ctx, where);
      // ResolveObjectPath has already reported the missing object, so a second message would be
      // noise.
      if (!o) return;
      // Finding the object is not enough: it must also carry a T, and if it does not, `out` keeps
      // its earlier value.
      if (T* c = o->GetComponent<T>()) {
        out = c;
        return;
      }
      ctx.Error(where, "object \"" + value.get<std::string>() + "\" has no " +
                           TypeDisplayName(typeid(T), ctx.Types()));
    });
    return true;
  }
};

}  // namespace engine
