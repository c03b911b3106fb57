// Precompiled for the test programs: the common headers and GoogleTest.
#pragma once

#include "Common.h"

#include <gtest/gtest.h>
