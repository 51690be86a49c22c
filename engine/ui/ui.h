#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture in its object's rect. `shown` false draws nothing and takes no taps.
class Image : public Component {
 public:
  Sprite sprite;
  Color color;
  bool shown = true;
  bool tapTarget = true;
  bool preserveAspect = false;
  // The part of the picture drawn into the rect, in fractions of its width
  // and height from its top left: a cut-out of a larger picture (the thing a
  // spot covers in its view's picture) draws exactly the pixels the whole
  // picture draws there.
  struct Part {
    float x = 0, y = 0, w = 1, h = 1;
    friend bool operator==(const Part&, const Part&) = default;
  };
  Part part;
  void SetShown(bool value) { shown = value; }
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
 public:
  std::string text;
  std::string font = "default";  // a font asset id of the font table
  int fontSize = 32;
  Color color{0, 0, 0, 1};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  bool shown = true;
  bool tapTarget = false;
};

// Opacity and tap handling of a subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;  // false: buttons below it are not clicked
  bool blocksRaycasts = true;  // false: pictures below it take no taps
};

// Clicks when a tap lands on a tap target on its object or below it. The
// scene-bound calls reach their target even when the target's object is
// inactive, as long as it exists.
class Button : public Component {
 public:
  struct BoundCall {
    Ref<Component> target;
    std::string description;  // "ZoomButton.OnClicked", for logs and tools
    std::function<void(Component&)> invoke;
  };

  bool interactable = true;
  std::vector<BoundCall> onClick;
  Event<> clicked;  // handlers added by code, raised after the bound calls

  void Click();
};

// Every CanvasGroup on the object and its ancestors allows interaction.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
