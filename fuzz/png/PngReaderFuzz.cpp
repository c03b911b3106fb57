// Feeds arbitrary bytes to the picture reader as a file. A picture it returns has the size it says; anything
// else is an error naming the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/Image.h"
#include "../MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sky::fuzz::MemoryFile file(data, size);
  sky::render::Image image;
  std::string error;
  if (!sky::render::Image::LoadPng(file.Path(), image, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image.Width() <= 0 || image.Height() <= 0) std::abort();
  // Touch the last pixel: the buffer holds every row it claims.
  volatile std::uint8_t last = image.Pixel(image.Width() - 1, image.Height() - 1)[3];
  (void)last;
  return 0;
}
