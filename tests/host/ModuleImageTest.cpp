// The Windows DLL as a host's loader sees it: exactly the two entry names, undecorated, and
// nothing imported that a Windows system lacks (the C and C++ run-times are linked in).
#if defined(_WIN32)

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "support/VstHost.h"

namespace {

using orvtest::PluginModule;

// The loaded image of the plug-in DLL, read through its own headers.
class ModuleImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PluginModule::shared().loaded()) << ORV_PLUGIN_PATH;
        HMODULE module = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(PluginModule::shared().entry()), &module);
        ASSERT_NE(module, nullptr);
        base = reinterpret_cast<const uint8_t*>(module);
    }

    // The table a data directory points to, or null where the image has none.
    template <typename Table>
    const Table* table(int entry) const {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const DWORD address = nt->OptionalHeader.DataDirectory[entry].VirtualAddress;
        return address == 0 ? nullptr : reinterpret_cast<const Table*>(base + address);
    }

    const uint8_t* base = nullptr;
};

TEST_F(ModuleImage, ExportsExactlyTheTwoEntryNames) {
    const auto* exports = table<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(exports, nullptr);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) exported.insert(reinterpret_cast<const char*>(base + names[i]));
    EXPECT_EQ(exported, (std::set<std::string>{"VSTPluginMain", "main"}));
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
}

TEST_F(ModuleImage, ImportsOnlyWhatTheSystemHas) {
    const auto* entry = table<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(entry, nullptr);
    wchar_t systemFolder[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(systemFolder, MAX_PATH), 0u);
    std::vector<std::string> imported;
    for (; entry->Name != 0; ++entry) {
        const std::string name = reinterpret_cast<const char*>(base + entry->Name);
        imported.push_back(name);
        const std::wstring path = std::wstring(systemFolder) + L"\\" + std::wstring(name.begin(), name.end());
        EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << name << " is not a system DLL";
    }
    EXPECT_FALSE(imported.empty());
}

}  // namespace

#endif
