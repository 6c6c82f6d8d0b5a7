/*
 * Applies command-line settings to an effect in a fixed order (state file, then program, then
 * parameter assignments), and reads and saves its state and its program and parameter names. When
 * the effect keeps program chunks and its chunk is recognised as a bank for its unique ID, the
 * current program is read from and set through that bank chunk. Otherwise the record's plain
 * program calls are used. Each failure throws RenderError naming the program, parameter or path
 * involved.
 */
#include "host/EffectSettings.h"

#include <algorithm>

#include "host/AtomicFile.h"
#include "host/BankChunk.h"
#include "host/NameLookup.h"
#include "host/RenderError.h"
#include "host/ShownValue.h"

namespace orvrender {

namespace {

// Effects with program chunks may hold more programs than numPrograms admits (ours shows one).
constexpr int32_t kMostProgramsListed = 1024;

// Guards every chunk read or write; `what` completes the message, as in "cannot load state file
// x".
void requireChunks(Effect& effect, const std::string& what) {
    if (!effect.hasFlag(effFlagsProgramChunks)) throw RenderError("this plug-in keeps no state chunk; cannot " + what);
}

}  // namespace

// Asks for names at up to at least kMostProgramsListed indices. It stops at the first index that
// yields no name, or, past programCount, at the first empty name. With programCount 1, non-empty
// names at 0, 1 and 2 and an empty name at 3 give three entries.
std::vector<std::string> programNames(Effect& effect) {
    std::vector<std::string> names;
    const int32_t limit = std::max(effect.programCount(), kMostProgramsListed);
    for (int32_t i = 0; i < limit; ++i) {
        const std::optional<std::string> name = effect.programName(i);
        if (!name || (i >= effect.programCount() && name->empty())) break;
        names.push_back(*name);
    }
    return names;
}

std::vector<std::string> parameterNames(Effect& effect) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < effect.parameterCount(); ++i) names.push_back(effect.parameterName(i));
    return names;
}

// Prefers the program stored in a recognised bank chunk. It falls back to the record's current
// program when the effect has no chunks or its chunk is not a recognised bank.
int32_t currentProgram(Effect& effect) {
    if (effect.hasFlag(effFlagsProgramChunks)) {
        if (const auto bank = BankChunk::recognise(effect.chunk(), effect.uniqueId())) return bank->currentProgram();
    }
    return effect.currentProgram();
}

void loadState(Effect& effect, const std::string& path) {
    requireChunks(effect, "load state file " + path);
    const std::vector<uint8_t> bytes = readWholeFile(path, "state file");
    // An empty file is refused before the plug-in sees it.
    if (bytes.empty()) throw RenderError("state file " + path + " is empty");
    // Only a negative answer counts as rejection; zero and positive answers pass.
    if (effect.setChunk(bytes) < 0) throw RenderError("plug-in rejected state file " + path);
}

std::vector<uint8_t> savedState(Effect& effect) {
    requireChunks(effect, "save its state");
    std::vector<uint8_t> bytes = effect.chunk();
    if (bytes.empty()) throw RenderError("plug-in gave no state to save");
    return bytes;
}

// findByName returns an index into the listed names, which can lie beyond programCount; such an
// index can be selected only through a bank chunk. The program name is then read back and
// compared, so a plug-in that ignores the request fails the run instead of rendering with another
// program.
void selectProgram(Effect& effect, const std::string& name) {
    const std::vector<std::string> names = programNames(effect);
    const int32_t index = findByName(names, name, "program");
    std::optional<BankChunk> bank;
    if (effect.hasFlag(effFlagsProgramChunks)) bank = BankChunk::recognise(effect.chunk(), effect.uniqueId());
    if (bank) {
        bank->setCurrentProgram(index);
        if (effect.setChunk(bank->bytes()) < 0) throw RenderError("plug-in refused to select program '" + name + "'");
    } else if (index < effect.programCount()) {
        effect.setProgram(index);
    } else {
        throw RenderError("plug-in offers no way to select program '" + name + "'");
    }
    if (effect.programName() != names[static_cast<size_t>(index)])
        throw RenderError("plug-in did not select program '" + name + "'");
}

// Parameter names are fetched once for all assignments. A normalised value is used as given;
// otherwise the shown text is converted through normalisedForShown. Assignments are applied in
// order, so a later one to the same parameter wins.
void applyAssignments(Effect& effect, const std::vector<ParameterAssignment>& assignments) {
    if (assignments.empty()) return;
    const std::vector<std::string> names = parameterNames(effect);
    for (const ParameterAssignment& assignment : assignments) {
        const int32_t index = findByName(names, assignment.name, "parameter");
        const float value = assignment.normalised
                                ? *assignment.normalised
                                : normalisedForShown(effect, index, names[static_cast<size_t>(index)], assignment.shown);
        effect.setParameter(index, value);
    }
}

// The order matters: each later step can override what an earlier one set, so explicit parameter
// assignments have the last word over both state and program.
void applySettings(Effect& effect, const RenderOptions& options) {
    if (!options.stateFile.empty()) loadState(effect, options.stateFile);
    if (options.program) selectProgram(effect, *options.program);
    applyAssignments(effect, options.assignments);
}

}  // namespace orvrender
