/*
 * Turns a Recording into a line-based text file and back, and gathers the start files that go into
 * one. Write emits the header, seed, frame time, launch options, start files, axis and button
 * names, one "f" line per frame and a closing count. Read splits each line at spaces and
 * dispatches on the first word, stopping at the first line it cannot accept. The helpers come in
 * pairs, Hex with FromHex and Word with Unword, so a change to one side of the format needs the
 * same change on the other.
 */
#include "app/replay/Recording.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <sstream>

#include "platform/base/AtomicFile.h"

namespace sky::replay {
namespace {

constexpr std::string_view kHeader = "skyhook-recording";
constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{1} << 30;
// 1 << 20 is 1,048,576 bytes. The limit applies both when start files are gathered and when their
// decoded content is read back; as hex text a file takes twice its size.
constexpr std::uintmax_t kMaxStartFileBytes = std::uintmax_t{1} << 20;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  // Words drops empty fields, so empty content needs a visible mark, or its "file" line would have
  // two words instead of three.
  return out.empty() ? "-" : out;
}

bool FromHex(std::string_view hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
    // Both digits must be used up: for "4g" the parse succeeds but stops at the "g", and the end
    // check rejects the pair.
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    out += static_cast<char>(v);
  }
  return true;
}

template <class T>
bool Number(std::string_view text, T& out, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  // The whole text has to be the number, so "12x" and an empty string both fail, as does a value
  // too large for T.
  return ec == std::errc() && end == text.data() + text.size();
}

// The returned views point into the caller's line and are valid only while that string is
// unchanged.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Names and values stay one word each: spaces and escapes are written as %20 and %25.
std::string Word(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') out += "%20";
    else if (c == '%') out += "%25";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  // A lone "%" stands for the empty string. It cannot be confused with a real percent sign, which
  // is written as "%25".
  return out.empty() ? "%" : out;
}

std::string Unword(std::string_view s) {
  if (s == "%") return {};
  std::string out;
  // One pass that steps over each escape it decodes, so "%2520" gives "%20" and not a space. A "%"
  // that starts none of the three escapes is copied as it is.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && s.substr(i, 3) == "%20") { out += ' '; i += 2; }
    else if (s[i] == '%' && s.substr(i, 3) == "%25") { out += '%'; i += 2; }
    else if (s[i] == '%' && s.substr(i, 3) == "%0A") { out += '\n'; i += 2; }
    else out += s[i];
  }
  return out;
}

}  // namespace

bool Recording::Write(const std::filesystem::path& file, std::string* error) const {
  // The frame time is stored as the bit pattern of the double, so it reads back exactly, with no
  // decimal rounding to make a replay drift.
  std::string text = fmt::format("{} {}\nseed {}\nframe-seconds {:016x}\n", kHeader, version, seed,
                                 std::bit_cast<std::uint64_t>(frameSeconds));
  for (const auto& [key, value] : launch) text += fmt::format("launch {} {}\n", Word(key), Word(value));
  for (const auto& [name, bytes] : startFiles) text += fmt::format("file {} {}\n", Word(name), Hex(bytes));
  text += "axes";
  for (const std::string& a : axes) text += " " + Word(a);
  text += "\nbuttons";
  for (const std::string& b : buttons) text += " " + Word(b);
  text += "\n";
  for (const RecordedFrame& f : frames) {
    text += "f";
    // Axis values are stored as bits too: 1.0f is written as 3f800000.
    for (float v : f.axes) text += fmt::format(" {:08x}", std::bit_cast<std::uint32_t>(v));
    text += fmt::format(" {:x} {} {:016x}\n", f.buttons, f.engine ? (*f.engine ? "e1" : "e0") : "e-", f.stateHash);
  }
  // The count lets Read tell a whole file from one that was cut off.
  text += fmt::format("end {}\n", frames.size());
  const AtomicWriteResult w = WriteFileAtomic(file, text);
  if (!w && error) *error = w.error;
  return w.ok;
}

std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string* error) {
  ReadFileResult bytes = ReadFileLimited(file, kMaxRecordingBytes);
  if (!bytes) {
    if (error) *error = bytes.error;
    return std::nullopt;
  }
  std::istringstream in(std::string(bytes.bytes.begin(), bytes.bytes.end()));
  Recording r;
  std::string line;
  int lineNo = 0;
  bool ended = false, haveAxes = false, haveButtons = false;
  // Captures lineNo by reference, so the message names the line being parsed when the failure
  // happens.
  auto fail = [&](const std::string& what) {
    if (error) *error = fmt::format("{}:{}: {}", file.string(), lineNo, what);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // These views refer to line and expire at the next getline; what is kept from them is copied
    // by Unword or parsed into numbers.
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) return fail("empty line");
    if (ended) return fail("data after the end line");
    if (lineNo == 1) {
      if (w.size() != 2 || w[0] != kHeader) return fail("not a skyhook recording");
      if (!Number(w[1], r.version) || r.version != kVersion)
        return fail(fmt::format("format version {} (this build plays version {})", w[1], kVersion));
      continue;
    }
    if (w[0] == "seed" && w.size() == 2) {
      if (!Number(w[1], r.seed)) return fail("bad seed");
    } else if (w[0] == "frame-seconds" && w.size() == 2) {
      std::uint64_t bits = 0;
      if (!Number(w[1], bits, 16)) return fail("bad frame time");
      r.frameSeconds = std::bit_cast<double>(bits);
      // Written as a negated range test so that NaN, for which both comparisons are false, is
      // refused as well.
      if (!(r.frameSeconds > 0 && r.frameSeconds < 1)) return fail("frame time out of range");
    } else if (w[0] == "launch" && w.size() == 3) {
      r.launch[Unword(w[1])] = Unword(w[2]);
    } else if (w[0] == "file" && w.size() == 3) {
      std::string content;
      if (!FromHex(w[2], content) || content.size() > kMaxStartFileBytes) return fail("bad file content");
      // The name is decoded before it is checked, so the test sees the name that will be stored.
      const std::string name = Unword(w[1]);
      if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return fail("a start file's name must be a plain file name");
      r.startFiles[name] = std::move(content);
    } else if (w[0] == "axes") {
      for (std::size_t i = 1; i < w.size(); ++i) r.axes.push_back(Unword(w[i]));
      haveAxes = true;
    } else if (w[0] == "buttons") {
      for (std::size_t i = 1; i < w.size(); ++i) r.buttons.push_back(Unword(w[i]));
      // RecordedFrame::buttons has 64 bits, one per name.
      if (r.buttons.size() > kMaxButtons) return fail(fmt::format("more than {} buttons", kMaxButtons));
      haveButtons = true;
    } else if (w[0] == "f") {
      // The number of axes decides where the later fields of a frame sit, so both name lists must
      // come first.
      if (!haveAxes || !haveButtons) return fail("a frame before the axes and buttons lines");
      // The four extra words are "f", the buttons, the engine switch and the hash. With 2 axes a
      // line has 6 words, and the buttons are at index 3.
      if (w.size() != r.axes.size() + 4) return fail(fmt::format("a frame needs {} fields", r.axes.size() + 3));
      RecordedFrame f;
      for (std::size_t i = 0; i < r.axes.size(); ++i) {
        std::uint32_t bits = 0;
        if (!Number(w[1 + i], bits, 16)) return fail(fmt::format("bad value of axis {}", r.axes[i]));
        f.axes.push_back(std::bit_cast<float>(bits));
      }
      const std::size_t at = 1 + r.axes.size();
      if (!Number(w[at], f.buttons, 16)) return fail("bad buttons");
      // "e-" leaves the optional empty, which keeps "no player" apart from "engine off".
      if (w[at + 1] == "e1") f.engine = true;
      else if (w[at + 1] == "e0") f.engine = false;
      else if (w[at + 1] != "e-") return fail("bad engine switch");
      if (!Number(w[at + 2], f.stateHash, 16)) return fail("bad state hash");
      r.frames.push_back(std::move(f));
    } else if (w[0] == "end" && w.size() == 2) {
      std::size_t count = 0;
      if (!Number(w[1], count) || count != r.frames.size())
        return fail(fmt::format("the end line counts {} frames, the file holds {}", w[1], r.frames.size()));
      ended = true;
    } else {
      return fail(fmt::format("unknown line '{}'", std::string(w[0])));
    }
  }
  if (lineNo == 0) return fail("empty file");
  // Reaching the end of the file is not enough: without the end line, frames may have been lost.
  if (!ended) return fail("cut off (no end line)");
  return r;
}

std::map<std::string, std::string> ReadStartFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  // With the error_code form, a folder that cannot be opened gives an empty loop, and so an empty
  // map, instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    // Every file the game keeps there (save, preferences, the services' own files), not the leftovers of
    // interrupted writes or damaged files set aside.
    const std::string name = e.path().filename().string();
    // The marks are searched for anywhere in the name, so "save.bad2" is skipped too. Subfolders
    // are not entered.
    if (!e.is_regular_file(ec) || name.find(".tmp.") != std::string::npos || name.find(".bad") != std::string::npos ||
        name.find(".broken") != std::string::npos)
      continue;
    ReadFileResult r = ReadFileLimited(e.path(), kMaxStartFileBytes);
    // A file whose read fails is left out of the map without a message.
    if (r) files[name] = std::string(r.bytes.begin(), r.bytes.end());
  }
  return files;
}

}  // namespace sky::replay
