/*
 * Connects the review buttons to their managers: opening and hiding the dialog goes through
 * GameManager, while Yes goes to ReviewManager. Each handler is registered as "Clicked" and looks
 * its manager up at the moment of the tap, so the buttons keep no reference.
 */
#include "game/services/review_buttons.h"

#include "engine/data/type_registry.h"
#include "game/navigation/game_manager.h"
#include "game/services/review_manager.h"

void ReviewButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ReviewButton>("ReviewButton").Method("Clicked", &ReviewButton::Clicked);
}

void ReviewButton::Clicked() { GameManager::Instance()->ShowReviewDialog(); }

void ReviewYesButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ReviewYesButton>("ReviewYesButton").Method("Clicked", &ReviewYesButton::Clicked);
}

void ReviewYesButton::Clicked() { ReviewManager::Instance()->Request(); }

void ReviewNoButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ReviewNoButton>("ReviewNoButton").Method("Clicked", &ReviewNoButton::Clicked);
}

void ReviewNoButton::Clicked() { GameManager::Instance()->HideReviewDialog(); }
