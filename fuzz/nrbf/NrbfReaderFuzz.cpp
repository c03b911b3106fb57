// Feeds arbitrary bytes to the save-file reader. Whatever it accepts must map, write and read back to the
// same bytes; anything else must be refused cleanly (no crash, hang, leak or undefined behaviour). The save
// codec's direct reader may only take what the generic path takes, and must read it to the same state.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/save/GameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  sky::GameData direct;
  const bool tookDirectly = sky::DecodeGameDataDirect(bytes, direct);
  const sky::nrbf::ReadResult read = sky::nrbf::Read(bytes);
  if (!read) {
    if (tookDirectly || sky::DecodeGameData(bytes)) std::abort();
    return 0;
  }
  // Any accepted graph can be written, and what we write we read again.
  const sky::nrbf::WriteResult written = sky::nrbf::Write(read.graph);
  if (!written || !sky::nrbf::Read(written.bytes)) std::abort();

  const sky::GameDataDecodeResult game = sky::GameDataFromGraph(read.graph);
  if (!game) {
    if (tookDirectly || sky::DecodeGameData(bytes)) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> once = sky::EncodeGameData(game.data);
  if (tookDirectly && sky::EncodeGameData(direct) != once) std::abort();
  std::vector<std::uint8_t> viaGraph;
  if (!sky::EncodeGameDataThroughGraph(game.data, viaGraph, nullptr) || viaGraph != once) std::abort();
  const sky::GameDataDecodeResult back = sky::DecodeGameData(once);
  if (!back || sky::EncodeGameData(back.data) != once) std::abort();
  // what the writer makes, the direct reader takes
  sky::GameData again;
  if (!sky::DecodeGameDataDirect(once, again) || sky::EncodeGameData(again) != once) std::abort();
  return 0;
}
