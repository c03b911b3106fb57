// Layering check fixture: a scene header reaching up into the engine (the first include is allowed).
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include <vector>
