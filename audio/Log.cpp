#include "audio/Log.h"

namespace zelkor::audio {

Q_LOGGING_CATEGORY(lcAudio, "zelkor.audio", QtWarningMsg)

}  // namespace zelkor::audio
