// What a new instance takes from the user's stored values: default bank, default preset and
// metering preferences.
#include "platform/SettingsStore.h"

#include "PresetHost.h"

namespace orvtest {
namespace {

using orv::settings::kPrefsKey;
using orv::settings::kPresetKey;

// Stores raw bytes as a binary value under the preset key, where a new instance looks for its
// defaults. A failed write is a fatal gtest failure that returns only from this helper, so the
// calling test still goes on to open().
void store(const char* name, const Bytes& bytes) {
    ASSERT_TRUE(orv::settings::writeBinary(kPresetKey, name, bytes.data(), bytes.size()));
}

// Each test stores its values first and only then calls open(), because an instance reads the
// stored values when it is created. A factory PresetHost opened before anything is stored gives
// the reference state.
class StoredDefaultsTest : public PresetHostTest {};

TEST_F(StoredDefaultsTest, WithNothingStoredTheFactoryBankStarts) {
    PresetHost factory;
    ASSERT_TRUE(factory.open());
    // Nothing is stored, so host must match the factory state exactly, with program zero named
    // "Default".
    open();
    EXPECT_EQ(host.state(), factory.state());
    EXPECT_EQ(host.programName(), "Default");
}

TEST_F(StoredDefaultsTest, DefaultPresetBecomesProgramZero) {
    PresetHost factory;
    ASSERT_TRUE(factory.open());
    const TestProgram preset = numberedProgram(4, "My start");
    // Only program zero is replaced by the stored preset; every other program stays the factory's,
    // and the preset becomes the current program.
    store("DefaultPreset", presetStream(preset, 9));
    open();
    std::vector<TestProgram> expected = factory.programs();
    expected[0] = preset;
    EXPECT_EQ(host.programs(), expected);
    EXPECT_EQ(host.currentProgram(), 0);
    host.expectParametersOf(preset);
}

TEST_F(StoredDefaultsTest, DefaultBankReplacesEveryProgramAndProgramZeroIsCurrent) {
    const std::vector<TestProgram> bank = numberedBank("Mine ");
    // The bank is stored in its reversedStream form here and in its plain form in the next test,
    // so both forms must load.
    store("DefaultBank", reversedStream(bankStream(bank, 7)));
    open();
    EXPECT_EQ(host.programs(), bank);
    EXPECT_EQ(host.currentProgram(), 0);
    host.expectParametersOf(bank[0]);
}

TEST_F(StoredDefaultsTest, DefaultPresetGoesOverTheDefaultBank) {
    const std::vector<TestProgram> bank = numberedBank("Mine ");
    const TestProgram preset = numberedProgram(20, "Over it");
    store("DefaultBank", bankStream(bank, 0));
    // With both values stored, the preset replaces program zero of the stored bank and the
    // remaining programs come from the bank.
    store("DefaultPreset", reversedStream(presetStream(preset)));
    open();
    std::vector<TestProgram> expected = bank;
    expected[0] = preset;
    EXPECT_EQ(host.programs(), expected);
}

TEST_F(StoredDefaultsTest, LegacyDefaultsLoad) {
    const std::vector<TestProgram> bank = numberedBank("Old ");
    const TestProgram preset = numberedProgram(13, "Old preset");
    // The legacy layouts load with the same rule as the current ones: the bank replaces every
    // program, then the preset replaces program zero.
    store("DefaultBank", legacyBank(bank, 26));
    store("DefaultPreset", legacyPreset(preset, 26));
    open();
    std::vector<TestProgram> expected = bank;
    expected[0] = preset;
    EXPECT_EQ(host.programs(), expected);
}

TEST_F(StoredDefaultsTest, DamagedDefaultsAreIgnored) {
    PresetHost factory;
    ASSERT_TRUE(factory.open());
    Bytes bank = bankStream(numberedBank("Bad "), 0);
    // Writes 2.0f, a value above the 0..1 parameter range, into one of the bank's values. The
    // preset is then cut short by one byte. Neither value may be taken, so the instance must match
    // the factory state.
    putFloat(bank, bankValue(12, 3), 2.0f);
    store("DefaultBank", bank);
    Bytes preset = presetStream(numberedProgram(1, "Cut"));
    preset.resize(preset.size() - 1);
    store("DefaultPreset", preset);
    open();
    EXPECT_EQ(host.state(), factory.state());
}

TEST_F(StoredDefaultsTest, MeteringPreferencesSetTheirParameters) {
    ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Type", 1));
    ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Scale", 2));
    ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_AttShow", 5));
    // Outside its steps: ignored rather than reaching the parameter as a value above 1.
    ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Zoom", 2));
    // Every bit set in the stored DWORD. It is expected to be ignored like the out-of-step Zoom
    // value rather than wrap or be clamped.
    ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Post", 0xffffffffu));
    open();
    EXPECT_EQ(host.getParameter(18), 0.75f);
    // Stored steps arrive in the middle of their band. Scale 2 out of three steps gives (2 + 0.5)
    // / 3 ≈ 0.8333, AttShow 5 out of eight gives 5.5 / 8 = 0.6875, and Type 1 gives 0.75, which
    // equals (1 + 0.5) / 2.
    EXPECT_EQ(host.getParameter(9), 2.0f / 3.0f + 0.5f / 3.0f);
    EXPECT_EQ(host.getParameter(20), 5.0f / 8.0f + 0.5f / 8.0f);
    // These are expected at 0.0 even though out-of-range Zoom and Post values were stored.
    EXPECT_EQ(host.getParameter(19), 0.0f);
    EXPECT_EQ(host.getParameter(21), 0.0f);
    EXPECT_EQ(host.getParameter(14), 0.0f);
    // They are part of the current program like any other change.
    EXPECT_EQ(host.programs()[0].values[18], 0.75f);
}

// The default bank and preset carry metering values of their own; the stored metering
// preferences still decide where a new instance's metering starts.
TEST_F(StoredDefaultsTest, MeteringPreferencesWinOverStoredDefaults) {
    const std::vector<TestProgram> bank = numberedBank("Mine ");
    const TestProgram preset = numberedProgram(20, "Over it");
    const struct {
        const char* name;
        bool storeBank, storePreset;
    } cases[] = {{"bank", true, false}, {"preset", false, true}, {"bank and preset", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store keeps values across loop passes, so both defaults are cleared first. Otherwise
        // a bank from an earlier case would still load in the preset-only case.
        ASSERT_TRUE(orv::settings::deleteValue(kPresetKey, "DefaultBank"));
        ASSERT_TRUE(orv::settings::deleteValue(kPresetKey, "DefaultPreset"));
        if (c.storeBank) store("DefaultBank", bankStream(bank, 0));
        if (c.storePreset) store("DefaultPreset", presetStream(preset));
        ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Scale", 2));
        ASSERT_TRUE(orv::settings::writeDword(kPrefsKey, "Metering_Type", 1));
        PresetHost instance;
        ASSERT_TRUE(instance.open());
        // Program zero comes from the preset whenever one is stored, because the preset goes over
        // the bank.
        const TestProgram& program0 = c.storePreset ? preset : bank[0];
        EXPECT_EQ(instance.getParameter(9), 2.0f / 3.0f + 0.5f / 3.0f);
        EXPECT_EQ(instance.getParameter(18), 0.75f);
        EXPECT_EQ(instance.programs()[0].values[9], 2.0f / 3.0f + 0.5f / 3.0f);
        EXPECT_EQ(instance.programs()[0].values[18], 0.75f);
        // Everything else is the stored program's.
        EXPECT_EQ(instance.getParameter(0), program0.values[0]);
        // No Metering_Zoom is stored in this test, so this parameter keeps the stored program's
        // value.
        EXPECT_EQ(instance.getParameter(19), program0.values[19]);
        if (c.storeBank) {
            EXPECT_EQ(instance.programs()[1], bank[1]) << "only the current program takes them";
        }
    }
}

}  // namespace
}  // namespace orvtest
