// The ads seam lives with the facade in ads/AdvertisingFacade.h; this name stays for the callers that include it
// from here.
#pragma once

#include "ads/AdvertisingFacade.h"
