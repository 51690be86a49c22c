#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/picture_decode.h"

namespace sdl {

// Decodes pictures away from the thread that draws, for a build without
// threads of its own (the browser's: its decoder workers). Every call comes
// from the drawing thread, and nothing here waits: requests go out, replies
// are collected later.
class RemoteDecoder {
 public:
  struct Request {
    std::string id;
    std::uint64_t ticket = 0;
    std::filesystem::path file;
    PixelSize size;
    Uint32 format = 0;
  };
  struct Reply {
    std::string id;
    std::uint64_t ticket = 0;
    DecodedPicture picture;
    // Pixels of this size that the decoder still holds (the picture has no
    // surface and no error): UploadRows puts them into a texture directly.
    PixelSize held;
  };

  virtual ~RemoteDecoder() = default;
  // Whether one more request can go out now. The decoder keeps only a few in
  // flight, so that the sender's own queue keeps deciding what goes next.
  virtual bool HasRoom() = 0;
  virtual void Send(const Request& request) = 0;
  // Replies have arrived that Receive would hand over.
  virtual bool Arrived() = 0;
  // The replies that arrived since the last call, their surfaces the caller's.
  virtual std::vector<Reply> Receive() = 0;
  // For a decoder whose replies hold their pixels: puts the rows from `y`
  // on, `rows` of them, of the pixels of `reply` into `texture` (of the
  // reply's size, in the format asked for); false (SDL's error says why) when
  // they cannot go there.
  virtual bool UploadRows(SDL_Texture* texture, const Reply& reply, int y, int rows) {
    SDL_SetError("the decoder holds no pixels for %s", reply.id.c_str());
    return false;
  }
  // Lets go of the pixels a reply holds: all of them are in a texture, or
  // they go unused.
  virtual void Discard(Reply& reply) {}
};

// This platform's decoder away from the drawing thread, for a build without
// decode threads: the browser's decoder workers; none on the desktop.
std::unique_ptr<RemoteDecoder> PlatformRemoteDecoder();

}  // namespace sdl
