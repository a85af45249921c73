#include "normalise.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace normalise {

namespace {

constexpr double kLookAheadSeconds = 0.002;
constexpr double kReleaseSeconds = 0.08;

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

void scale(levels::Pcm& pcm, double gain) {
    for (float& s : pcm.samples) s = static_cast<float>(s * gain);
}

}  // namespace

Aim aimFor(levels::Group g) { return {levels::targetOf(g), levels::kTruePeakCeiling - 1.0}; }

void limit(levels::Pcm& pcm, float ceiling) {
    const int ch = pcm.channels;
    const size_t frames = pcm.samples.size() / ch;
    if (!frames) return;
    std::vector<float> need(frames);
    for (size_t f = 0; f < frames; ++f) {
        float peak = 0;
        for (int c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(pcm.samples[f * ch + c]));
        need[f] = peak > ceiling ? ceiling / peak : 1.f;
    }
    // Smallest gain needed within +-L of each frame (a sliding minimum), then averaged over the same
    // window: every frame in the window of f has a minimum that saw f, so the average never rises
    // above what f needs, and the gain changes over 2L frames instead of at once.
    const size_t L = std::max<size_t>(1, static_cast<size_t>(kLookAheadSeconds * pcm.rate));
    std::vector<float> low(frames);
    std::deque<size_t> window;  // frames with increasing need
    for (size_t f = 0, next = 0; f < frames; ++f) {
        for (; next < frames && next <= f + L; ++next) {
            while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
            window.push_back(next);
        }
        while (window.front() + L < f) window.pop_front();
        low[f] = need[window.front()];
    }
    std::vector<double> sum(frames + 1, 0);
    for (size_t f = 0; f < frames; ++f) sum[f + 1] = sum[f] + low[f];
    const double recover = 1.0 - std::exp(-1.0 / (kReleaseSeconds * pcm.rate));
    double gain = 1.0;
    for (size_t f = 0; f < frames; ++f) {
        size_t a = f >= L ? f - L : 0, b = std::min(frames, f + L + 1);
        double smooth = (sum[b] - sum[a]) / double(b - a);
        gain = std::min(smooth, gain + (1.0 - gain) * recover);
        for (int c = 0; c < ch; ++c)
            pcm.samples[f * ch + c] = static_cast<float>(pcm.samples[f * ch + c] * gain);
    }
}

bool apply(levels::Group g, const Aim& aim, levels::Pcm& pcm, levels::Figures& result, std::string& error) {
    levels::Figures f;
    if (!levels::measure(pcm, f, error)) return false;
    if (!std::isfinite(levels::ruleFigure(g, f))) {
        error = "the rendered sound is silent";
        return false;
    }
    const levels::Pcm original = pcm;
    double gainDb = aim.loudness - levels::ruleFigure(g, f);
    double ceilingDb = aim.truePeak;
    double lastGain = 0, lastFigure = 0;
    for (int round = 0; round < 12; ++round) {
        pcm = original;
        scale(pcm, dbToGain(gainDb));
        limit(pcm, static_cast<float>(dbToGain(ceilingDb)));
        if (!levels::measure(pcm, result, error)) return false;
        double figure = levels::ruleFigure(g, result);
        double miss = aim.loudness - figure, over = result.truePeak - aim.truePeak;
        if (std::fabs(miss) <= 0.1 && over <= 0) return true;
        // Under the limiter a dB more gain gives less than a dB more loudness: step by the slope
        // seen so far (a secant step), never by less than a fifth of it.
        double slope = 1;
        if (round > 0 && gainDb != lastGain)
            slope = std::clamp((figure - lastFigure) / (gainDb - lastGain), 0.2, 1.0);
        lastGain = gainDb;
        lastFigure = figure;
        gainDb += miss / slope;
        // Peaks between samples can pass a sample-peak limiter: lower its ceiling by what got through.
        if (over > 0) ceilingDb -= over + 0.05;
    }
    error = "cannot reach " + std::to_string(aim.loudness) + " LUFS under " + std::to_string(aim.truePeak) +
            " dBTP (it reaches " + std::to_string(levels::ruleFigure(g, result)) + " LUFS, " +
            std::to_string(result.truePeak) + " dBTP)";
    return false;
}

}  // namespace normalise
