#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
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
// Takes the oldest reply: copies its error text (with a terminating zero) to
// `out`, or keeps its pixels (rows of width × 4 bytes) under its job number
// for moonbay_decoders_upload.
EM_JS(void, moonbay_decoders_take, (int client, void* out, int size), {
  var decoders = Module['moonbayDecoders'];
  var reply = decoders.take(client);
  if (!reply) return;
  if (reply.error !== undefined) {
    if (out) stringToUTF8(reply.error, out, size);
  } else {
    decoders.held = decoders.held || {};
    decoders.held[reply.job] = reply;
  }
});
// Puts `rows` rows from `y` on of a kept reply's pixels into the texture
// bound now, straight from the buffer the worker transferred (no copy through
// the module's memory).
EM_JS(int, moonbay_decoders_upload, (double job, int y, int rows), {
  var reply = (Module['moonbayDecoders'].held || {})[job];
  if (!reply) return 0;
  GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, y, reply.width, rows, GLctx.RGBA, GLctx.UNSIGNED_BYTE,
                      new Uint8Array(reply.pixels, y * reply.width * 4, rows * reply.width * 4));
  return 1;
});
EM_JS(void, moonbay_decoders_release, (double job), { delete (Module['moonbayDecoders'].held || {})[job]; });
// clang-format on

// Pictures decoded by the page's decoder workers, in the asked format; the
// page keeps each reply's pixels until they go into their texture.
class WorkerDecoder final : public sdl::RemoteDecoder {
 public:
  WorkerDecoder() : client(moonbay_decoders_open()) {}
  ~WorkerDecoder() override { moonbay_decoders_close(client); }

  bool HasRoom() override { return moonbay_decoders_has_room() != 0; }

  void Send(const Request& request) override {
    const auto job = static_cast<std::uint64_t>(moonbay_decoders_send(
        client, request.file.c_str(), request.size.w, request.size.h, static_cast<double>(request.format)));
    sent[job] = Sent{request.id, request.ticket};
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
      Reply reply{std::move(it->second.id), it->second.ticket, {}, {}};
      sent.erase(it);
      if (info[2] & 4) {
        std::string error(static_cast<std::size_t>(info[0]) + 1, '\0');
        moonbay_decoders_take(client, error.data(), static_cast<int>(error.size()));
        error.pop_back();
        reply.picture.error = std::move(error);
      } else {
        moonbay_decoders_take(client, nullptr, 0);
        reply.picture.scalable = (info[2] & 1) != 0;
        reply.picture.opaque = (info[2] & 2) != 0;
        reply.held = {info[0], info[1]};
        held[{reply.id, reply.ticket}] = job;
      }
      replies.push_back(std::move(reply));
    }
    return replies;
  }

  // Pixels go from the worker's buffer into the texture: copying them into
  // the module's memory first, and from there to WebGL, cost as much again.
  bool UploadRows(SDL_Texture* texture, const Reply& reply, int y, int rows) override {
    const auto it = held.find({reply.id, reply.ticket});
    if (it == held.end()) {
      SDL_SetError("the page holds no pixels for %s", reply.id.c_str());
      return false;
    }
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
    const bool uploaded = moonbay_decoders_upload(it->second, y, rows) != 0;
    SDL_GL_UnbindTexture(texture);
    if (!uploaded) SDL_SetError("the page lost the pixels of %s", reply.id.c_str());
    return uploaded;
  }

  void Discard(Reply& reply) override {
    const auto it = held.find({reply.id, reply.ticket});
    if (it == held.end()) return;
    moonbay_decoders_release(it->second);
    held.erase(it);
  }

 private:

  struct Sent {
    std::string id;
    std::uint64_t ticket = 0;
  };
  int client;
  std::unordered_map<std::uint64_t, Sent> sent;  // by the page's job number
  // The page's job number of each reply whose pixels the page keeps.
  std::map<std::pair<std::string, std::uint64_t>, double> held;  // by picture and ticket
};

}  // namespace
}  // namespace web

namespace sdl {

std::unique_ptr<RemoteDecoder> PlatformRemoteDecoder() { return std::make_unique<web::WorkerDecoder>(); }

}  // namespace sdl
