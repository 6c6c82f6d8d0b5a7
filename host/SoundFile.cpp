/*
 * Reads input audio and writes output audio through libsndfile. The reader checks that the file is
 * readable and opens it, refusing more than two channels. The writer opens libsndfile on the
 * AtomicFile's own descriptor, with clipping on and no peak chunk. finish() closes the file and
 * reports any failure. When finish() was not reached, the destructor closes the file and ignores
 * errors.
 */
#include "host/SoundFile.h"

#include <unistd.h>

#include "host/RenderError.h"

namespace orvrender {

namespace {

// Trailing periods, newlines and spaces are removed so the text can follow ": " in a message.
// Passing nullptr gives the error from the last failed open.
std::string libraryError(SNDFILE* file) {
    std::string text = sf_strerror(file);
    while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

SoundFileReader::SoundFileReader(const std::string& path) : path_(path) {
    // Checking first gives a plain message for a file that is missing or unreadable.
    if (access(path.c_str(), R_OK) != 0) throw RenderError("cannot read " + path + ": no such readable file");
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (!file_) throw RenderError("cannot read " + path + ": " + libraryError(nullptr));
    // The file is closed here because the destructor does not run when a constructor throws.
    if (info_.channels > 2) {
        sf_close(file_);
        throw RenderError(path + " has " + std::to_string(info_.channels) + " channels; only mono and stereo are supported");
    }
}

SoundFileReader::~SoundFileReader() { sf_close(file_); }

// sf_readf_double may return fewer frames than asked for, so the loop keeps reading until it gets
// nothing back. The check afterwards separates a read failure from a normal end of file.
int64_t SoundFileReader::read(double* interleaved, int64_t frames) {
    int64_t done = 0;
    while (done < frames) {
        // The offset is in samples: frames multiplied by channels.
        const sf_count_t n = sf_readf_double(file_, interleaved + done * info_.channels, frames - done);
        if (n <= 0) break;
        done += n;
    }
    if (sf_error(file_) != SF_ERR_NO_ERROR) throw RenderError("cannot read " + path_ + ": " + libraryError(file_));
    return done;
}

SoundFileWriter::SoundFileWriter(AtomicFile& file, int format, int channels, int sampleRate) : target_(file) {
    const std::string& path = file.target();
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    if (!sf_format_check(&info)) throw RenderError("cannot write this format to " + path);
    // SF_FALSE leaves the descriptor open when libsndfile closes, so the AtomicFile keeps owning
    // it.
    file_ = sf_open_fd(target_.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!file_) throw RenderError("cannot write " + path + ": " + libraryError(nullptr));
    // Out-of-range samples clip rather than wrap when written as integers.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The peak chunk carries a time stamp; without it the same render gives the same bytes.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

SoundFileWriter::~SoundFileWriter() { close(); }

void SoundFileWriter::write(const double* interleaved, int64_t frames) {
    if (sf_writef_double(file_, interleaved, frames) != frames)
        throw RenderError("cannot write " + target_.target() + ": " + libraryError(file_));
}

// Setting file_ to null stops the destructor from closing the file a second time.
void SoundFileWriter::finish() {
    const int error = sf_close(file_);
    file_ = nullptr;
    if (error != 0) throw RenderError("cannot write " + target_.target() + ": " + sf_error_number(error));
}

// Closes the file without reporting errors, for when finish() was never reached, e.g. after an
// exception.
void SoundFileWriter::close() {
    if (file_) sf_close(file_);
    file_ = nullptr;
}

}  // namespace orvrender
