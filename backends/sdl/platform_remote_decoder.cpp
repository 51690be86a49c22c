#include "backends/sdl/remote_decoder.h"

namespace sdl {

// The desktop decodes on threads of its own.
std::unique_ptr<RemoteDecoder> PlatformRemoteDecoder() { return nullptr; }

}  // namespace sdl
