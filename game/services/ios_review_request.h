#pragma once

// The platform's native store-review prompt on iOS. This build has no native
// iOS layer, so the request does nothing (as in the Android build); an iOS
// backend supplies the prompt.
class iOSReviewRequest final {
 public:
  static void Request();
};
