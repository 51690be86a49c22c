/*
 * Keeps the table of component types that scenes may name and answers lookups by scene name or C++
 * type. NewType fills both indexes at registration: byName owns each TypeInfo, while byType and
 * the base links point at the same objects. Field, method and IsA queries then climb those base
 * links from the derived type upwards.
 */
#include "engine/data/type_registry.h"

#include <cxxabi.h>

#include "engine/core/check.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** declaredBy) const {
  // The nearest declaration wins, so a derived type's field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) {
        // The field's reader casts its void* owner to the declaring class, so the caller needs
        // this type's cast, not the derived one's.
        if (declaredBy) *declaredBy = t;
        return &f;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const TypeInfo** declaredBy) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == methodName) {
        if (declaredBy) *declaredBy = t;
        return &m;
      }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeInfo& TypeRegistry::NewType(std::string name, std::string baseName, std::type_index type) {
  MOONBAY_CHECK(!byName.count(name), "a type is registered once");
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->baseName = baseName;
  info->cppType = type;
  if (!baseName.empty()) {
    auto base = byName.find(baseName);
    MOONBAY_CHECK(base != byName.end(), "a base type is registered before its derived types");
    // Looked up once here, which is why the base has to be registered first.
    info->base = base->second.get();
  }
  // The reference outlives the move below, which hands over the pointer and leaves the TypeInfo
  // where it is.
  TypeInfo& ref = *info;
  byType[type] = &ref;
  byName.emplace(std::move(name), std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::FindRecord(std::type_index type) const {
  auto it = records.find(type);
  return it == records.end() ? nullptr : &it->second;
}

std::string TypeRegistry::NameOf(const Component& component) const { return NameOf(std::type_index(typeid(component))); }

std::string TypeRegistry::NameOf(std::type_index type) const {
  if (const TypeInfo* t = Find(type)) return t->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates with malloc; on failure the pointer is null, which free accepts.
  std::free(demangled);
  // Drops the namespace: "engine::Door" becomes "Door".
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::vector<std::string> TypeRegistry::TypeNamesOn(const GameObject& object) const {
  std::vector<std::string> names;
  for (const auto& c : object.Components()) names.push_back(NameOf(*c));
  return names;
}

}  // namespace engine
