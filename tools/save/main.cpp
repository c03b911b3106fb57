// skyhook-save: reads, writes and checks save files, for support and for content work on the default state.
//   dump FILE          print the save as JSON (the form of the reference dumps)
//   encode JSON OUT    write the state in JSON as a save file
//   check FILE         validate a save; say where and what is wrong, exit 1 when it is
//   bench FILE [N]     time N decode+encode round trips (default 1000); print "round-trip <median> us"
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/nrbf/NrbfReader.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "platform/base/AtomicFile.h"

namespace {

// Every file this tool reads is refused past the save reader's own limit before it is read whole.
bool ReadFile(const std::string& path, std::string& out) {
  sky::ReadFileResult r = sky::ReadFileLimited(path, sky::nrbf::ReadLimits{}.maxBytes);
  if (!r) {
    fmt::print(stderr, "{}\n", r.error);
    return false;
  }
  out.assign(r.bytes.begin(), r.bytes.end());
  return true;
}

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

int Dump(const std::string& file) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    return 1;
  }
  sky::GameDataDecodeResult r = sky::DecodeGameData(AsBytes(bytes));
  if (!r) {
    fmt::print(stderr, "{}: {}\n", file, r.error.ToString());
    return 1;
  }
  fmt::print("{}", sky::GameDataToJson(r.data));
  return 0;
}

int Encode(const std::string& jsonFile, const std::string& out) {
  std::string text;
  if (!ReadFile(jsonFile, text)) {
    return 1;
  }
  sky::GameDataJsonResult parsed = sky::GameDataFromJson(text);
  if (!parsed) {
    fmt::print(stderr, "{}: {}\n", jsonFile, parsed.error);
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  sky::nrbf::Error error;
  if (!sky::EncodeGameData(parsed.data, bytes, &error)) {
    fmt::print(stderr, "{}: cannot be encoded: {}\n", jsonFile, error.ToString());
    return 1;
  }
  const sky::AtomicWriteResult w = sky::WriteFileAtomic(
      out, std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
  if (!w) {
    fmt::print(stderr, "{}\n", w.error);
    return 1;
  }
  return 0;
}

int Check(const std::string& file) {
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    return 1;
  }
  sky::nrbf::ReadResult read = sky::nrbf::Read(AsBytes(bytes));
  if (!read) {
    fmt::print("{}: invalid stream: {}\n", file, read.error.ToString());
    return 1;
  }
  sky::GameDataDecodeResult r = sky::GameDataFromGraph(read.graph);
  if (!r) {
    fmt::print("{}: not a valid save: {}\n", file, r.error.ToString());
    return 1;
  }
  const sky::GameData& d = r.data;
  std::size_t levels = 0;
  if (d.chapters) {
    for (const auto& c : *d.chapters) levels += (c && c->c_levels) ? c->c_levels->size() : 0;
  }
  fmt::print("{}: OK ({} bytes, {} objects; version {}, {} helicopters, {} chapters, {} levels)\n", file,
             bytes.size(), read.graph.objects.size(), sky::FormatSingle(d.version), d.jets ? d.jets->size() : 0,
             d.chapters ? d.chapters->size() : 0, levels);
  return 0;
}

// Each round trip decodes the file and encodes the state again, as a load and a save do in memory.
int Bench(const std::string& file, int count) {
  std::string bytes;
  if (!ReadFile(file, bytes)) return 1;
  std::vector<double> micros;
  micros.reserve(std::size_t(count));
  std::vector<std::uint8_t> out;
  for (int i = 0; i < count; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sky::GameDataDecodeResult r = sky::DecodeGameData(AsBytes(bytes));
    sky::nrbf::Error error;
    if (!r || !sky::EncodeGameData(r.data, out, &error)) {
      fmt::print(stderr, "{}: {}\n", file, r ? error.ToString() : r.error.ToString());
      return 1;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(micros.begin(), micros.begin() + std::ptrdiff_t(micros.size() / 2), micros.end());
  fmt::print("round-trip {:.1f} us\n", micros[micros.size() / 2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"skyhook-save: dump, encode and check Skyhook save files (HeliData_<version>)."};
  app.require_subcommand(1);
  std::string file;
  std::string json;
  std::string out;

  CLI::App* dump = app.add_subcommand("dump", "Print a save file as JSON (records with $id/$type, shared records as $ref)");
  dump->add_option("FILE", file, "save file")->required();
  CLI::App* encode = app.add_subcommand("encode", "Write the state described in a JSON file as a save file");
  encode->add_option("JSON", json, "JSON in the dump's form")->required();
  encode->add_option("OUT", out, "save file to write (replaced atomically)")->required();
  CLI::App* check = app.add_subcommand(
      "check", "Validate a save file; on a fault print the byte offset, record and field and exit with 1");
  check->add_option("FILE", file, "save file")->required();
  int rounds = 1000;
  CLI::App* bench = app.add_subcommand("bench", "Time N decode+encode round trips of a save file; print the median");
  bench->add_option("FILE", file, "save file")->required();
  bench->add_option("N", rounds, "round trips (default 1000)")->check(CLI::Range(1, 10'000'000));
  app.footer("Exit status: 0 on success, 1 when a file is invalid or cannot be read or written, 2 on bad usage.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (*dump) return Dump(file);
  if (*encode) return Encode(json, out);
  if (*bench) return Bench(file, rounds);
  return Check(file);
}
