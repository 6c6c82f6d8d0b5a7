#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "gui/draw/PixelImage.h"

namespace orv {

// Where bitmaps come from, by resource number. The default library decodes the images built into
// the module once and keeps them for the process's life.
class ImageLibrary {
public:
    virtual ~ImageLibrary() = default;
    // Null when there is no such image.
    virtual std::shared_ptr<const PixelImage> image(int32_t resourceId) const = 0;

    static const ImageLibrary& embedded();
};

// Images put in by hand, for programs that draw without the built-in artwork.
class ImageSet : public ImageLibrary {
public:
    void add(int32_t resourceId, std::shared_ptr<const PixelImage> image) { images_[resourceId] = std::move(image); }
    std::shared_ptr<const PixelImage> image(int32_t resourceId) const override {
        const auto found = images_.find(resourceId);
        return found == images_.end() ? nullptr : found->second;
    }

private:
    std::map<int32_t, std::shared_ptr<const PixelImage>> images_;
};

}  // namespace orv
