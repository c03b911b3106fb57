// Layering check fixture: the lowest layer including only itself and outside headers.
#include "platform/base/Log.h"
#include "stb_image.h"
