#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {

using Json = nlohmann::json;
class LoadContext;

// Reads one JSON value into a field; false after reporting an error to the context.
using FieldReader = std::function<bool(void* owner, const Json& value, LoadContext& ctx, const std::string& where)>;

struct FieldInfo {
  std::string name;
  bool required = false;
  FieldReader read;  // `owner` is the object that declares the field
};

struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  // Builds the call; reports a bad argument to the context and returns null.
  std::function<std::function<void(Component&)>(const Json* argument, LoadContext& ctx, const std::string& where)> bind;
};

// A plain record (a struct of fields) used inside component fields.
struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
};

// A scene value the type's own code relies on: code that tests an item or a
// flag by name declares it once, in its registration, and the content check
// compares every scene with the declarations.
struct ExpectedValue {
  std::string field;  // a field, or a field of a record field: "useParam.ItemType"
  std::string value;  // the value as a scene names it
  std::function<std::string(const Json&)> nameOf;  // a scene's value as a name ("" when it names none)
};

// A value the type's code reads by name that a scene provides through another
// object: the field names the object (a zoom spot to the puzzle that sets a
// flag, to the keyhole that takes an item). The rules that know the game
// check where it leads.
struct CodeRead {
  std::type_index type = typeid(void);  // the value's enumeration
  std::string value;
  std::string through;
};

struct TypeInfo {
  std::string name;
  std::string baseName;
  const TypeInfo* base = nullptr;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::function<void*(Component&)> cast;                // to the declaring class, or null if not one
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<ExpectedValue> expected;
  std::vector<CodeRead> reads;
  // What the type's pictures change with beyond records with two pictures of
  // their own: the items of these record fields, and these items and flags
  // its code reads by name. The content check holds the wide view that zooms
  // into such a view to follow them too.
  std::vector<std::string> pictureRecords;
  std::vector<std::string> pictureStates;

  const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** declaredBy = nullptr) const;
  const MethodInfo* FindMethod(std::string_view methodName, const TypeInfo** declaredBy = nullptr) const;
  bool IsA(const TypeInfo& other) const;
};

enum class FieldFlag { Optional, Required };

class TypeRegistry;

template <typename T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry(registry), info(info) {}

  template <typename Owner, typename F>
  TypeBuilder& Field(std::string name, F Owner::*member, FieldFlag flag = FieldFlag::Optional);
  template <typename Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)());
  template <typename Owner, typename A>
  TypeBuilder& Method(std::string name, void (Owner::*method)(A));
  // A field with a reader of its own (for example a list of bound calls).
  TypeBuilder& CustomField(std::string name, FieldReader read, FieldFlag flag = FieldFlag::Optional);
  // Declares that the type's code relies on the scene setting `field` to `value` (an enumeration).
  template <typename E>
  TypeBuilder& Expects(std::string field, E value);
  // Declares that the type's code reads `value` (an enumeration), which the
  // scene provides through the object that field `through` names.
  template <typename E>
  TypeBuilder& Reads(E value, std::string through);
  // Declares that the type's pictures change with the item of record field `record`.
  TypeBuilder& PicturesFollow(std::string record) {
    info.pictureRecords.push_back(std::move(record));
    return *this;
  }
  // Declares that the type's pictures change with `value` (an item or a flag), which its code reads by name.
  template <typename E>
    requires std::is_enum_v<E>
  TypeBuilder& PicturesFollow(E value) {
    info.pictureStates.push_back(EnumName(value));
    return *this;
  }

 private:
  TypeRegistry& registry;
  TypeInfo& info;
};

template <typename R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info(info) {}
  template <typename F>
  RecordBuilder& Field(std::string name, F R::*member, FieldFlag flag = FieldFlag::Optional);

 private:
  RecordInfo& info;
};

// Every component type a scene may name: its base, its scene fields and the
// methods a button may call. Defaults of unset fields are the C++ member
// initialisers.
class TypeRegistry {
 public:
  template <typename T>
  TypeBuilder<T> Add(std::string name, std::string baseName = "") {
    TypeInfo& info = NewType(std::move(name), std::move(baseName), typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.cast = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    return TypeBuilder<T>(*this, info);
  }
  template <typename R>
  RecordBuilder<R> AddRecord(std::string name) {
    auto& info = records[std::type_index(typeid(R))];
    info.name = std::move(name);
    return RecordBuilder<R>(info);
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const RecordInfo* FindRecord(std::type_index type) const;
  // The registered name of the component's own class (its most derived one),
  // or its C++ name when it is not registered.
  std::string NameOf(const Component& component) const;
  std::string NameOf(std::type_index type) const;
  // Names of every component on the object, in order.
  std::vector<std::string> TypeNamesOn(const GameObject& object) const;

 private:
  TypeInfo& NewType(std::string name, std::string baseName, std::type_index type);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
  std::map<std::type_index, RecordInfo> records;
};

}  // namespace engine

#include "engine/data/field_io.h"

namespace engine {

template <typename T>
template <typename Owner, typename F>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, F Owner::*member, FieldFlag flag) {
  static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
  FieldInfo f;
  f.name = std::move(name);
  f.required = flag == FieldFlag::Required;
  // `owner` is the T (declaring class) pointer produced by TypeInfo::cast.
  f.read = [member](void* owner, const Json& value, LoadContext& ctx, const std::string& where) {
    T* object = static_cast<T*>(owner);
    return FieldIO<F>::Read(value, object->*member, ctx, where);
  };
  info.fields.push_back(std::move(f));
  return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::CustomField(std::string name, FieldReader read, FieldFlag flag) {
  info.fields.push_back(FieldInfo{std::move(name), flag == FieldFlag::Required, std::move(read)});
  return *this;
}

template <typename T>
template <typename E>
TypeBuilder<T>& TypeBuilder<T>::Expects(std::string field, E value) {
  static_assert(std::is_enum_v<E>);
  info.expected.push_back(ExpectedValue{std::move(field), EnumName(value), [](const Json& v) -> std::string {
                                          // Enumerations may be written as names or as numbers.
                                          if (v.is_number_integer()) return EnumName(static_cast<E>(v.get<int>()));
                                          return v.is_string() ? v.get<std::string>() : std::string();
                                        }});
  return *this;
}

template <typename T>
template <typename E>
TypeBuilder<T>& TypeBuilder<T>::Reads(E value, std::string through) {
  static_assert(std::is_enum_v<E>);
  info.reads.push_back(CodeRead{typeid(E), EnumName(value), std::move(through)});
  return *this;
}

template <typename T>
template <typename Owner>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (Owner::*method)()) {
  MethodInfo m;
  m.name = std::move(name);
  m.bind = [method](const Json*, LoadContext&, const std::string&) -> std::function<void(Component&)> {
    return [method](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
    };
  };
  info.methods.push_back(std::move(m));
  return *this;
}

template <typename T>
template <typename Owner, typename A>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (Owner::*method)(A)) {
  using Arg = std::remove_cvref_t<A>;
  MethodInfo m;
  m.name = std::move(name);
  m.takesArgument = true;
  m.bind = [method](const Json* argument, LoadContext& ctx,
                    const std::string& where) -> std::function<void(Component&)> {
    auto value = std::make_shared<Arg>();
    if (!argument || !FieldIO<Arg>::Read(*argument, *value, ctx, where)) return nullptr;
    return [method, value](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) (t->*method)(*value);
    };
  };
  info.methods.push_back(std::move(m));
  return *this;
}

template <typename R>
template <typename F>
RecordBuilder<R>& RecordBuilder<R>::Field(std::string name, F R::*member, FieldFlag flag) {
  FieldInfo f;
  f.name = std::move(name);
  f.required = flag == FieldFlag::Required;
  f.read = [member](void* owner, const Json& value, LoadContext& ctx, const std::string& where) {
    return FieldIO<F>::Read(value, static_cast<R*>(owner)->*member, ctx, where);
  };
  info.fields.push_back(std::move(f));
  return *this;
}

}  // namespace engine
