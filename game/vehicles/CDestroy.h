// Marks a part broken off a breakable object (it got its own rigid body when it broke).
#pragma once
#include "engine/core/World.h"

class CDestroy : public vz::Component {};
