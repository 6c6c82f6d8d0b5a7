// The loaded module's editor when no window can be made for the host's parent (a window id that
// does not exist, or no display at all): the host is told, and the effect goes on working.
#include <gtest/gtest.h>

#include "support/VstHost.h"

namespace {

using orvtest::TestHost;

TEST(EditorWindow, AParentThatDoesNotExistIsReportedAndEverythingElseGoesOn) {
    TestHost host;
    ASSERT_TRUE(host.open());
    // An id no window has: X11 ids of other clients start far below this, HWNDs too.
    void* const bogusParent = reinterpret_cast<void*>(static_cast<uintptr_t>(0x7ffffff0));
    for (int attempt = 0; attempt < 20; ++attempt) {
        EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, bogusParent), 0);
        host.dispatch(effEditIdle);
        VstKeyCode key{'a', 0, 0};
        EXPECT_EQ(host.dispatch(effEditKeyDown, 0, 0, &key), 0);
        host.dispatch(effEditClose);
    }
    host.setParameter(1, 0.75f);
    EXPECT_FLOAT_EQ(host.getParameter(1), 0.75f);
    EXPECT_EQ(host.close(), 1);
}

}  // namespace
