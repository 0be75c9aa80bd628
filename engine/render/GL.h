// Kept so older includes still build: the GL headers live in engine/gl.
#pragma once
#include "engine/gl/GL.h"
