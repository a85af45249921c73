// ALSA's library prints its own complaints (no card, an unknown PCM, ...) straight to stderr
// when SDL probes it, a dozen lines before the engine's one clear "sound stays off". This sends
// them to the debug log instead, where --verbose runs can still read them. It does nothing where
// ALSA's library is not installed.
#pragma once

namespace stage {

// Safe to call more than once; call it before the audio device is first opened.
void routeAlsaMessagesToDebugLog();

}  // namespace stage
