// What a component's .cpp includes for its registration block: the world, the registry and codecs.
#pragma once
#include "engine/core/World.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Type.h"
