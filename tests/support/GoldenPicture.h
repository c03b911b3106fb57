// Compares a drawn picture with its stored golden PNG, the one rule every picture test shares: channels may differ
// by 24 and up to 1% of pixels may be off (rasterisers differ on edges). On a mismatch the actual picture and a
// diff are written beside the test's output; SKYHOOK_UPDATE_GOLDENS=1 rewrites the golden instead and skips.
#pragma once

#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace sky::golden {

void ExpectMatchesGolden(const render::Image& actual, const std::filesystem::path& golden,
                         const std::filesystem::path& outputDir);

}  // namespace sky::golden
