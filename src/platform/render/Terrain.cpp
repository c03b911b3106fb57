/*
 * Keeps a height field and derives from it what drawing needs: layer weights, chunks with an error
 * per detail level, vertices and indices. Create checks the input, cleans the heights, and then
 * runs DefaultSplat and BuildChunks, which both read them. BuildVertices and AppendIndices share
 * one vertex order, the grid row by row and then each chunk's skirts, so a change to either must
 * be matched in the other and in the offsets BuildChunks stores. HeightAt, the chunk errors and
 * the indices also split quads along the same diagonal, which keeps queried heights on the drawn
 * surface at full detail.
 */
#include "platform/render/Terrain.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace sky::render {
namespace {

constexpr int kChunkVerts = Terrain::kChunkQuads + 1;
constexpr int kSkirtVertsPerChunk = 4 * kChunkVerts;

}  // namespace

std::unique_ptr<Terrain> Terrain::Create(int resolutionX, int resolutionZ, glm::vec3 size, std::vector<float> heights,
                                         std::string* error) {
  // Chunks share their border samples, so a side needs a multiple of 32 quads plus one sample: 33
  // and 65 pass, 64 does not.
  auto valid = [](int r) { return r > kChunkQuads && (r - 1) % kChunkQuads == 0; };
  if (!valid(resolutionX) || !valid(resolutionZ)) {
    if (error) *error = "terrain resolution " + std::to_string(resolutionX) + "x" + std::to_string(resolutionZ) +
                        " is not 32n+1 samples per side";
    return nullptr;
  }
  if (heights.size() != size_t(resolutionX) * resolutionZ) {
    if (error) *error = "terrain has " + std::to_string(heights.size()) + " heights, expected " +
                        std::to_string(size_t(resolutionX) * resolutionZ);
    return nullptr;
  }
  // Written as a negated test so that NaN is refused too. A height of 0 is allowed and gives flat
  // ground.
  if (!(size.x > 0 && size.y >= 0 && size.z > 0)) {
    if (error) *error = "terrain size must be positive";
    return nullptr;
  }
  std::unique_ptr<Terrain> t(new Terrain());
  t->resX_ = resolutionX;
  t->resZ_ = resolutionZ;
  t->size_ = size;
  t->heights_ = std::move(heights);
  // Non-finite samples become 0, as clamping would let NaN through. The heights then stay in 0..1,
  // which the starting bounds in BuildChunks count on.
  for (float& h : t->heights_) h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
  t->layers[0] = {{0.86f, 0.80f, 0.56f}, 0.2f};  // sand
  t->layers[1] = {{0.42f, 0.68f, 0.29f}, 0.3f};  // grass
  t->layers[2] = {{0.55f, 0.52f, 0.48f}, 0.35f}; // rock
  t->layers[3] = {{0.95f, 0.96f, 0.98f}, 0.1f};  // snow
  t->DefaultSplat();
  t->BuildChunks();
  return t;
}

std::unique_ptr<Terrain> Terrain::FromHeightmap(const std::filesystem::path& png, glm::vec3 size,
                                               std::string* error) {
  int w = 0, h = 0, channels = 0;
  // One channel at 16 bits is asked for whatever the file holds. stb_image widens 8-bit samples to
  // the full range, so the same divisor of 65535 fits both.
  stbi_us* data = stbi_load_16(png.string().c_str(), &w, &h, &channels, 1);
  if (!data) {
    if (error) *error = "cannot read height map " + png.string() + ": " + stbi_failure_reason();
    return nullptr;
  }
  std::vector<float> heights(size_t(w) * size_t(h));
  // Image rows run from the top down while z grows towards the far edge, so rows are read in
  // reverse: in a 33-pixel image z = 0 takes row 32.
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) heights[size_t(z) * w + x] = float(data[size_t(h - 1 - z) * w + x]) / 65535.0f;
  stbi_image_free(data);
  std::string why;
  // Create does the checks on size, and its reason is passed on with the file's path in front.
  auto t = Create(w, h, size, std::move(heights), &why);
  if (!t && error) *error = "height map " + png.string() + ": " + why;
  return t;
}

// Names still at 0 were not created, so a terrain without a GPU copy makes no GL calls here.
Terrain::~Terrain() {
  if (gpu_.vao) glDeleteVertexArrays(1, &gpu_.vao);
  if (gpu_.vbo) glDeleteBuffers(1, &gpu_.vbo);
  if (gpu_.ibo) glDeleteBuffers(1, &gpu_.ibo);
  if (gpu_.detail) glDeleteTextures(1, &gpu_.detail);
}

float Terrain::HeightAt(float x, float z) const {
  const float sx = size_.x / float(resX_ - 1), sz = size_.z / float(resZ_ - 1);
  // Points outside the terrain take the height of the nearest edge.
  float fx = std::clamp(x / sx, 0.0f, float(resX_ - 1)), fz = std::clamp(z / sz, 0.0f, float(resZ_ - 1));
  // The far edge belongs to the last quad: with 33 samples, x = size.x gives fx = 32, ix = 31 and
  // u = 1, so ix + 1 stays in range.
  int ix = std::min(int(fx), resX_ - 2), iz = std::min(int(fz), resZ_ - 2);
  float u = fx - float(ix), v = fz - float(iz);
  float h00 = SampleHeight(ix, iz), h10 = SampleHeight(ix + 1, iz), h01 = SampleHeight(ix, iz + 1),
        h11 = SampleHeight(ix + 1, iz + 1);
  // Each quad is split along its (0,0)-(1,1) diagonal, as the index buffers draw it.
  if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
  // The triangle on the other side of the diagonal: u = 0.25 and v = 0.75 weigh h00, h01 and h11
  // by 0.25, 0.5 and 0.25.
  return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

glm::u8vec4 Terrain::SplatBytes(glm::vec4 weights) {
  const glm::vec4 scaled = glm::round(glm::clamp(weights, 0.0f, 1.0f) * 255.0f);
  return glm::u8vec4(scaled);
}

bool Terrain::SetSplat(std::vector<glm::u8vec4> weights) {
  if (weights.size() != heights_.size()) return false;
  splat_ = std::move(weights);
  // The weights are baked into the vertex colours, so a GPU copy made earlier no longer matches.
  gpu_.stale = true;
  return true;
}

void Terrain::DefaultSplat() {
  splat_.resize(heights_.size());
  const float sx = size_.x / float(resX_ - 1), sz = size_.z / float(resZ_ - 1);
  for (int z = 0; z < resZ_; ++z)
    for (int x = 0; x < resX_; ++x) {
      float dx = SampleHeight(std::min(x + 1, resX_ - 1), z) - SampleHeight(std::max(x - 1, 0), z);
      float dz = SampleHeight(x, std::min(z + 1, resZ_ - 1)) - SampleHeight(x, std::max(z - 1, 0));
      float slope = std::sqrt((dx / (2 * sx)) * (dx / (2 * sx)) + (dz / (2 * sz)) * (dz / (2 * sz)));
      float h = heights_[size_t(z) * resX_ + x];
      // Rock starts at a slope of 0.45 (rise over run, in metres) and is full at 0.7. It is worked
      // out first because snow and sand share just what it leaves.
      float rock = std::clamp((slope - 0.45f) * 4.0f, 0.0f, 1.0f);
      // Snow and sand go by normalised height: snow grows from 0.78 to 0.88, sand fades from 0.02
      // to 0.06. The two bands never overlap, so grass can take the remainder and the four weights
      // sum to 1.
      float snow = std::clamp((h - 0.78f) * 10.0f, 0.0f, 1.0f) * (1 - rock);
      float sand = std::clamp((0.06f - h) * 25.0f, 0.0f, 1.0f) * (1 - rock);
      float grass = std::max(0.0f, 1 - rock - snow - sand);
      splat_[size_t(z) * resX_ + x] = SplatBytes(glm::vec4(sand, grass, rock, snow));
    }
}

// The grid comes first so that sample (x, z) is vertex z * resX_ + x. The skirts follow in chunk
// order with 4 x 33 vertices each, the layout skirtBase points into.
std::vector<Vertex> Terrain::BuildVertices() const {
  std::vector<Vertex> v;
  v.reserve(heights_.size() + chunks_.size() * kSkirtVertsPerChunk);
  const float sx = size_.x / float(resX_ - 1), sz = size_.z / float(resZ_ - 1);
  for (int z = 0; z < resZ_; ++z)
    for (int x = 0; x < resX_; ++x) {
      Vertex vert;
      vert.position = glm::vec3(float(x) * sx, SampleHeight(x, z), float(z) * sz);
      // Smooth normals from the neighbours, for the levels that light the ground per corner.
      const float dx = SampleHeight(std::min(x + 1, resX_ - 1), z) - SampleHeight(std::max(x - 1, 0), z);
      const float dz = SampleHeight(x, std::min(z + 1, resZ_ - 1)) - SampleHeight(x, std::max(z - 1, 0));
      // The neighbours lie two cells apart inside the grid but one at a border, where the clamped
      // index is the sample itself, so the span is measured rather than assumed.
      const float spanX = sx * float(std::min(x + 1, resX_ - 1) - std::max(x - 1, 0));
      const float spanZ = sz * float(std::min(z + 1, resZ_ - 1) - std::max(z - 1, 0));
      vert.normal = glm::normalize(glm::vec3(-dx / spanX, 1.0f, -dz / spanZ));
      vert.colour = glm::vec4(splat_[size_t(z) * resX_ + x]) / 255.0f;
      v.push_back(vert);
    }
  for (const Chunk& c : chunks_) {
    // Skirts hang below each chunk edge, deep enough to cover the worst gap to a neighbour's coarser level.
    const float depth = c.error[kLevels - 1] + 1.0f;
    for (int edge = 0; edge < 4; ++edge)
      for (int k = 0; k < kChunkVerts; ++k) {
        // The four edges run once around the chunk, corners included in both edges that meet
        // there. AppendIndices walks them the same way, so top and bottom vertices pair up by edge
        // and k.
        int x = c.x0 + (edge == 0 ? k : edge == 1 ? kChunkQuads : edge == 2 ? kChunkQuads - k : 0);
        int z = c.z0 + (edge == 0 ? 0 : edge == 1 ? k : edge == 2 ? kChunkQuads : kChunkQuads - k);
        // Copying the grid vertex puts the skirt straight below it with the same colour and
        // normal.
        Vertex vert = v[size_t(z) * resX_ + x];
        vert.position.y -= depth;
        vert.uv.x = 1;  // marks skirts: the shader lights them as flat ground, so they read as the gap's floor
        v.push_back(vert);
      }
  }
  return v;
}

namespace {

// Smooth value noise that repeats every `px` cells along x and `py` along y, on a lattice hashed from `seed`.
float TilingNoise(float x, float y, int px, int py, std::uint32_t seed) {
  auto lattice = [&](int i, int j) {
    // The double remainder brings negative cells into 0..px-1 and maps cell px back to 0, so
    // opposite borders use the same lattice values and the noise tiles.
    std::uint32_t h = std::uint32_t((i % px + px) % px) * 73856093u ^ std::uint32_t((j % py + py) % py) * 19349663u ^
                      seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65535.0f * 2 - 1;
  };
  const int i = int(std::floor(x)), j = int(std::floor(y));
  float u = x - float(i), w = y - float(j);
  // The smoothstep curve has zero slope at both ends, so neighbouring cells meet without a crease.
  u = u * u * (3 - 2 * u), w = w * w * (3 - 2 * w);
  const float a = lattice(i, j), b = lattice(i + 1, j), c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
  return (a + (b - a) * u) * (1 - w) + (c + (d - c) * u) * w;
}

}  // namespace

std::vector<std::uint8_t> Terrain::DetailPattern(int side) {
  std::vector<std::uint8_t> texels(size_t(side) * size_t(side) * 4);
  // Per layer: the coarsest period (cells per tile), how many octaves, and how many times longer than wide
  // its blobs are (rows of ripples and streaks).
  struct Pattern {
    int period, octaves, stretch;
  };
  const Pattern patterns[4] = {{16, 3, 4}, {4, 5, 1}, {8, 4, 4}, {4, 3, 1}};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < 4; ++c) {
        const Pattern& p = patterns[c];
        float sum = 0, amplitude = 1, total = 0;
        for (int o = 0; o < p.octaves; ++o) {
          // Both periods stay whole numbers, which tiling needs. Sand gets 16, 32 and 64 cells
          // along x but 4, 8 and 16 along y, so its blobs are four times longer in y.
          const int px = p.period << o, py = std::max(1, px / p.stretch);
          const float fx = float(x) / float(side) * float(px), fy = float(y) / float(side) * float(py);
          // The seed differs for each layer and octave, which holds while a layer has fewer than
          // 16 octaves.
          sum += TilingNoise(fx, fy, px, py, std::uint32_t(c * 16 + o + 1)) * amplitude;
          total += amplitude;
          amplitude *= 0.55f;
        }
        // Dividing by the total brings the sum into -1..1. The factor 1.6 then raises the
        // contrast, and the clamp keeps the byte below within 1..255.
        const float v = std::clamp(sum / total * 1.6f, -1.0f, 1.0f);
        texels[(size_t(y) * side + x) * 4 + size_t(c)] = std::uint8_t(std::lround(127.5f + v * 127.0f));
      }
  return texels;
}

void Terrain::BuildChunks() {
  chunks_.clear();
  const int chunksX = (resX_ - 1) / kChunkQuads, chunksZ = (resZ_ - 1) / kChunkQuads;
  const float sx = size_.x / float(resX_ - 1), sz = size_.z / float(resZ_ - 1);
  for (int cz = 0; cz < chunksZ; ++cz)
    for (int cx = 0; cx < chunksX; ++cx) {
      Chunk c;
      c.x0 = cx * kChunkQuads;
      c.z0 = cz * kChunkQuads;
      // The bounds start inverted, at the highest and lowest possible heights, so the samples pull
      // them into place.
      float lo = size_.y, hi = 0;
      for (int z = 0; z <= kChunkQuads; ++z)
        for (int x = 0; x <= kChunkQuads; ++x) {
          float h = SampleHeight(c.x0 + x, c.z0 + z);
          lo = std::min(lo, h), hi = std::max(hi, h);
        }
      c.min = glm::vec3(float(c.x0) * sx, lo, float(c.z0) * sz);
      c.max = glm::vec3(float(c.x0 + kChunkQuads) * sx, hi, float(c.z0 + kChunkQuads) * sz);
      // Rebuilds every sample from the corners its level keeps and records the largest miss. Level
      // 0 keeps all samples, so its error is 0.
      for (int level = 0; level < kLevels; ++level) {
        const int s = 1 << level;
        float worst = 0;
        for (int z = 0; z <= kChunkQuads; ++z)
          for (int x = 0; x <= kChunkQuads; ++x) {
            // Rounds down to the level's stride: at level 2 (s = 4) sample x = 6 lies between 4
            // and 8, so u = 0.5. On the chunk's last sample both ends coincide and u is 0.
            int x0 = x / s * s, z0 = z / s * s;
            int x1 = std::min(x0 + s, kChunkQuads), z1 = std::min(z0 + s, kChunkQuads);
            float u = x1 > x0 ? float(x - x0) / float(x1 - x0) : 0, w = z1 > z0 ? float(z - z0) / float(z1 - z0) : 0;
            float h00 = SampleHeight(c.x0 + x0, c.z0 + z0), h10 = SampleHeight(c.x0 + x1, c.z0 + z0);
            float h01 = SampleHeight(c.x0 + x0, c.z0 + z1), h11 = SampleHeight(c.x0 + x1, c.z0 + z1);
            float coarse = u >= w ? h00 + (h10 - h00) * u + (h11 - h10) * w : h00 + (h11 - h01) * u + (h01 - h00) * w;
            worst = std::max(worst, std::abs(coarse - SampleHeight(c.x0 + x, c.z0 + z)));
          }
        c.error[level] = worst;
      }
      chunks_.push_back(c);
    }
  const std::uint32_t skirtBase = std::uint32_t(heights_.size());
  for (size_t ci = 0; ci < chunks_.size(); ++ci) {
    Chunk& c = chunks_[ci];
    c.skirtBase = skirtBase + std::uint32_t(ci) * kSkirtVertsPerChunk;
    for (int level = 0; level < kLevels; ++level) {
      const auto quads = std::uint32_t(kChunkQuads >> level);
      // Six indices per quad and twelve per skirt segment, which is drawn from both sides. Level 4
      // has 2 x 2 quads: 24 + 96 = 120. This must equal what AppendIndices writes.
      c.indexCount[level] = quads * quads * 6 + 4 * quads * 12;
    }
  }
}

void Terrain::AppendIndices(const Chunk& c, int level, std::vector<std::uint32_t>& out) const {
  const int s = 1 << level;
  // Indices address the whole terrain's vertex buffer, not the chunk's own part, so neighbouring
  // chunks share their border vertices.
  const auto gridIndex = [&](int x, int z) { return std::uint32_t(size_t(z) * resX_ + x); };
  out.reserve(out.size() + c.indexCount[size_t(level)]);
  for (int z = 0; z < kChunkQuads; z += s)
    for (int x = 0; x < kChunkQuads; x += s) {
      std::uint32_t a = gridIndex(c.x0 + x, c.z0 + z), b = gridIndex(c.x0 + x + s, c.z0 + z);
      std::uint32_t d = gridIndex(c.x0 + x, c.z0 + z + s), e = gridIndex(c.x0 + x + s, c.z0 + z + s);
      // Seen from above (+Y) with +X right and +Z forward, a -> d -> e is clockwise: the front.
      out.insert(out.end(), {a, d, e, a, e, b});
    }
  for (int edge = 0; edge < 4; ++edge)
    for (int k = 0; k < kChunkQuads; k += s) {
      auto top = [&](int i) {
        int x = c.x0 + (edge == 0 ? i : edge == 1 ? kChunkQuads : edge == 2 ? kChunkQuads - i : 0);
        int z = c.z0 + (edge == 0 ? 0 : edge == 1 ? i : edge == 2 ? kChunkQuads : kChunkQuads - i);
        return gridIndex(x, z);
      };
      std::uint32_t t0 = top(k), t1 = top(k + s);
      // Skirt vertices exist for every sample, so a coarser level steps over them by s just as it
      // does on the grid.
      std::uint32_t b0 = c.skirtBase + std::uint32_t(edge * kChunkVerts + k), b1 = b0 + std::uint32_t(s);
      // Both windings, so the skirt shows from either side of the gap.
      out.insert(out.end(), {t0, t1, b1, t0, b1, b0, t0, b1, t1, t0, b0, b1});
    }
}

}  // namespace sky::render
