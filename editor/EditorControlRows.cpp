// The editor's switches, selectors and value fields: their rows of the layout.
#include "editor/CAutoBlack.h"
#include "editor/CBits.h"
#include "editor/CCalibButton.h"
#include "editor/CModeButton.h"
#include "editor/CNoiseShape.h"
#include "editor/CSpeedSwitch.h"
#include "editor/Editor.h"
#include "editor/EditorIndices.h"
#include "editor/MyFrame.h"
#include "editor/ValueFieldText.h"
#include "gui/CBitmap.h"
#include "presets/COrvTextEdit.h"

namespace orv {

using namespace editorindex;

// The button carries the Scale tag but shows both Scale and MeterType, so both are loaded from the
// effect here. Once the control is built, the editor drops its own reference to the strip, as
// every row in this file does.
void Editor::addModeButton() {
    CBitmap* strip = makeBitmap(141);
    modeButton = new CModeButton(CRect(223, 305, 258, 367), this, kScale, strip);
    strip->forget();
    modeButton->setType(parameter(kMeterType));
    modeButton->setScale(parameter(kScale));
    myFrame->addView(modeButton);
}

// Quantize is read once and handed to the three requantise controls; applyToControlRows keeps them
// in step when it changes later. Only the auto-black button also gets the hover glow bitmap. The
// calibrate button takes its value through addWithValue instead of a setter.
void Editor::addRequantiseControls() {
    const float quantize = parameter(kQuantize);
    CBitmap* strip = makeBitmap(163);
    CBitmap* glow = makeBitmap(kGlowBitmap);
    autoBlackButton = new CAutoBlack(CRect(449, 40, 482, 59), this, kAutoblack, strip, glow);
    strip->forget();
    glow->forget();
    autoBlackButton->setQuantize(quantize);
    autoBlackButton->setState(parameter(kAutoblack));
    myFrame->addView(autoBlackButton);

    strip = makeBitmap(142);
    bitsSelector = new CBits(CRect(412, 72, 445, 103), this, kBits, strip);
    strip->forget();
    bitsSelector->setQuantize(quantize);
    bitsSelector->setIndex(parameter(kBits));
    myFrame->addView(bitsSelector);

    strip = makeBitmap(143);
    noiseShapeSelector = new CNoiseShape(CRect(449, 72, 482, 103), this, kNoiseShape, strip);
    strip->forget();
    noiseShapeSelector->setIndex(parameter(kNoiseShape));
    noiseShapeSelector->setQuantize(quantize);
    myFrame->addView(noiseShapeSelector);

    strip = makeBitmap(145);
    calibButton = new CCalibButton(CRect(269, 335, 302, 366), this, kCalibrate, strip);
    strip->forget();
    addWithValue(calibButton, kCalibrate);
}

void Editor::addTransShapeSwitch() {
    CBitmap* strip = makeBitmap(146);
    transShapeSwitch = new CSpeedSwitch(CRect(38, 121, 128, 146), this, kTransShape, strip);
    strip->forget();
    addWithValue(transShapeSwitch, kTransShape);
}

// The table drives the loop: each row names the member that keeps the field, its place, tag, text
// converters, starting text and colour.
void Editor::addValueFields() {
    // Light text on the dark bottom strip, dark text on the light knob panels.
    constexpr CColor kLight{213, 236, 246, 255};
    constexpr CColor kDark{39, 39, 39, 255};
    struct Row {
        COrvTextEdit* Editor::*field;
        CRect size;
        int32_t tag;
        CParamDisplay::ValueToString toText;
        CParamDisplay::StringToValue toValue;
        const char* text;
        CColor colour;
    };
    using namespace valuetext;
    const Row rows[] = {
        {&Editor::driveField, CRect(43, 409, 117, 427), kDrive, decibels24ToString, stringToDecibels24, "+0.00dB", kLight},
        {&Editor::outputField, CRect(410, 409, 484, 427), kOutput, decibels12ToString, stringToDecibels12, "+0.00dB",
         kLight},
        {&Editor::transientField, CRect(45, 221, 119, 239), kTransient, percentToString, stringToPercent, "20.0%", kDark},
        {&Editor::releaseField, CRect(45, 319, 119, 337), kRelease, millisecondsToString, stringToMilliseconds,
         "200.0ms", kDark},
        {&Editor::levellerField, CRect(411, 221, 485, 239), kLeveller, decibels12OrOffToString,
         stringToDecibels12OrOff, "off", kDark},
        {&Editor::linkField, CRect(411, 319, 485, 337), kLink, percentToString, stringToPercent, "100.0%", kDark},
    };
    CBitmap* background = makeBitmap(kBackgroundBitmap);
    auto* font = new CFontDesc("Arial", 10);
    for (const Row& row : rows) {
        auto* field = new COrvTextEdit(row.size, this, row.tag, nullptr, background, 0);
        field->setValueToStringFunction(row.toText);
        field->setStringToValueFunction(row.toValue);
        // The offset is the field's own top-left corner, so each field draws the part of the
        // shared background that lies beneath it.
        field->setBackOffset(CPoint(row.size.left, row.size.top));
        field->setFontColor(row.colour);
        field->setFont(font);
        field->setText(row.text);
        // The field is stored through the member pointer so that applyToControlRows and
        // forgetControlRows can reach each field by name.
        this->*row.field = field;
        addWithValue(field, row.tag);
    }
    // The editor's references to the shared font and background are released once, after all six
    // fields have been given them.
    font->forget();
    background->forget();
}

// Pushes one parameter change into this file's controls. Each pointer is checked because the rows
// are null while the window is closed.
void Editor::applyToControlRows(int32_t index, float value) {
    // The knobs' partners, then the stepped controls.
    COrvTextEdit* const fields[] = {outputField, driveField, transientField, releaseField, nullptr, linkField};
    // The array is indexed by parameter index, kOutput 0 through kLink 5; for example, index 3
    // reaches releaseField. Index 4 is kTransShape, a switch, so its slot is null and the switch
    // below handles it. The range test keeps every other index out of the array.
    if (index >= kOutput && index <= kLink && fields[index]) fields[index]->setValue(value);
    // Leveller's index, 13, lies outside that range, so it is matched on its own.
    if (index == kLeveller && levellerField) levellerField->setValue(value);
    switch (index) {
        case kTransShape:
            if (transShapeSwitch) transShapeSwitch->setValue(value);
            break;
        case kScale:
            if (modeButton) modeButton->setScale(value);
            break;
        case kMeterType:
            if (modeButton) modeButton->setType(value);
            break;
        case kBits:
            if (bitsSelector) bitsSelector->setIndex(value);
            break;
        case kNoiseShape:
            if (noiseShapeSelector) noiseShapeSelector->setIndex(value);
            break;
        case kCalibrate:
            if (calibButton) calibButton->setValue(value);
            break;
        case kAutoblack:
            if (autoBlackButton) autoBlackButton->setState(value);
            break;
        // Quantize is shared by three controls, so one change reaches all of them.
        case kQuantize:
            if (bitsSelector) bitsSelector->setQuantize(value);
            if (noiseShapeSelector) noiseShapeSelector->setQuantize(value);
            if (autoBlackButton) autoBlackButton->setQuantize(value);
            break;
        default: break;
    }
}

// Only nulls the pointers, since the frame deletes the views as it closes. The knobs and backlit
// buttons are not cleared here.
void Editor::forgetControlRows() {
    modeButton = nullptr;
    autoBlackButton = nullptr;
    bitsSelector = nullptr;
    noiseShapeSelector = nullptr;
    calibButton = nullptr;
    transShapeSwitch = nullptr;
    driveField = outputField = transientField = releaseField = levellerField = linkField = nullptr;
}

}  // namespace orv
