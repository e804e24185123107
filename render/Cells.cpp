#include "render/Cells.h"
