// Layering check fixture: an engine-layer header including a game header, and one of its own layer (allowed).
#include "platform/scene/Node.h"
#include "core/Game.h"
