// Kept so older includes still build: compiling GL programs lives in engine/gl.
#pragma once
#include "engine/gl/GlProgram.h"
