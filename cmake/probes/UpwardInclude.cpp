// Physics sits below render: this include must not be found (the layers test
// builds this file and expects exactly that failure).
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
