#include "audio/Sound.h"
