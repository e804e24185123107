#include "scores/Log.h"

namespace zelkor {

Q_LOGGING_CATEGORY(lcScores, "zelkor.scores", QtWarningMsg)

}  // namespace zelkor
