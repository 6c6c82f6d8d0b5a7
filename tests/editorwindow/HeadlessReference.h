// The editor drawn with no window by the same source, built into the test program: what the real
// window of the loaded plug-in must show, pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/draw/ImageLibrary.h"
#include "support/EditorHost.h"

namespace orvtest {

// A fresh instance's editor as 0x00RRGGBB words, row by row; empty when it did not open.
inline std::vector<uint32_t> headlessEditorPixels() {
    HeadlessWindow::Counters counters;
    EditorHost reference;
    std::vector<uint32_t> pixels;
    if (!reference.create(counters, orv::ImageLibrary::embedded()) || reference.openEditor() != 1 || !counters.last)
        return pixels;
    reference.idle();
    for (uint32_t pixel : counters.last->screen.pixels) pixels.push_back(pixel & 0xffffffu);
    reference.closeEditor();
    return pixels;
}

// Where two pictures of the editor differ: the count and the first place.
struct PictureDifference {
    int count = 0;
    int firstX = -1;
    int firstY = -1;
};

inline PictureDifference compareEditorPictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                               int32_t width) {
    PictureDifference difference;
    if (a.size() != b.size()) {
        difference.count = -1;
        return difference;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (difference.count++ == 0) {
            difference.firstX = static_cast<int>(i % static_cast<size_t>(width));
            difference.firstY = static_cast<int>(i / static_cast<size_t>(width));
        }
    }
    return difference;
}

// The window's pixels (0x00RRGGBB, row by row) must be the headless editor's, every one.
inline void expectShowsHeadlessEditor(const std::vector<uint32_t>& shown, int32_t width, int32_t height) {
    const auto reference = headlessEditorPixels();
    ASSERT_EQ(reference.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    const PictureDifference difference = compareEditorPictures(shown, reference, width);
    EXPECT_EQ(difference.count, 0) << "first at " << difference.firstX << "," << difference.firstY;
}

}  // namespace orvtest
