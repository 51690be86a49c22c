#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// A dial of a code puzzle: each tap steps to the next of its values, wrapping
// around, and shows it. Its value lives only in this object (never in the
// progress file); the puzzle's check button reads it through CurrentIndex.
//
// The dial starts at index 0, showing nothing of its own. It sets no index in
// its start step: the engine runs taps before start steps, so a dial whose
// view was shown at the end of a frame (by an animation that moved there) can
// be tapped before it starts, and that tap must not be undone.
class LogicBaseButton : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  int CurrentIndex() const { return currentIndex; }
  // Back to the first value, shown.
  void ResetInput();

  // Wired to the dial's UI button in the scene.
  virtual void OnClicked();

 protected:
  virtual int GetMaxIndex() = 0;
  virtual void Show() = 0;

  int currentIndex = 0;
  std::string clickSound = "input";
};

// Each variant shows element currentIndex of its value list and skips a
// missing target; an index beyond the list shows nothing.

class ColorLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  engine::Ref<engine::Image> colorImage;
  std::vector<engine::Color> colors;
};

class ImageLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  std::vector<engine::Sprite> sprites;
  engine::Ref<engine::Image> buttonImage;
};

class LetterLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  engine::Ref<engine::Text> letterText;
  std::vector<std::string> letters;
};

// Position relative to the parent.
class MoveLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  engine::Ref<engine::GameObject> targetTransform;
  std::vector<engine::Vec3> movePositions;
};

// Rotation in world space, from Euler angles in degrees.
class RoundLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  engine::Ref<engine::GameObject> targetTransform;
  std::vector<engine::Vec3> degrees;
};

// Scale relative to the parent.
class ScaleLogicButton : public LogicBaseButton {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  int GetMaxIndex() override;
  void Show() override;

  engine::Ref<engine::GameObject> targetTransform;
  std::vector<engine::Vec3> scales;
};
