#include "audio/midi.h"
