/*
 * Connects the preset strip, program stream images, preset and bank files and the settings store
 * to the effect's bank of programs. A load reads the image's prefix (identifier, kind, byte
 * order), then goes either to a legacy reader or to the stream header and stream reader, which
 * fill a copy. takeBank or takeProgram then replaces the store, updates the strip while the window
 * is open, and applies the program last. Strip changes are queued in stripUpdates_: they show at
 * once on the user-interface thread, otherwise at the next idle. open attaches the queue before
 * building the strip, and close detaches it before forgetting the strip.
 */
#include "presets/CPresetSystemEditor.h"

#include <filesystem>
#include <system_error>

#include "gui/COptionMenu.h"
#include "platform/SettingsStore.h"
#include "presets/COrvTextEdit.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/LegacyProgramReader.h"
#include "presets/MeteringPrefs.h"
#include "presets/ProgramFile.h"
#include "presets/ProgramImage.h"
#include "presets/ProgramStreamWriter.h"

namespace orv {

namespace {

// Value names under the preset settings key. The default bank, the default preset and the two
// compare memories hold program stream images; ManualPath is read as a string.
const char kDefaultBankValue[] = "DefaultBank";
const char kDefaultPresetValue[] = "DefaultPreset";
const char kMemoAValue[] = "MemoA";
const char kMemoBValue[] = "MemoB";
const char kManualPathValue[] = "ManualPath";

// Gives the working folder as UTF-8 with a trailing separator, for example "/tmp" becomes "/tmp/".
// It returns empty when the folder cannot be read.
std::string startFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // On error the text is empty, so the separator check below adds nothing.
    if (error) return {};
    // UTF-8 on every platform (string() would give the Windows code page).
    const std::u8string utf8 = folder.u8string();
    // Copies the char8_t units byte for byte into a plain string, with no conversion.
    std::string text(utf8.begin(), utf8.end());
    // A folder that already ends in the separator, such as the root "/", is left as it is.
    if (!text.empty() && text.back() != static_cast<char>(std::filesystem::path::preferred_separator))
        text += static_cast<char>(std::filesystem::path::preferred_separator);
    return text;
}

// The 24 name bytes as text (a streamed name may fill all 24 without a terminator).
std::string nameText(const ProgramRecord& program) {
    // Stops at the first zero byte or at kProgramNameSize. For example, "Pad" followed by zeros
    // gives "Pad", and 24 non-zero bytes give all 24.
    size_t n = 0;
    while (n < kProgramNameSize && program.name[n]) ++n;
    return std::string(program.name, n);
}

// Only a view of the vector's bytes, so the vector must outlive every use of the span; in the
// loads it does, because `bytes` lives through the whole call.
ByteSpan spanOf(const std::vector<uint8_t>& bytes) { return ByteSpan(bytes.data(), bytes.size()); }

}  // namespace

// paths_ starts from the working folder; the stored paths replace it only when applyUserDefaults
// calls loadRememberedPaths.
CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* effect) : AEffGUIEditor(effect), paths_(startFolder()) {}

// The remembered paths are saved whenever the editor is destroyed, whether or not any file was
// chosen.
CPresetSystemEditor::~CPresetSystemEditor() { saveRememberedPaths(); }

// This may be null. The strip actions rely on valueChanged having checked it, and the file-level
// paths rely on the stream writers and readers checking it.
CPresetSystemEffect* CPresetSystemEditor::presetEffect() const { return static_cast<CPresetSystemEffect*>(effect_); }

// ---------------------------------------------------------------- the strip

bool CPresetSystemEditor::open(void* parentWindow) {
    // The first call, without a frame, only runs the base open. The strip is built on the call
    // made once the derived editor has its frame.
    if (!frame) return AEffGUIEditor::open(parentWindow);
    CPresetSystemEffect* effect = presetEffect();
    // Without a program store, every name stays empty and program 0 is shown as current.
    std::array<std::string, kNumStoredPrograms> names;
    int32_t current = 0;
    if (effect && effect->hasProgramStore()) {
        for (int32_t p = 0; p < kNumStoredPrograms; ++p) names[static_cast<size_t>(p)] = nameText(effect->program(p));
        current = effect->getCurrentProgramIndex();
    }
    // Loads on other threads from here on reach the strip on idle; earlier ones are in the store.
    stripUpdates_.attach();
    // Passing this as listener routes every strip control to valueChanged.
    strip_.build(*frame, images(), this, names, current);
    // The Win32 window runs its 30 ms timer from creation and each tick idles the editor; an X11
    // window is driven by the host's idle calls.
    return true;
}

void CPresetSystemEditor::close() {
    // The queue is detached before the strip is forgotten, and the strip before the base close, so
    // that no update is applied to controls the frame is releasing.
    stripUpdates_.detach();
    strip_.forget();
    AEffGUIEditor::close();
}

void CPresetSystemEditor::idle() {
    // Nothing is applied before open or after close, because exists() is false then.
    if (strip_.exists()) stripUpdates_.apply(strip_);
    AEffGUIEditor::idle();
}

// Only the user-interface thread looks at the strip's controls, even to see whether they exist.
void CPresetSystemEditor::showPendingOnThisThread() {
    if (stripUpdates_.onUserInterfaceThread() && strip_.exists()) stripUpdates_.apply(strip_);
}

void CPresetSystemEditor::showProgramName(const char* name) {
    // The name is queued first, so a call from another thread still reaches the strip at the next
    // idle. On the user-interface thread it shows at once.
    stripUpdates_.showName(name);
    showPendingOnThisThread();
}

void CPresetSystemEditor::showProgramTitle(int32_t index, const char* title) {
    stripUpdates_.showTitle(index, title);
    showPendingOnThisThread();
}

void CPresetSystemEditor::selectProgramEntry(int32_t index) {
    stripUpdates_.select(index);
    showPendingOnThisThread();
}

// File buttons are offered to handleFileButton first, so their tags never reach the switch.
// Without a program store, no strip action runs.
void CPresetSystemEditor::valueChanged(CControl* control) {
    CPresetSystemEffect* effect = presetEffect();
    if (!control || !effect || !effect->hasProgramStore()) return;
    if (handleFileButton(control)) return;
    const float value = control->getValue();
    switch (control->getTag()) {
        case PresetStrip::kNameFieldTag: renameFromField(control); break;
        case PresetStrip::kRockerTag: stepProgram(value); break;
        case PresetStrip::kProgramMenuTag: chooseProgram(value); break;
        // Ctrl double click (0.5) clears what a double click (1.0) stores.
        case PresetStrip::kDefaultBankTag: value < 0.75f ? clearDefaultBank() : storeDefaultBank(); break;
        // Same threshold as the default bank: 0.5 clears the stored value and 1.0 stores it.
        case PresetStrip::kDefaultPresetTag: value < 0.75f ? clearDefaultPreset() : storeDefaultPreset(); break;
        case PresetStrip::kStoreATag: storeMemoA(); break;
        case PresetStrip::kStoreBTag: storeMemoB(); break;
        case PresetStrip::kRecallATag: recallMemoA(); break;
        case PresetStrip::kRecallBTag: recallMemoB(); break;
        default: break;
    }
}

// The field keeps the first 24 characters typed; the program keeps 23 of them.
void CPresetSystemEditor::renameFromField(CControl* field) {
    auto* nameField = dynamic_cast<COrvTextEdit*>(field);
    if (!nameField) return;
    // Zero-filled and one byte longer than the field's character count, so the copied text always
    // ends in a terminator.
    char text[PresetStrip::kNameFieldChars + 1] = {};
    nameField->copyText(text, sizeof text);
    showProgramName(text);
    presetEffect()->renameCurrentProgram(text);
}

// The rocker's sign gives the direction, and the result is clamped to the bank. From 5 upward it
// goes to 6; at the last index it stays there; at 0 a step down stays 0. A value of 0 changes
// nothing.
void CPresetSystemEditor::stepProgram(float rockerValue) {
    CPresetSystemEffect* effect = presetEffect();
    int32_t b = effect->getCurrentProgramIndex();
    if (rockerValue > 0.0f)
        b = b + 1 < kNumStoredPrograms - 1 ? b + 1 : kNumStoredPrograms - 1;
    else if (rockerValue < 0.0f)
        b = b - 1 > 0 ? b - 1 : 0;
    else
        return;
    // The stored entry's name is read before the switch and given to the current program after
    // applyProgram.
    const std::string name = nameText(effect->program(b));
    selectProgramEntry(b);
    showProgramName(name.c_str());
    effect->applyProgram(b);
    effect->renameCurrentProgram(name.c_str());
}

// The menu's title is the name the program takes (the two agree unless a load failed half-way).
void CPresetSystemEditor::chooseProgram(float menuValue) {
    CPresetSystemEffect* effect = presetEffect();
    // Rounds the menu value to the nearest index: 3.4 gives 3 and 3.6 gives 4. A value of -0.7
    // gives -0.2, which truncates to 0, and the clamp below catches anything beyond the bank.
    int32_t c = static_cast<int32_t>(menuValue + 0.5f);
    c = c < 0 ? 0 : c >= kNumStoredPrograms ? kNumStoredPrograms - 1 : c;
    selectProgramEntry(c);
    // The menu's entry title is used when the menu exists, otherwise the store's name.
    const std::string title = strip_.programMenu ? strip_.programMenu->getEntryTitle(c) : nameText(effect->program(c));
    effect->applyProgram(c);
    effect->renameCurrentProgram(title.c_str());
    showProgramName(title.c_str());
}

// ---------------------------------------------------------------- user defaults

void CPresetSystemEditor::applyUserDefaults() {
    // The default bank is taken with the current program it names (makeFirstCurrent is false).
    // Program 0 is then applied regardless, and the default preset, which replaces the current
    // program, is loaded after it.
    loadDefaultBank();
    if (CPresetSystemEffect* effect = presetEffect()) effect->applyProgram(0);
    loadDefaultPreset();
    loadRememberedPaths();
}

// ---------------------------------------------------------------- streams

int32_t CPresetSystemEditor::writeBankStream(std::vector<uint8_t>& out) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return 0;
    // The stream holds the effect id, all programs, the current index and the mask of parameters
    // left out of saving.
    out = stream::writeBank(static_cast<uint32_t>(effect->getEffectId()), effect->programs(),
                            effect->getCurrentProgramIndex(), effect->excludedFromSave());
    return static_cast<int32_t>(out.size());
}

int32_t CPresetSystemEditor::writePresetStream(std::vector<uint8_t>& out) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return 0;
    // A preset stream holds only the current program.
    out = stream::writePreset(static_cast<uint32_t>(effect->getEffectId()),
                              effect->program(effect->getCurrentProgramIndex()), effect->excludedFromSave());
    return static_cast<int32_t>(out.size());
}

bool CPresetSystemEditor::readBankStream(ByteSpan records, const stream::Header& header, bool reverse) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return false;
    stream::LoadedBank bank;
    // The reader works on a snapshot of the store. The store changes only in takeBank, after
    // readBank has accepted everything.
    bank.programs = effect->snapshotBank();
    if (!stream::readBank(records, header, reverse, effect->getDefaultProgram(), bank)) return false;
    // The bank's own current index, as read from the stream, is applied.
    takeBank(bank, bank.current);
    return true;
}

bool CPresetSystemEditor::readLegacyBank(ByteSpan body, bool reverse, int32_t programCount, int32_t valuesPerProgram) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return false;
    stream::LoadedBank bank;
    bank.programs = effect->snapshotBank();
    // Unlike the stream reader, the legacy reader is given the load-exclusion mask.
    if (!legacy::readBank(body, reverse, programCount, valuesPerProgram, effect->getDefaultProgram(),
                          effect->excludedFromLoad(), bank))
        return false;
    // A legacy bank names no current program, so program 0 is applied.
    takeBank(bank, 0);
    return true;
}

bool CPresetSystemEditor::readPresetStream(ByteSpan records, const stream::Header& header, bool reverse) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return false;
    const std::optional<ProgramRecord> program =
        stream::readPreset(records, header, reverse, effect->getDefaultProgram());
    if (!program) return false;
    takeProgram(*program);
    return true;
}

bool CPresetSystemEditor::readLegacyPreset(ByteSpan body, bool reverse, int32_t valueCount) {
    CPresetSystemEffect* effect = presetEffect();
    if (!effect || !effect->hasProgramStore()) return false;
    const std::optional<ProgramRecord> program =
        legacy::readPreset(body, reverse, valueCount, effect->getDefaultProgram(), effect->excludedFromLoad());
    if (!program) return false;
    takeProgram(*program);
    return true;
}

void CPresetSystemEditor::takeBank(const stream::LoadedBank& bank, int32_t applyIndex) {
    CPresetSystemEffect* effect = presetEffect();
    // The store is replaced before the strip is updated, so nameText reads the new names. Only the
    // entries that bank.named marks get new menu titles. applyIndex is not range-checked here.
    effect->replaceBank(bank.programs);
    if (isOpen()) {
        for (int32_t p = 0; p < kNumStoredPrograms; ++p)
            if (bank.named.test(static_cast<size_t>(p))) showProgramTitle(p, nameText(effect->program(p)).c_str());
        selectProgramEntry(applyIndex);
        showProgramName(nameText(effect->program(applyIndex)).c_str());
    }
    effect->applyProgram(applyIndex);
}

// A loaded preset replaces the current program, keeps its name cut to the store's 23 characters,
// and is applied.
void CPresetSystemEditor::takeProgram(const ProgramRecord& program) {
    CPresetSystemEffect* effect = presetEffect();
    const int32_t t = effect->getCurrentProgramIndex();
    effect->replaceProgram(t, program);
    const std::string name = nameText(program);
    if (isOpen()) {
        selectProgramEntry(t);
        showProgramName(name.c_str());
    }
    // The rename comes before applyProgram, and the strip shows the record's name uncut while the
    // window is open.
    effect->renameCurrentProgram(name.c_str());
    effect->applyProgram(t);
}

// ---------------------------------------------------------------- images: files and stored values

std::optional<ImagePrefix> CPresetSystemEditor::imagePrefix(ByteSpan image, bool invertOrder) const {
    CPresetSystemEffect* effect = presetEffect();
    // Without a store, every image load fails here before any byte is read.
    if (!effect || !effect->hasProgramStore()) return std::nullopt;
    return readImagePrefix(image, static_cast<uint32_t>(effect->getEffectId()), invertOrder);
}

bool CPresetSystemEditor::loadPresetImage(ByteSpan image, bool invertOrder) {
    const std::optional<ImagePrefix> prefix = imagePrefix(image, invertOrder);
    if (!prefix) return false;
    // A legacy preset's body starts right after the prefix, and its value count comes from the
    // image size. Stream kinds instead read a header from the image start and records after
    // kHeaderSize.
    if (prefix->kind == stream::kKindLegacyPreset)
        return readLegacyPreset(image.from(stream::kImagePrefixSize), prefix->reverse,
                                legacyPresetValueCount(image.size()));
    // Any other kind, a bank image included, is refused.
    if (prefix->kind != stream::kKindPreset) return false;
    const std::optional<stream::Header> header = stream::readHeader(image, prefix->reverse);
    return header && readPresetStream(image.from(stream::kHeaderSize), *header, prefix->reverse);
}

bool CPresetSystemEditor::loadBankImage(ByteSpan image, bool invertOrder, bool makeFirstCurrent) {
    const std::optional<ImagePrefix> prefix = imagePrefix(image, invertOrder);
    if (!prefix) return false;
    // A legacy bank returns here, having already applied program 0, so makeFirstCurrent does not
    // matter for it.
    if (prefix->kind == stream::kKindLegacyBank)
        return readLegacyBank(image.from(stream::kImagePrefixSize), prefix->reverse, kNumStoredPrograms,
                              legacyBankValueCount(image.size()));
    if (prefix->kind != stream::kKindBank) return false;
    const std::optional<stream::Header> header = stream::readHeader(image, prefix->reverse);
    if (!header || !readBankStream(image.from(stream::kHeaderSize), *header, prefix->reverse)) return false;
    CPresetSystemEffect* effect = presetEffect();
    // The switch to program 0 is skipped when 0 is already current, so the program is not applied
    // a second time.
    if (makeFirstCurrent && effect->getCurrentProgramIndex() != 0) {
        if (isOpen()) {
            selectProgramEntry(0);
            showProgramName(nameText(effect->program(0)).c_str());
        }
        effect->applyProgram(0);
    }
    return true;
}

// ---------------------------------------------------------------- files

FileProblem CPresetSystemEditor::loadFile(const std::string& path, RememberedPaths::Kind kind, bool endianReversed) {
    // The chosen path is recorded before reading, so even a failed load is remembered. The bytes
    // come from the path paths_ now holds for the kind.
    paths_.choose(path, kind);
    FileProblem problem = FileProblem::none;
    const std::optional<std::vector<uint8_t>> bytes = readProgramFile(paths_.path(kind), &problem);
    if (!bytes) return problem;
    // A bank from a file always makes program 0 current.
    const bool loaded = kind == RememberedPaths::Kind::Bank ? loadBankImage(spanOf(*bytes), endianReversed, true)
                                                            : loadPresetImage(spanOf(*bytes), endianReversed);
    // Readable bytes that no loader accepts are reported as wrongContent, not as a read failure.
    return loaded ? FileProblem::none : FileProblem::wrongContent;
}

FileProblem CPresetSystemEditor::saveFile(const std::string& path, RememberedPaths::Kind kind) {
    paths_.choose(path, kind);
    std::vector<uint8_t> bytes;
    const int32_t length = kind == RememberedPaths::Kind::Bank ? writeBankStream(bytes) : writePresetStream(bytes);
    // A length of 0 means there is no program store; nothing is written then, although the path
    // has already been recorded.
    if (length <= 0) return FileProblem::failed;
    return writeProgramFile(paths_.path(kind), bytes);
}

bool CPresetSystemEditor::loadBankFile(const std::string& path, bool endianReversed) {
    // Collapses every FileProblem other than none to false.
    return loadFile(path, RememberedPaths::Kind::Bank, endianReversed) == FileProblem::none;
}

bool CPresetSystemEditor::loadPresetFile(const std::string& path, bool endianReversed) {
    return loadFile(path, RememberedPaths::Kind::Preset, endianReversed) == FileProblem::none;
}

bool CPresetSystemEditor::saveBankFile(const std::string& path) {
    // Saving a bank writes all programs, and the current index, to the chosen file.
    return saveFile(path, RememberedPaths::Kind::Bank) == FileProblem::none;
}

bool CPresetSystemEditor::savePresetFile(const std::string& path) {
    // Saving a preset writes only the current program.
    return saveFile(path, RememberedPaths::Kind::Preset) == FileProblem::none;
}

// ---------------------------------------------------------------- stored defaults and memories

bool CPresetSystemEditor::storeDefaultBank() {
    std::vector<uint8_t> bytes;
    // When the stream is empty, nothing reaches the settings store.
    return writeBankStream(bytes) > 0 &&
           settings::writeBinary(settings::kPresetKey, kDefaultBankValue, bytes.data(), bytes.size());
}

// Returns whatever the settings store reports for the deletion.
bool CPresetSystemEditor::clearDefaultBank() { return settings::deleteValue(settings::kPresetKey, kDefaultBankValue); }

bool CPresetSystemEditor::loadDefaultBank() {
    const std::optional<std::vector<uint8_t>> bytes = settings::readBinary(settings::kPresetKey, kDefaultBankValue);
    // A missing value returns false without touching the store. The stored image is read in its
    // own byte order and keeps the current program the bank names.
    return bytes && loadBankImage(spanOf(*bytes), false, false);
}

bool CPresetSystemEditor::storePresetValue(const char* valueName) {
    std::vector<uint8_t> bytes;
    // Stores the current program as a preset image under valueName, shared by the default preset
    // and both memories.
    return writePresetStream(bytes) > 0 &&
           settings::writeBinary(settings::kPresetKey, valueName, bytes.data(), bytes.size());
}

bool CPresetSystemEditor::loadPresetValue(const char* valueName) {
    const std::optional<std::vector<uint8_t>> bytes = settings::readBinary(settings::kPresetKey, valueName);
    // A recalled image replaces the current program and is applied, just as a preset file is.
    return bytes && loadPresetImage(spanOf(*bytes), false);
}

bool CPresetSystemEditor::storeDefaultPreset() { return storePresetValue(kDefaultPresetValue); }
bool CPresetSystemEditor::clearDefaultPreset() {
    return settings::deleteValue(settings::kPresetKey, kDefaultPresetValue);
}
bool CPresetSystemEditor::loadDefaultPreset() { return loadPresetValue(kDefaultPresetValue); }
// Memo A and memo B each hold a copy of the current program at the time of storing.
bool CPresetSystemEditor::storeMemoA() { return storePresetValue(kMemoAValue); }
bool CPresetSystemEditor::storeMemoB() { return storePresetValue(kMemoBValue); }
// Recalling an empty memo returns false and changes nothing.
bool CPresetSystemEditor::recallMemoA() { return loadPresetValue(kMemoAValue); }
bool CPresetSystemEditor::recallMemoB() { return loadPresetValue(kMemoBValue); }

void CPresetSystemEditor::saveRememberedPaths() { paths_.save(); }
void CPresetSystemEditor::loadRememberedPaths() { paths_.load(); }

bool CPresetSystemEditor::saveMeteringPrefs() {
    CPresetSystemEffect* effect = presetEffect();
    // Returns false when there is no effect.
    return effect && orv::saveMeteringPrefs(*effect);
}

std::string CPresetSystemEditor::manualPath() const {
    // A missing value gives an empty string.
    return settings::readString(settings::kPresetKey, kManualPathValue).value_or("");
}

}  // namespace orv
