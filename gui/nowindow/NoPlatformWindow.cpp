// Builds without a native window back end: the editor reports that it cannot open.
#include "gui/PlatformWindow.h"

namespace orv {

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int32_t width, int32_t height,
                                                     PlatformWindowListener& listener) {
    (void)parent, (void)width, (void)height, (void)listener;
    return nullptr;
}

}  // namespace orv
