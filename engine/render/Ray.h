// Kept so older includes still build: the ray is core maths (engine/core/Ray.h).
#pragma once
#include "engine/core/Ray.h"
