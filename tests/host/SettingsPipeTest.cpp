// A named pipe where a stored value belongs (another program's doing, or a user's) must not hold
// the host's thread when it creates an instance: the value counts as missing, and the instance
// starts as with nothing stored.
#if !defined(_WIN32)

#include <chrono>
#include <filesystem>
#include <string>

#include "PresetHost.h"
#include "support/NamedPipe.h"

namespace orvtest {
namespace {

class SettingsPipeTest : public PresetHostTest {};

TEST_F(SettingsPipeTest, InstanceStartsAsWithNothingStoredWithoutWaiting) {
    PresetHost factory;
    ASSERT_TRUE(factory.open());
    const PresetHost::State factoryState = factory.state();
    const char* const places[] = {"DefaultBank", "DefaultPreset", "PREFS/Metering_Scale", "PREFS/Metering_Type"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        const std::string path = settings.path() + "/SOFTWARE/Orv-sound/Orvmorix/" + place;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        NamedPipe pipe(path);
        ASSERT_TRUE(pipe.made());
        PresetHost created;
        bool opened = false;
        EXPECT_TRUE(pipe.finishesWithin(std::chrono::seconds(10), [&] { opened = created.open(); }))
            << "creating an instance waited on the pipe";
        ASSERT_TRUE(opened);
        EXPECT_TRUE(created.state() == factoryState);
    }
}

}  // namespace
}  // namespace orvtest

#endif
