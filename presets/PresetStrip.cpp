/*
 * Creates the preset strip's controls and adds each to the frame in the order it is built. It
 * keeps a pointer to each in the PresetStrip's fields, so the setters below can change the name
 * field and program menu later. StripBitmap holds each bitmap only for the length of build. forget
 * clears the pointers without touching the controls. Every setter does nothing before build has
 * run or after forget.
 */
#include "presets/PresetStrip.h"

#include "gui/CBitmap.h"
#include "gui/CFontDesc.h"
#include "gui/CFrame.h"
#include "gui/COptionMenu.h"
#include "presets/COrvKickButton.h"
#include "presets/COrvRockerSwitch.h"
#include "presets/COrvTextEdit.h"
#include "presets/CSaveLoadButton.h"

namespace orv {

namespace {

constexpr int32_t kManualBitmap = 989;
constexpr int32_t kLoadBitmap = 990;
constexpr int32_t kSaveBitmap = 991;
constexpr int32_t kDefaultBankBitmap = 992;
constexpr int32_t kDefaultPresetBitmap = 993;
constexpr int32_t kRockerBitmap = 995;

constexpr CColor kFieldBack{209, 227, 238, 255};
constexpr CColor kFieldInk{36, 36, 32, 255};

// Each strip bitmap is a column of equal sub-images.
class StripBitmap {
public:
    StripBitmap(int32_t resourceId, int32_t subImages, const ImageLibrary& images)
        : bitmap_(new CBitmap(resourceId, images)), subImages_(subImages) {}
    // Releases build's reference to the bitmap when build returns.
    ~StripBitmap() { bitmap_->forget(); }
    StripBitmap(const StripBitmap&) = delete;
    StripBitmap& operator=(const StripBitmap&) = delete;

    CBitmap* get() const { return bitmap_; }
    // Integer division drops any remainder: a 46-pixel bitmap of 3 sub-images gives 15.
    CCoord subImageHeight() const { return static_cast<CCoord>(static_cast<int32_t>(bitmap_->getHeight()) / subImages_); }

private:
    CBitmap* bitmap_;
    int32_t subImages_;
};

}  // namespace

void PresetStrip::build(CFrame& frame, const ImageLibrary& images, CControlListener* listener,
                        const std::array<std::string, kNumStoredPrograms>& names, int32_t current) {
    // Loaded as a single image; the name field and the menu are drawn over parts of it.
    const StripBitmap background(kBackgroundBitmap, 1, images);
    const StripBitmap manualArt(kManualBitmap, 3, images);
    const StripBitmap loadArt(kLoadBitmap, 3, images);
    const StripBitmap saveArt(kSaveBitmap, 3, images);
    const StripBitmap defaultBankArt(kDefaultBankBitmap, 3, images);
    const StripBitmap defaultPresetArt(kDefaultPresetBitmap, 3, images);
    const StripBitmap rockerArt(kRockerBitmap, 5, images);
    const CPoint origin(0, 0);
    // Adds a kick button and returns it; doubleClickOnly is true only for the two default buttons.
    const auto kick = [&](const CRect& size, int32_t tag, const StripBitmap& art, bool doubleClickOnly) {
        auto* button = new COrvKickButton(size, listener, tag, art.subImageHeight(), art.get(), origin, doubleClickOnly);
        frame.addView(button);
        return button;
    };
    const auto file = [&](const CRect& size, int32_t tag, const StripBitmap& art) {
        auto* button = new CSaveLoadButton(size, listener, tag, art.subImageHeight(), art.get(), origin);
        frame.addView(button);
        return button;
    };

    // An out-of-range current becomes 0 before it indexes names, so current -1 shows and checks
    // the first program.
    const int32_t shown = current >= 0 && current < kNumStoredPrograms ? current : 0;
    const CRect fieldSize(194, 447, 318, 461);
    nameField = new COrvTextEdit(fieldSize, listener, kNameFieldTag, names[static_cast<size_t>(shown)].c_str(),
                                 background.get(), 0);
    // Offsetting the background by the field's own corner (194, 447) lines the bitmap up with the
    // strip beneath.
    nameField->setBackOffset(CPoint(fieldSize.left, fieldSize.top));
    nameField->setBackColor(kFieldBack);
    auto* font = new CFontDesc("Arial", 10);
    nameField->setFont(font);
    // The font has been handed to the field, so build releases its own reference at once.
    font->forget();
    nameField->setFontColor(kFieldInk);
    nameField->setFrameColor(kFieldInk);
    nameField->setHoriAlign(kCenterText);
    frame.addView(nameField);

    const CRect menuSize(320, 448, 333, 460);
    programMenu = new COptionMenu(menuSize, listener, kProgramMenuTag, background.get(),
                                  kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle);
    programMenu->setBackOffset(CPoint(menuSize.left, menuSize.top));
    programMenu->setNbItemsPerColumn(kProgramsPerColumn);
    // Entries go in names order, so a menu index is a program index, which setTitle and select
    // rely on.
    for (const std::string& name : names) programMenu->addEntry(name);
    programMenu->setCurrent(shown);
    frame.addView(programMenu);

    rocker = new COrvRockerSwitch(CRect(340, 447, 370, 460), listener, kRockerTag, rockerArt.subImageHeight(),
                                  rockerArt.get(), origin, kHorizontal);
    frame.addView(rocker);

    // The bank, preset and A/B memory buttons share the same load and save art; only their
    // rectangles and tags differ.
    loadBank = file(CRect(72, 447, 89, 462), kLoadBankTag, loadArt);
    saveBank = file(CRect(22, 447, 39, 462), kSaveBankTag, saveArt);
    defaultBank = kick(CRect(39, 447, 71, 460), kDefaultBankTag, defaultBankArt, true);
    loadPreset = file(CRect(166, 447, 183, 462), kLoadPresetTag, loadArt);
    savePreset = file(CRect(104, 447, 121, 462), kSavePresetTag, saveArt);
    defaultPreset = kick(CRect(122, 447, 166, 460), kDefaultPresetTag, defaultPresetArt, true);
    recallA = kick(CRect(421, 447, 438, 462), kRecallATag, loadArt, false);
    storeA = kick(CRect(388, 447, 405, 462), kStoreATag, saveArt, false);
    recallB = kick(CRect(486, 447, 503, 462), kRecallBTag, loadArt, false);
    storeB = kick(CRect(452, 447, 469, 462), kStoreBTag, saveArt, false);
    // Its tag is the one handleFileButton routes to openManual.
    manual = kick(CRect(510, 449, 521, 458), kManualTag, manualArt, false);
}

// Sets every pointer back to null without releasing any control; exists() is false afterwards.
void PresetStrip::forget() { *this = PresetStrip{}; }

void PresetStrip::setName(const char* name) {
    if (nameField && name) nameField->setText(name);
}

void PresetStrip::setTitle(int32_t index, const char* title) {
    if (programMenu && title) programMenu->setEntryTitle(index, title);
}

void PresetStrip::setCurrentTitle(const char* title) {
    // Renames whichever entry the menu has checked at the time of the call.
    if (programMenu) setTitle(programMenu->getCurrentIndex(), title);
}

void PresetStrip::select(int32_t index) {
    if (programMenu) programMenu->setCurrent(index);
}

}  // namespace orv
