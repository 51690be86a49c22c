/*
 * Turns the scene list and scene files into trees of game objects. ReadSceneList fills the list of
 * names, Read parses one scene with its includes into a SceneSource, and Build makes objects from
 * that source, so parsing and building can happen at different times. A build creates objects
 * parent first, filling in transform, components and children in that order, and then runs the
 * deferred work that needs the whole tree. Errors are gathered along the way rather than ending
 * the build at the first, and a single one means that no roots are returned.
 */
#include "engine/data/scene_loader.h"

#include <map>
#include <set>

#include "engine/core/runtime.h"
#include "engine/data/field_io.h"
#include "engine/data/type_registry.h"

namespace engine {
namespace {

// The state of one build, used for a single Run. Until Run succeeds it owns the roots, so a failed
// build destroys its objects along with itself.
class SceneBuild {
 public:
  SceneBuild(Runtime& runtime, const TypeRegistry& types, SceneFileReader& reader, const std::string& file)
      : runtime(runtime), types(types), reader(reader), ctx(types, reader.Display(file)) {
    // Problems the reader meets in includes join the build's own errors, and so fail the build as
    // well.
    reader.OnProblem([this](const std::string& in, const std::string& where, const std::string& what) {
      ctx.ErrorInFile(in, where, what);
    });
    ctx.resolvePath = [this](std::string_view path) { return Resolve(path); };
  }
  // The reader outlives this object and its callback holds `this`, so it must be cleared here.
  ~SceneBuild() { reader.OnProblem({}); }
  // Both callbacks capture `this`; a copy would leave them pointing at the source object.
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  BuiltScene Run(const std::string& file) {
    BuiltScene result;
    // After ReadAhead this normally finds the document in memory. If the read ahead failed, the
    // file is tried again here and the failure is reported.
    ErrorOr<const Json*> read = reader.Read(file);
    if (read.IsError()) {
      result.errors.push_back(read.ErrorText());
      return result;
    }
    const Json& doc = *read.Value();
    if (!doc.is_object()) {
      ctx.Error("/", "a scene file holds an object with \"name\" and \"objects\"");
    } else {
      for (const auto& [key, value] : doc.items())
        if (key != "name" && key != "objects" && !(key == "generated" && value.is_string()))
          ctx.Error("/" + key, "unknown scene key");
      if (doc.contains("name") && doc["name"].is_string()) result.name = doc["name"].get<std::string>();
      if (!doc.contains("objects") || !doc["objects"].is_array())
        ctx.Error("/objects", "missing the array of objects");
      else
        BuildList(doc["objects"], nullptr, file);
    }
    // Must come before the error check, so that errors raised by deferred work count, and before
    // the roots are moved out, because Resolve searches them.
    ctx.RunDeferred();
    if (!ctx.Errors().empty()) {
      result.errors = ctx.Errors();
      return result;  // the built objects are dropped without any step having run
    }
    result.roots = std::move(roots);
    return result;
  }

 private:

  // Follows a path one name at a time: "/Root/Child" loses its slash, "Root" is looked up among
  // the roots, then "Child" among its children. When no slash is left, substr(0, npos) takes the
  // whole remainder. A name that is not found gives null. This relies on BuildObject refusing
  // names that are empty or contain '/'.
  GameObject* Resolve(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    GameObject* current = nullptr;
    for (const auto& r : roots)
      if (r->Name() == path.substr(0, slash)) current = r.get();
    while (current && slash != std::string_view::npos) {
      path.remove_prefix(slash + 1);
      slash = path.find('/');
      current = current->FindChild(path.substr(0, slash));
    }
    return current;
  }

  // A null parent means the list holds roots. Capturing by reference is fine because EachObject
  // makes its visits before it returns.
  void BuildList(const Json& list, GameObject* parent, const std::string& file) {
    reader.EachObject(list, file, parent ? parent->Path() : "",
                      [&](const Json& item, const std::string& in, const std::string& where) {
                        BuildObject(item, parent, in, where);
                      });
  }

  // Every object names its file in messages; normalising the path once per
  // file rather than per object is a good part of a large scene's build.
  const std::string& DisplayName(const std::string& file) {
    auto known = displayNames.find(file);
    if (known == displayNames.end()) known = displayNames.emplace(file, reader.Display(file)).first;
    return known->second;
  }

  // An entry without a usable name is dropped with its whole subtree. Once the object exists,
  // later mistakes are recorded and the work goes on, so one load can report many of them.
  void BuildObject(const Json& item, GameObject* parent, const std::string& file, const std::string& where) {
    const std::string& display = DisplayName(file);
    if (!item.is_object()) {
      ctx.ErrorInFile(display, where, "expected an object, got " + JsonKind(item));
      return;
    }
    if (!item.contains("name") || !item["name"].is_string() || item["name"].get<std::string>().empty()) {
      ctx.ErrorInFile(display, where, "an object needs a \"name\"");
      return;
    }
    const std::string name = item["name"].get<std::string>();
    if (name.find('/') != std::string::npos) {
      ctx.ErrorInFile(display, where, "object name \"" + name + "\" contains '/'");
      return;
    }
    GameObject* object = nullptr;
    if (parent) {
      // A duplicate is reported but still built, so mistakes inside it are reported too.
      if (parent->FindChild(name)) ctx.ErrorInFile(display, parent->Path() + "/" + name, "two objects share this path");
      object = &parent->CreateChild(name);
    } else {
      for (const auto& r : roots)
        if (r->Name() == name) ctx.ErrorInFile(display, "/" + name, "two objects share this path");
      // The roots are held by pointer, so `object` stays valid when later roots make the vector
      // grow.
      roots.push_back(std::make_unique<GameObject>(runtime, name));
      object = roots.back().get();
    }
    const std::string path = object->Path();
    // ctx.Error and the field readers name ctx.file, and an included object may stand in another
    // file than its parent. The old name is put back at the end of this method; a return added in
    // between would leave later errors under the wrong file.
    const std::string savedFile = ctx.file;
    ctx.file = display;

    static const std::set<std::string, std::less<>> kKeys = {"name", "active", "position", "rect", "fill", "size",
                                                             "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : item.items())
      if (!kKeys.count(key)) ctx.Error(path, "unknown object key \"" + key + "\"");

    // Must precede the children: their "rect" and "fill" are worked out from this object's final
    // size.
    ReadTransform(item, *object, path);
    if (item.contains("active")) {
      bool active = true;
      if (FieldIO<bool>::Read(item["active"], active, ctx, path + ".active")) object->SetActive(active);
    }
    if (item.contains("components")) {
      const Json& components = item["components"];
      if (!components.is_array())
        ctx.Error(path + ".components", "expected an array, got " + JsonKind(components));
      else
        for (const Json& c : components) BuildComponent(c, *object, path);
    }
    if (item.contains("children")) {
      // The limit counts levels of children, with roots at 0. An object at level 256 may not have
      // a "children" array, not even an empty one.
      const Json& children = item["children"];
      if (!children.is_array())
        ctx.Error(path + ".children", "expected an array, got " + JsonKind(children));
      else if (nesting >= kMaxObjectDepth)
        ctx.Error(path + ".children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      else {
        ++nesting;
        BuildList(children, object, file);
        --nesting;
      }
    }
    ctx.file = savedFile;
  }

  // Later keys override earlier ones, so the order of the steps matters: "rect" and a true "fill"
  // replace whatever "size" set. A value that fails to read as position, rotation or scale leaves
  // that part of the transform as it was.
  void ReadTransform(const Json& item, GameObject& object, const std::string& path) {
    Transform& t = object.transform();
    const GameObject* parent = object.Parent();
    const Vec2 parentSize = parent ? parent->transform().size : Vec2{Runtime::kCanvasWidth, Runtime::kCanvasHeight};
    // A root has no parent to measure against, so it starts out centred on the canvas and covering
    // it.
    if (!parent) {
      t.localPosition = {Runtime::kCanvasWidth / 2, Runtime::kCanvasHeight / 2, 0};
      t.size = {Runtime::kCanvasWidth, Runtime::kCanvasHeight};
    }
    // Each contains() adds 0 or 1. "fill": false still counts, so it cannot stand beside
    // "position".
    const int placements = item.contains("position") + item.contains("rect") + item.contains("fill");
    if (placements > 1) ctx.Error(path, "use one of \"position\", \"rect\" and \"fill\"");
    if (item.contains("size")) FieldIO<Vec2>::Read(item["size"], t.size, ctx, path + ".size");
    if (item.contains("position")) {
      Vec3 p;
      if (FieldIO<Vec3>::Read(item["position"], p, ctx, path + ".position")) t.localPosition = p;
    }
    if (item.contains("rect")) {
      const Json& r = item["rect"];
      bool ok = r.is_array() && r.size() == 4;
      // `ok` in the loop condition keeps r[i] from being used on a value that is not a
      // four-element array.
      for (std::size_t i = 0; ok && i < 4; ++i) ok = r[i].is_number();
      if (!ok) {
        ctx.Error(path + ".rect", "expected [left, top, width, height]");
      } else {
        const float x = r[0].get<float>(), y = r[1].get<float>(), w = r[2].get<float>(), h = r[3].get<float>();
        t.size = {w, h};
        // A root's position is on the canvas, a child's relative to its parent's centre.
        const Vec2 origin = parent ? Vec2{parentSize.x / 2, parentSize.y / 2} : Vec2{0, 0};
        // Turns a top left corner into a centre. In a 400 by 300 parent, [10, 20, 100, 40] gives
        // (10 + 50 - 200, 20 + 20 - 150) = (-140, -110); for a root it gives (60, 40).
        t.localPosition = {x + w / 2 - origin.x, y + h / 2 - origin.y, 0};
      }
    }
    if (item.contains("fill")) {
      bool fill = false;
      if (FieldIO<bool>::Read(item["fill"], fill, ctx, path + ".fill") && fill) {
        t.size = parentSize;
        // A child at 0, 0 sits on its parent's centre, while a root needs the canvas centre
        // spelled out.
        t.localPosition = {parent ? 0 : Runtime::kCanvasWidth / 2, parent ? 0 : Runtime::kCanvasHeight / 2, 0};
      }
    }
    if (item.contains("rotation")) {
      Vec3 e;
      if (FieldIO<Vec3>::Read(item["rotation"], e, ctx, path + ".rotation")) t.SetLocalEulerAngles(e);
    }
    if (item.contains("scale")) {
      Vec3 s{1, 1, 1};
      if (item["scale"].is_array() && item["scale"].size() == 2) s.z = 1;
      if (FieldIO<Vec3>::Read(item["scale"], s, ctx, path + ".scale")) {
        // After a successful read of two numbers z is 1, whatever the reader put there: [2, 3]
        // scales by (2, 3, 1).
        if (item["scale"].size() == 2) s.z = 1;
        t.localScale = s;
      }
    }
  }

  void BuildComponent(const Json& c, GameObject& object, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Error(path + ".components", "a component is an object with a \"type\"");
      return;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* info = types.Find(typeName);
    const std::string where = path + "/" + typeName;
    if (!info) {
      ctx.Error(where, "unknown component type \"" + typeName + "\"");
      return;
    }
    // Abstract types are registered without a create function, so calling it unchecked would fail.
    if (!info->create) {
      ctx.Error(where, "\"" + typeName + "\" is abstract; name one of its concrete types");
      return;
    }
    Component* component = object.AddComponent(info->create());
    // nlohmann's default object sorts its keys, so fields are read in name order, not in the order
    // written. A field's reader cannot count on a neighbour written above it having been read.
    for (const auto& [key, value] : c.items()) {
      if (key == "type") continue;
      const TypeInfo* declaredBy = nullptr;
      const FieldInfo* field = info->FindField(key, &declaredBy);
      if (!field) {
        ctx.Error(where + "." + key, "unknown field of " + typeName);
        continue;
      }
      // The field may come from a base type, so the component is first cast through the type that
      // declares it, as FindField reported.
      field->read(declaredBy->cast(*component), value, ctx, where + "." + key);
    }
    // Goes up the base chain, so inherited required fields count too. Only the key's presence is
    // tested: a field with a bad value gets its read error, not a second one for being missing.
    for (const TypeInfo* t = info; t; t = t->base)
      for (const auto& f : t->fields)
        if (f.required && !c.contains(f.name)) ctx.Error(where + "." + f.name, "missing required field");
  }

  Runtime& runtime;
  const TypeRegistry& types;
  SceneFileReader& reader;
  LoadContext ctx;
  // BuildObject keeps a reference to a name while its children add more, which works because map
  // entries do not move on insertion.
  std::map<std::string, std::string, std::less<>> displayNames;
  std::vector<std::unique_ptr<GameObject>> roots;
  int nesting = 0;
};

}  // namespace

SceneLoader::SceneLoader(const TypeRegistry& types, std::filesystem::path contentDir)
    : types(types), contentDir(std::move(contentDir)) {}

// An empty result means success. The old list is cleared first, so a file that cannot be used
// leaves no scenes. Bad entries are skipped and later ones move up: ["a.json", 5, "b.json"] gives
// one error and puts "b.json" at index 1.
std::vector<std::string> SceneLoader::ReadSceneList() {
  sceneFiles.clear();
  const std::string display = (contentDir / "scenes.json").string();
  ErrorOr<Json> read = ReadJsonFile(contentDir / "scenes.json", display);
  if (read.IsError()) return {read.ErrorText()};
  const Json doc = read.ReleaseValue();
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return {display + ": expected {\"scenes\": [\"scenes/first.json\", ...]}"};
  if (doc["scenes"].empty()) return {display + ": /scenes: the list is empty: the game has no scene to start"};
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& s = doc["scenes"][i];
    if (!s.is_string()) {
      errors.push_back(display + ": /scenes[" + std::to_string(i) + "]: expected a file name");
      continue;
    }
    // Normalised before the test, so that "scenes/../../x.json" shows itself as "../x.json" and is
    // refused.
    const std::filesystem::path rel = std::filesystem::path(s.get<std::string>()).lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
      errors.push_back(display + ": /scenes[" + std::to_string(i) + "]: \"" + s.get<std::string>() +
                       "\" is not inside the content folder");
      continue;
    }
    sceneFiles.push_back(rel.string());
  }
  return errors;
}

std::string SceneLoader::SceneFile(int index) const {
  return index >= 0 && index < SceneCount() ? sceneFiles[static_cast<std::size_t>(index)] : std::string();
}

// Indices start at 0, so a list of 3 has no scene number 3. A bad index gives a source without a
// reader, which Build recognises and turns into the error.
SceneSource SceneLoader::Read(int index) const {
  if (index < 0 || index >= SceneCount()) {
    SceneSource source;
    source.listError = (contentDir / "scenes.json").string() + ": no scene number " + std::to_string(index) +
                       " (the list has " + std::to_string(SceneCount()) + ")";
    return source;
  }
  return ReadFile(sceneFiles[static_cast<std::size_t>(index)]);
}

// Each call makes a fresh reader, so files are parsed anew and not shared with earlier sources. A
// failed read is not reported here; it surfaces in Build.
SceneSource SceneLoader::ReadFile(const std::string& file) const {
  SceneSource source{file, {}, std::make_unique<SceneFileReader>(contentDir)};
  source.reader->ReadAhead(file);
  return source;
}

// Takes the source by value, so its parsed documents are freed when the call ends. Nothing that
// outlives the build may keep a pointer into the JSON.
BuiltScene SceneLoader::Build(Runtime& runtime, SceneSource source) const {
  if (!source.reader) {
    BuiltScene result;
    result.errors.push_back(source.listError);
    return result;
  }
  SceneBuild build(runtime, types, *source.reader, source.file);
  return build.Run(source.file);
}

}  // namespace engine
