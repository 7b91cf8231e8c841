#include "game/core/SceneSingleton.h"
