/*
 * Makes the UI components loadable from scene files by registering their fields by name. A
 * button's onClick list needs its own reader, because each entry refers to an object and a method.
 * ReadBoundCalls checks the shape of the entries at once and defers finding the target, then fills
 * in the calls that Button::Click later runs.
 */
#include "engine/ui/ui_types.h"

#include "engine/data/type_registry.h"

namespace engine {
namespace {

// "onClick": [{"target": "/Path", "type": "ZoomButton", "method": "OnClicked", "arg": 2}, ...]
// "type" may be left out when only one component of the target has the method.
bool ReadBoundCalls(void* owner, const Json& value, LoadContext& ctx, const std::string& where) {
  auto& button = *static_cast<Button*>(owner);
  if (!value.is_array()) {
    ctx.Error(where, "expected an array of calls, got " + JsonKind(value));
    return false;
  }
  // Sized once, before the loop: the deferred work keeps pointers to these elements, and growing
  // or reassigning the vector before it runs would leave them dangling.
  button.onClick.assign(value.size(), Button::BoundCall{});
  bool ok = true;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& call = value[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string()) {
      ctx.Error(at, "a call is {\"target\": \"/Path\", \"method\": \"Name\"} with optional \"type\" and \"arg\"");
      ok = false;
      // Goes on to the next entry, so one load reports the mistakes of the whole list.
      continue;
    }
    for (const auto& [key, v] : call.items())
      if (key != "target" && key != "method" && key != "type" && key != "arg") {
        ctx.Error(at + "." + key, "unknown field of a call");
        ok = false;
      }
    const std::string typeName = call.contains("type") && call["type"].is_string() ? call["type"].get<std::string>() : "";
    if (!typeName.empty() && !ctx.Types().Find(typeName)) {
      ctx.Error(at + ".type", "unknown component type \"" + typeName + "\"");
      ok = false;
      continue;
    }
    Button::BoundCall* slot = &button.onClick[i];
    // The JSON entry, type name and location are copied because this runs after the loop's locals
    // are gone; ctx is held by reference and must outlive the deferred work.
    ctx.Defer([slot, call, typeName, at, &ctx] {
      GameObject* target = ResolveObjectPath(call["target"], ctx, at + ".target");
      if (!target) return;
      const std::string method = call["method"].get<std::string>();
      const TypeInfo* wanted = typeName.empty() ? nullptr : ctx.Types().Find(typeName);
      for (const auto& c : target->Components()) {
        Component& component = *c;
        const TypeInfo* info = ctx.Types().Find(std::type_index(typeid(component)));
        // IsA lets a call name a base type and still match a component derived from it.
        if (!info || (wanted && !info->IsA(*wanted))) continue;
        const MethodInfo* m = info->FindMethod(method);
        if (!m) continue;
        // The first component with the method decides: a mismatch in arguments ends the search
        // with an error instead of trying the next one.
        if (m->takesArgument != call.contains("arg")) {
          ctx.Error(at, method + (m->takesArgument ? " takes an argument (\"arg\")" : " takes no argument"));
          return;
        }
        auto invoke = m->bind(call.contains("arg") ? &call["arg"] : nullptr, ctx, at + ".arg");
        if (!invoke) return;
        // Filled only once binding has succeeded, so a failed call leaves its slot as
        // default-constructed above.
        slot->target = c.get();
        slot->description = info->name + "." + method;
        slot->invoke = std::move(invoke);
        return;
      }
      ctx.Error(at + ".method", "no component of \"" + call["target"].get<std::string>() + "\" has a method \"" +
                                    method + "\"" + (typeName.empty() ? "" : " of " + typeName));
    });
  }
  // Covers the checks made in the loop only; failures in the deferred part are reported through
  // ctx.
  return ok;
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Add<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("shown", &Image::shown)
      .Field("tapTarget", &Image::tapTarget)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetShown", &Image::SetShown);
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("shown", &Text::shown)
      .Field("tapTarget", &Text::tapTarget);
  registry.Add<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable)
      .CustomField("onClick", ReadBoundCalls);
}

}  // namespace engine
