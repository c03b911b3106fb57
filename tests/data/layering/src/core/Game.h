// Layering check fixture: a game header, which may include the engine layer.
#include "platform/engine/Engine.h"
