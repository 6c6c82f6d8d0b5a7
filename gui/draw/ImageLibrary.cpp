/*
 * Serves the built-in images by resource number. Each PNG is decoded on its first request under a
 * mutex, and whatever the decoder returns is kept in the map. As a result, each number is decoded
 * once for the single process-wide library that `embedded` returns.
 */
#include "gui/draw/ImageLibrary.h"

#include "gui/draw/EmbeddedResources.h"
#include "gui/draw/PngDecoder.h"

namespace orv {

namespace {

class EmbeddedImages : public ImageLibrary {
public:
    std::shared_ptr<const PixelImage> image(int32_t resourceId) const override {
        // Editors of several instances may open on different host threads.
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = decoded_.find(resourceId);
        if (found != decoded_.end()) return found->second;
        const EmbeddedBytes bytes = embeddedImage(resourceId);
        std::shared_ptr<const PixelImage> decoded = decodePng(bytes.data, bytes.size);
        decoded_[resourceId] = decoded;
        return decoded;
    }

private:
    mutable std::mutex mutex_;
    mutable std::map<int32_t, std::shared_ptr<const PixelImage>> decoded_;
};

}  // namespace

const ImageLibrary& ImageLibrary::embedded() {
    // Function-local static initialisation happens once, even when several threads call this
    // first.
    static const EmbeddedImages library;
    return library;
}

}  // namespace orv
