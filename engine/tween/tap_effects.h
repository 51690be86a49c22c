#pragma once
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// Short answers to a tap that a player sees without sound: a sideways shake
// of an object, a flash of its image's colour and a brief swell. Each runs on
// the tweener for a fraction of a second and returns the object to how it
// was; none holds up input or anything that follows the tap. Kept on the
// object it animates, so a second effect while one runs starts from rest.
class TapEffects final : public Component {
 public:
  static constexpr float kSeconds = 0.35f;

  // The effects of an object, made on first use.
  static TapEffects& Of(GameObject& object);

  void Shake();
  // The object's Image turns to `color` and back; nothing without an Image.
  void Flash(Color color);
  // `atRest` runs once the object is back as it was.
  void Swell(std::function<void()> atRest = {});
  // A turn back and forth about the centre, slightly enlarged while it
  // turns, so that a cut-out drawn over its own picture hides that picture's
  // copy of it. `atRest` runs once the object is back as it was.
  void Wiggle(std::function<void()> atRest = {});
  // The usual pairs: a refusal shakes and flashes red, a right answer glows.
  void Wrong();
  void Right();

  static constexpr Color kWrong{0.93f, 0.25f, 0.2f, 0.55f};
  static constexpr Color kRight{1.0f, 0.86f, 0.35f, 0.55f};

 private:
  // What the effects change, as it was before the first of them.
  struct Rest {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Color color;
  };
  Rest& RestNow();
  void EndOne();
  // EndOne, then `atRest` once no effect runs any more.
  std::function<void()> EndThen(std::function<void()> atRest);

  Rest rest;
  int running = 0;
};

}  // namespace engine
