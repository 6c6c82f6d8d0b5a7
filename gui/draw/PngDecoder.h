#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gui/draw/PixelImage.h"

namespace orv {

// A PNG file's bytes as an image; null when they are not a PNG that can be read.
std::shared_ptr<const PixelImage> decodePng(const uint8_t* bytes, size_t size);

}  // namespace orv
