// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must map, write and read back to the
// same bytes; anything else must be refused cleanly (no crash, hang, leak or undefined behaviour).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/save/GameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sky::nrbf::ReadResult read = sky::nrbf::Read(std::span<const std::uint8_t>(data, size));
  if (!read) return 0;
  // Any accepted graph can be written, and what we write we read again.
  const sky::nrbf::WriteResult written = sky::nrbf::Write(read.graph);
  if (!written || !sky::nrbf::Read(written.bytes)) std::abort();

  const sky::GameDataDecodeResult game = sky::GameDataFromGraph(read.graph);
  if (!game) return 0;
  const std::vector<std::uint8_t> once = sky::EncodeGameData(game.data);
  std::vector<std::uint8_t> viaGraph;
  if (!sky::EncodeGameDataThroughGraph(game.data, viaGraph, nullptr) || viaGraph != once) std::abort();
  const sky::GameDataDecodeResult back = sky::DecodeGameData(once);
  if (!back || sky::EncodeGameData(back.data) != once) std::abort();
  return 0;
}
