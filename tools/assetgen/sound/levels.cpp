/*
 * Decodes MP3 files, measures their loudness and checks the figures against the level for their
 * folder. The usual path is decodeMp3 to fill a Pcm, measure to turn it into Figures, then groupOf
 * and judge to get a verdict, where an empty string means the rule is kept. The choice between
 * momentary and integrated loudness sits in one helper, so the figure judged and the name printed
 * for it agree. Decoding and measuring report failure by returning false with a message in error.
 */
#include "levels.h"

#include <ebur128.h>
#include <mpg123.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace levels {

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// "ui/reset.mp3" is an effect, but "audio/ui/reset.mp3" is Unknown, so paths must be relative to
// the audio folder.
Group groupOf(const std::string& p) {
    if (p.rfind("bg/", 0) == 0) return Group::Music;
    if (p.rfind("ui/", 0) == 0) return Group::Effect;
    if (p.rfind("update_v11/", 0) == 0) return Group::Voice;
    return Group::Unknown;
}

const char* nameOf(Group g) {
    switch (g) {
    case Group::Music:
        return "music";
    case Group::Effect:
        return "effect";
    case Group::Voice:
        return "voice";
    default:
        return "unknown";
    }
}

double targetOf(Group g) { return g == Group::Music ? -20.0 : -16.0; }

namespace {
// The comparison is strict: an effect of exactly 5 s is judged by its integrated loudness.
bool byMomentary(Group g, const Figures& f) { return g == Group::Effect && f.seconds < kShortEffectSeconds; }

// Rounds for messages only; judge compares the unrounded values. Silence arrives as minus infinity
// and is spelled out here.
std::string fixed(double v) {
    if (!std::isfinite(v)) return v < 0 ? "-inf" : "inf";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

double ruleFigure(Group g, const Figures& f) { return byMomentary(g, f) ? f.momentaryMax : f.integrated; }

const char* ruleFigureName(Group g, const Figures& f) {
    return byMomentary(g, f) ? "momentary maximum" : "integrated loudness";
}

bool measure(const Pcm& pcm, Figures& out, std::string& error) {
    // Both limits matter below: the channel count is a divisor, and a rate of at least 8000 makes
    // a block 200 frames or more, so the loop advances.
    if (pcm.channels < 1 || pcm.rate < 8000) {
        error = "no sound to measure";
        return false;
    }
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(static_cast<unsigned>(pcm.channels), static_cast<unsigned long>(pcm.rate),
                     EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!st) {
        error = "libebur128 cannot measure this format";
        return false;
    }
    // A mono file is played on both speakers, so it is as loud as the same signal in each of two
    // channels (R128's "dual mono"), not as one channel alone (3 dB less).
    if (pcm.channels == 1) ebur128_set_channel(st.get(), 0, EBUR128_DUAL_MONO);
    const size_t frames = pcm.samples.size() / pcm.channels;
    // The momentary maximum is read block by block, as libebur128 keeps only the last 400 ms (its
    // window starts out silent, so a sound shorter than 400 ms counts as itself padded with silence).
    const size_t block = static_cast<size_t>(pcm.rate) / 40;
    double momentary = -std::numeric_limits<double>::infinity();
    // Steps of about 25 ms: at 44100 Hz a block is 1102 frames, and the last may be shorter.
    // Reading after each block catches a loud moment that would have left the 400 ms window by the
    // end.
    for (size_t at = 0; at < frames; at += block) {
        size_t n = std::min(block, frames - at);
        double m;
        if (ebur128_add_frames_float(st.get(), pcm.samples.data() + at * pcm.channels, n) !=
                EBUR128_SUCCESS ||
            ebur128_loudness_momentary(st.get(), &m) != EBUR128_SUCCESS) {
            error = "libebur128 failed";
            return false;
        }
        momentary = std::max(momentary, m);
    }
    double integrated, peak = 0;
    if (ebur128_loudness_global(st.get(), &integrated) != EBUR128_SUCCESS) {
        error = "libebur128 failed";
        return false;
    }
    for (int c = 0; c < pcm.channels; ++c) {
        double p;
        if (ebur128_true_peak(st.get(), static_cast<unsigned>(c), &p) == EBUR128_SUCCESS)
            peak = std::max(peak, p);
    }
    // The results are written after the checks that can fail, so a false return leaves the
    // caller's figures untouched.
    out.integrated = integrated;  // libebur128 gives -HUGE_VAL for silence
    out.momentaryMax = momentary;
    // The peak is a linear amplitude: 1.0 becomes 0 dBTP and 0.5 about -6.
    out.truePeak = peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
    out.seconds = pcm.seconds();
    return true;
}

// Reports the first broken rule, in the order group, silence, loudness, true peak. An effect of
// 0.3 s with a momentary maximum of -17.4 is 1.4 LU from -16, so it fails on loudness and its peak
// is not mentioned. A distance of exactly 1 LU passes.
std::string judge(Group g, const Figures& f) {
    if (g == Group::Unknown) return "not under bg/, ui/ or update_v11/, so it has no level to keep";
    double target = targetOf(g), figure = ruleFigure(g, f);
    std::string what = std::string(nameOf(g)) + " " + ruleFigureName(g, f) + " " + fixed(figure) + " LUFS";
    if (!std::isfinite(figure))
        return what + ": silent (the " + nameOf(g) + " level is " + fixed(target) + " LUFS)";
    if (std::fabs(figure - target) > kLoudnessTolerance)
        return what + ", outside " + fixed(target) + " +- " + fixed(kLoudnessTolerance) + " LU";
    if (f.truePeak > kTruePeakCeiling)
        return "true peak " + fixed(f.truePeak) + " dBTP, above " + fixed(kTruePeakCeiling) + " dBTP";
    return "";
}

bool decodeMp3(const std::string& path, Pcm& out, std::string& error) {
    // A function-local static is initialised once, even when several threads arrive together.
    static const bool ready = mpg123_init() == MPG123_OK;  // needed by libmpg123 before 1.27; harmless after
    int rc = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &rc),
                                                               [](mpg123_handle* m) {
                                                                   mpg123_close(m);
                                                                   mpg123_delete(m);
                                                               });
    if (!ready || !h) {
        error = "libmpg123 cannot start";
        return false;
    }
    // Float output, any rate and channel count the file has; gapless (the encoder's padding is
    // dropped, as the player drops it).
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        error = std::string("cannot open: ") + mpg123_strerror(h.get());
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32) {
        error = "not an MP3 file it can decode";
        return false;
    }
    // Clearing the accepted formats and adding back the one just found pins the output to that
    // rate, channel count and float encoding.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, channels, MPG123_ENC_FLOAT_32);
    // Replaces whatever the caller had. A failure further down can leave partial samples here, so
    // use them only after a true return.
    out = Pcm{channels, static_cast<int>(rate), {}};
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t got = 0;
        rc = mpg123_read(h.get(), buf.data(), buf.size(), &got);
        const float* f = reinterpret_cast<const float*>(buf.data());
        // Stored before the status is checked, because a read can deliver its last samples
        // together with MPG123_DONE.
        out.samples.insert(out.samples.end(), f, f + got / sizeof(float));
        if (rc == MPG123_DONE) break;
        // A format notice is not an error in itself. It ends decoding only if rate or channels
        // differ, since one Pcm holds a single value of each.
        if (rc == MPG123_NEW_FORMAT) {
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            if (channels != out.channels || rate != out.rate) {
                error = "the format changes inside the file";
                return false;
            }
            continue;
        }
        if (rc != MPG123_OK) {
            error = std::string("decoding failed: ") + mpg123_strerror(h.get());
            return false;
        }
    }
    if (out.samples.empty()) {
        error = "no audio frames";
        return false;
    }
    return true;
}

}  // namespace levels
