#pragma once

#include <cstdint>
#include <memory>

#include "gui/CBaseObject.h"
#include "gui/CRect.h"
#include "gui/draw/ImageLibrary.h"
#include "gui/draw/PixelImage.h"

namespace orv {

class CDrawContext;

// An image by resource number. A number the library does not hold gives an empty bitmap (0 x 0)
// that draws nothing.
class CBitmap : public CBaseObject {
public:
    explicit CBitmap(int32_t resourceId, const ImageLibrary& library = ImageLibrary::embedded());
    explicit CBitmap(std::shared_ptr<const PixelImage> image);

    int32_t getResourceId() const { return resourceId_; }
    CCoord getWidth() const { return image_ ? image_->width : 0; }
    CCoord getHeight() const { return image_ ? image_->height : 0; }
    bool isLoaded() const { return image_ != nullptr; }
    const PixelImage* image() const { return image_.get(); }

    // The part of the image from `offset` on, into `dest`, with its own alpha times `alpha`.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(), float alpha = 1.0f);

private:
    int32_t resourceId_ = -1;
    std::shared_ptr<const PixelImage> image_;
};

}  // namespace orv
