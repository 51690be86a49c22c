/*
 * Turns parsed JSON values into C++ fields. Each FieldIO reader checks the kind of JSON first; on
 * a mismatch it reports to the LoadContext under the path in `where` and returns false, otherwise
 * it writes `out` and returns true. ReadRecord does the same for registered structs by matching
 * keys to the type's field list and calling the read function of each field found.
 * ResolveObjectPath belongs to the second pass, when the objects it looks up exist.
 */
#include "engine/data/field_io.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/data/type_registry.h"

namespace engine {

// Supplies the "got ..." half of the messages. Both integer kinds are listed because nlohmann's
// parser stores non-negative integers as unsigned and negative ones as signed.
std::string JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

bool FieldIO<bool>::Read(const Json& value, bool& out, LoadContext& ctx, const std::string& where) {
  if (!value.is_boolean()) {
    ctx.Error(where, "expected a boolean, got " + JsonKind(value));
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool FieldIO<std::int32_t>::Read(const Json& value, std::int32_t& out, LoadContext& ctx, const std::string& where) {
  // True for both integer kinds but not for 3.0, which the parser keeps as a float, so a fraction
  // is never silently cut off.
  if (!value.is_number_integer()) {
    ctx.Error(where, "expected an integer, got " + JsonKind(value));
    return false;
  }
  // Read wide first, so that the range can be tested before narrowing: 3000000000 fits 64 bits,
  // exceeds 2147483647 and is refused.
  const auto v = value.get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    ctx.Error(where, "integer " + std::to_string(v) + " is out of range");
    return false;
  }
  out = static_cast<std::int32_t>(v);
  return true;
}

bool FieldIO<float>::Read(const Json& value, float& out, LoadContext& ctx, const std::string& where) {
  // Integers count as numbers here, so a scene may write 3 for 3.0.
  if (!value.is_number()) {
    ctx.Error(where, "expected a number, got " + JsonKind(value));
    return false;
  }
  out = value.get<float>();
  return true;
}

bool FieldIO<std::string>::Read(const Json& value, std::string& out, LoadContext& ctx, const std::string& where) {
  if (!value.is_string()) {
    ctx.Error(where, "expected a string, got " + JsonKind(value));
    return false;
  }
  out = value.get<std::string>();
  return true;
}

namespace {
// `out` needs room for maxCount floats. Elements missing from a shorter array keep what the caller
// put there, which is how optional components get their defaults. A bad element can leave `out`
// half written, so callers pass a scratch array and copy it on success.
bool ReadNumbers(const Json& value, float* out, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                 const std::string& where, const char* what) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
    ctx.Error(where, std::string("expected ") + what + ", got " + JsonKind(value));
    return false;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      ctx.Error(where, std::string("expected ") + what + ", element " + std::to_string(i) + " is " + JsonKind(value[i]));
      return false;
    }
    out[i] = value[i].get<float>();
  }
  return true;
}
}  // namespace

bool FieldIO<Vec2>::Read(const Json& value, Vec2& out, LoadContext& ctx, const std::string& where) {
  float v[2] = {0, 0};
  if (!ReadNumbers(value, v, 2, 2, ctx, where, "[x, y]")) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldIO<Vec3>::Read(const Json& value, Vec3& out, LoadContext& ctx, const std::string& where) {
  float v[3] = {0, 0, 0};
  // Two elements are enough: [4, 5] leaves the third at 0 and gives (4, 5, 0).
  if (!ReadNumbers(value, v, 2, 3, ctx, where, "[x, y, z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldIO<Color>::Read(const Json& value, Color& out, LoadContext& ctx, const std::string& where) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    // The digits are checked here because std::stoi below throws on text that is not hexadecimal.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) {
      ctx.Error(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return false;
    }
    // Reads two digits at i and scales 0..255 to 0..1. "#ff8000" gives 1, 128/255 (about 0.502)
    // and 0, with alpha 1 because there is no fourth pair.
    auto channel = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  // With three elements alpha stays at the initial 1, so the colour is opaque.
  if (!ReadNumbers(value, v, 3, 4, ctx, where, "a colour [r, g, b, a]")) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldIO<Sprite>::Read(const Json& value, Sprite& out, LoadContext& ctx, const std::string& where) {
  // Null is a valid way to say "no picture" and resets the field.
  if (value.is_null()) {
    out = {};
    return true;
  }
  if (!value.is_string()) {
    ctx.Error(where, "expected a picture id, got " + JsonKind(value));
    return false;
  }
  // Ids come from content files and are opened under the content folder: one
  // that could name a file elsewhere is refused here rather than at first draw.
  const std::string id = value.get<std::string>();
  // The root name is tested separately because on Windows "C:a.png" names a drive without being
  // absolute.
  const std::filesystem::path relative(id);
  bool inside = id.find('\0') == std::string::npos && id.find('\\') == std::string::npos &&
                !relative.is_absolute() && !relative.has_root_name();
  // Whole path components are compared, so "a..b.png" passes while "a/../b.png" is refused
  // although it would end up inside.
  for (const auto& part : relative) inside = inside && part != "..";
  if (!inside) {
    ctx.Error(where, "picture id \"" + id + "\" must be a relative path inside the content folder, without \"..\"");
    return false;
  }
  out.id = id;
  return true;
}

bool ReadRecord(std::type_index type, void* record, const Json& value, LoadContext& ctx, const std::string& where) {
  const RecordInfo* info = ctx.Types().FindRecord(type);
  if (!info) {
    ctx.Error(where, "no scene reader for this field's type");
    return false;
  }
  if (!value.is_object()) {
    ctx.Error(where, "expected a " + info->name + " object, got " + JsonKind(value));
    return false;
  }
  bool ok = true;
  for (const auto& [key, item] : value.items()) {
    const FieldInfo* field = nullptr;
    for (const auto& f : info->fields)
      if (f.name == key) field = &f;
    if (!field) {
      ctx.Error(where + "." + key, "unknown field of " + info->name);
      ok = false;
      continue;
    }
    // `&=` does not short-circuit, so reading goes on after a failure and one load reports as many
    // bad fields as it can. The record may then be partly filled.
    ok &= field->read(record, item, ctx, where + "." + key);
  }
  // A separate pass, since the loop above visits only keys that are present.
  for (const auto& f : info->fields)
    if (f.required && !value.contains(f.name)) {
      ctx.Error(where + "." + f.name, "missing required field");
      ok = false;
    }
  return ok;
}

// `value` must already be known to be a string, as get would throw otherwise. Returns null after
// reporting, so callers need not report again.
GameObject* ResolveObjectPath(const Json& value, LoadContext& ctx, const std::string& where) {
  const std::string path = value.get<std::string>();
  GameObject* o = ctx.resolvePath ? ctx.resolvePath(path) : nullptr;
  if (!o) ctx.Error(where, "no object named \"" + path + "\"");
  return o;
}

std::string TypeDisplayName(std::type_index type, const TypeRegistry& types) {
  if (const TypeInfo* t = types.Find(type)) return t->name;
  // The fallback is the compiler's own spelling of the type, good enough for a message but not
  // stable between compilers.
  return type.name();
}

}  // namespace engine
