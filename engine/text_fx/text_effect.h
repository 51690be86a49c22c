#pragma once
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/enum_traits.h"

namespace engine {

class Text;
class TypeRegistry;

enum class TextEffectKind {
  FadeIn,  // opacity from 0 to the label's own
  PopIn,   // scale from 0 with a small overshoot
  Bounce,  // one hop of `bounceHeight` canvas pixels up and back
  Hold,    // the resting look, for a pause between actions
};

// One step of a text effect: `Kind` over `Duration` seconds of game time.
struct TextEffectAction {
  TextEffectKind Kind = TextEffectKind::FadeIn;
  float Duration = 0.5f;
};

// Animates a label as a whole, one action after another. The look the label
// has when the animation starts is its resting look: every action is measured
// from it, and it comes back when the last action ends, when the animation is
// stopped and when the object goes inactive. Acts on the Text of its own
// object (opacity) and on the object's transform (scale, position).
class TextEffect : public Component {
 public:
  TextEffect() { WantUpdate(); }
  static void Register(TypeRegistry& registry);

  std::vector<TextEffectAction> actions;
  float bounceHeight = 40;

  // Starts from the first action; its first frame applies at once.
  void Play();
  void Stop();
  bool IsPlaying() const { return current >= 0; }
  // The action now playing, or -1.
  int CurrentAction() const { return current; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(float progress);
  void ApplyRest();

  int current = -1;
  float elapsed = 0;
  float restAlpha = 1;
  Vec3 restScale{1, 1, 1};
  Vec3 restPosition;
};

template <>
struct EnumTraits<TextEffectKind> {
  static constexpr std::string_view name = "TextEffectKind";
  static std::span<const EnumEntry<TextEffectKind>> Entries() {
    static constexpr std::array<EnumEntry<TextEffectKind>, 4> entries{{
        {TextEffectKind::FadeIn, "FadeIn"},
        {TextEffectKind::PopIn, "PopIn"},
        {TextEffectKind::Bounce, "Bounce"},
        {TextEffectKind::Hold, "Hold"},
    }};
    return entries;
  }
};

}  // namespace engine
