/*
 * Holds an image shared with the library and draws it through a context; a null context or an
 * empty bitmap draws nothing.
 */
#include "gui/CBitmap.h"

#include "gui/CDrawContext.h"

namespace orv {

CBitmap::CBitmap(int32_t resourceId, const ImageLibrary& library)
    : resourceId_(resourceId), image_(library.image(resourceId)) {}

CBitmap::CBitmap(std::shared_ptr<const PixelImage> image) : image_(std::move(image)) {}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (!context || !image_) return;
    context->drawImage(*image_, dest, offset, alpha);
}

}  // namespace orv
