#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "presets/ProgramRecord.h"

namespace orv {

class CBitmap;
class CControl;
class CControlListener;
class CFrame;
class COptionMenu;
class COrvKickButton;
class COrvRockerSwitch;
class COrvTextEdit;
class CSaveLoadButton;
class ImageLibrary;

// The preset strip along the window's bottom edge: name field, program menu, rocker, file
// buttons, default buttons, compare memories and the manual button. The frame owns the controls;
// this keeps references to them while the window is open.
class PresetStrip {
public:
    enum Tag : int32_t {
        kNameFieldTag = 1000,
        kRockerTag = 1001,
        kLoadBankTag = 1002,
        kSaveBankTag = 1003,
        kLoadPresetTag = 1004,
        kSavePresetTag = 1005,
        kProgramMenuTag = 1012,
        kDefaultBankTag = 1013,
        kDefaultPresetTag = 1014,
        kStoreATag = 1015,
        kStoreBTag = 1016,
        kRecallATag = 1017,
        kRecallBTag = 1018,
        kManualTag = 1019,
    };
    static constexpr int32_t kBackgroundBitmap = 128;
    static constexpr int32_t kProgramsPerColumn = 12;
    static constexpr int32_t kNameFieldChars = 24;

    // Adds the strip's controls to the frame in drawing order; the menu lists `names` with
    // `current` checked, and the field shows the current name.
    void build(CFrame& frame, const ImageLibrary& images, CControlListener* listener,
               const std::array<std::string, kNumStoredPrograms>& names, int32_t current);
    // The window is going: the frame releases the controls.
    void forget();
    bool exists() const { return nameField != nullptr; }

    // --- what the name field and the menu show ---
    void setName(const char* name);
    void setTitle(int32_t index, const char* title);
    void setCurrentTitle(const char* title);
    void select(int32_t index);

    COrvTextEdit* nameField = nullptr;
    COptionMenu* programMenu = nullptr;
    COrvRockerSwitch* rocker = nullptr;
    CSaveLoadButton* loadBank = nullptr;
    CSaveLoadButton* saveBank = nullptr;
    COrvKickButton* defaultBank = nullptr;
    CSaveLoadButton* loadPreset = nullptr;
    CSaveLoadButton* savePreset = nullptr;
    COrvKickButton* defaultPreset = nullptr;
    COrvKickButton* recallA = nullptr;
    COrvKickButton* storeA = nullptr;
    COrvKickButton* recallB = nullptr;
    COrvKickButton* storeB = nullptr;
    COrvKickButton* manual = nullptr;
};

}  // namespace orv
