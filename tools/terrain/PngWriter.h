// Writes a 16-bit grey PNG without a compression library (stored deflate blocks): the height maps the
// terrain renderer reads. Used by skyhook-terrain.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sky::terrain {

// `samples` holds width x height values, top row first. False with `error` filled when the file can't be written.
bool WriteGrey16Png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint16_t>& samples,
                    std::string* error);

}  // namespace sky::terrain
