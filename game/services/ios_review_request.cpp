/*
 * Answers a review request with a log line and nothing else.
 */
#include "game/services/ios_review_request.h"

#include "engine/core/log.h"

void iOSReviewRequest::Request() { engine::LogInfo("store review prompt: no native iOS layer in this build"); }
