// Kept so older includes still build: the module installer list lives in engine/core/Modules.h.
#pragma once
#include "engine/core/Modules.h"
