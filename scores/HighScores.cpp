#include "scores/HighScores.h"
