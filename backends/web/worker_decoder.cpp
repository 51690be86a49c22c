#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "backends/sdl/remote_decoder.h"

namespace web {
namespace {

// clang-format off
// The page's decoder workers (web/decoders.js), one client per decoder here.
EM_JS(int, moonbay_decoders_open, (), { return Module['moonbayDecoders'].open(); });
EM_JS(void, moonbay_decoders_close, (int client), { Module['moonbayDecoders'].close(client); });
EM_JS(int, moonbay_decoders_has_room, (), { return Module['moonbayDecoders'].hasRoom() ? 1 : 0; });
EM_JS(double, moonbay_decoders_send, (int client, const char* path, int width, int height, double format), {
  return Module['moonbayDecoders'].send(client, UTF8ToString(path), width, height, format);
});
EM_JS(int, moonbay_decoders_arrived, (int client), { return Module['moonbayDecoders'].arrived(client); });
// The oldest reply's job, width, height and flags (1: an SVG, 2: opaque; 4:
// an error, its text's UTF-8 length in place of the width) into `info`;
// false when none has arrived.
EM_JS(int, moonbay_decoders_peek, (int client, double* job, int* info), {
  var reply = Module['moonbayDecoders'].peek(client);
  if (!reply) return 0;
  HEAPF64[job >> 3] = reply.job;
  if (reply.error !== undefined) {
    HEAP32[(info >> 2) + 0] = lengthBytesUTF8(reply.error);
    HEAP32[(info >> 2) + 1] = 0;
    HEAP32[(info >> 2) + 2] = 4;
  } else {
    HEAP32[(info >> 2) + 0] = reply.width;
    HEAP32[(info >> 2) + 1] = reply.height;
    HEAP32[(info >> 2) + 2] = (reply.scalable ? 1 : 0) | (reply.opaque ? 2 : 0);
  }
  return 1;
});
// Takes the oldest reply, copying its pixels (rows of width × 4 bytes) or its
// error text (with a terminating zero) to `out`.
EM_JS(void, moonbay_decoders_take, (int client, void* out, int size), {
  var reply = Module['moonbayDecoders'].take(client);
  if (!reply || !out) return;
  if (reply.error !== undefined) stringToUTF8(reply.error, out, size);
  else {
    var length = Math.min(size, reply.pixels.byteLength);
    HEAPU8.set(new Uint8Array(reply.pixels, 0, length), out);
    if (length < size) HEAPU8.fill(0, out + length, out + size);
  }
});
// clang-format on

// Pictures decoded by the page's decoder workers; the pixels come back as
// surfaces in the asked format, made on this (the page's) thread.
class WorkerDecoder final : public sdl::RemoteDecoder {
 public:
  WorkerDecoder() : client(moonbay_decoders_open()) {}
  ~WorkerDecoder() override { moonbay_decoders_close(client); }

  bool HasRoom() override { return moonbay_decoders_has_room() != 0; }

  void Send(const Request& request) override {
    const auto job = static_cast<std::uint64_t>(moonbay_decoders_send(
        client, request.file.c_str(), request.size.w, request.size.h, static_cast<double>(request.format)));
    sent[job] = Sent{request.id, request.ticket, request.format};
  }

  bool Arrived() override { return moonbay_decoders_arrived(client) > 0; }

  std::vector<Reply> Receive() override {
    std::vector<Reply> replies;
    double job = 0;
    int info[3] = {};
    while (moonbay_decoders_peek(client, &job, info)) {
      auto it = sent.find(static_cast<std::uint64_t>(job));
      if (it == sent.end()) {
        moonbay_decoders_take(client, nullptr, 0);
        continue;
      }
      Reply reply{std::move(it->second.id), it->second.ticket, {}};
      const Uint32 format = it->second.format;
      sent.erase(it);
      if (info[2] & 4) {
        std::string error(static_cast<std::size_t>(info[0]) + 1, '\0');
        moonbay_decoders_take(client, error.data(), static_cast<int>(error.size()));
        error.pop_back();
        reply.picture.error = std::move(error);
      } else if (SDL_Surface* surface = TakePixels(info[0], info[1], format)) {
        reply.picture = {surface, (info[2] & 1) != 0, (info[2] & 2) != 0, {}};
      } else {
        moonbay_decoders_take(client, nullptr, 0);
        reply.picture.error = std::string("no memory for a decoded picture (") + SDL_GetError() + ")";
      }
      replies.push_back(std::move(reply));
    }
    return replies;
  }

 private:
  // The reply's pixels in a surface that owns them. Not SDL's own new surface:
  // that one is cleared first, and clearing a full-screen picture's bytes
  // that are overwritten at once costs a frame's worth on the first pictures.
  SDL_Surface* TakePixels(int width, int height, Uint32 format) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    void* pixels = SDL_malloc(bytes);
    if (!pixels) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, format);
    if (!surface) {
      SDL_free(pixels);
      return nullptr;
    }
    // Without the flag, freeing the surface frees its pixels with SDL_free.
    surface->flags &= ~SDL_PREALLOC;
    moonbay_decoders_take(client, pixels, static_cast<int>(bytes));
    return surface;
  }

  struct Sent {
    std::string id;
    std::uint64_t ticket = 0;
    Uint32 format = 0;
  };
  int client;
  std::unordered_map<std::uint64_t, Sent> sent;  // by the page's job number
};

}  // namespace
}  // namespace web

namespace sdl {

std::unique_ptr<RemoteDecoder> PlatformRemoteDecoder() { return std::make_unique<web::WorkerDecoder>(); }

}  // namespace sdl
