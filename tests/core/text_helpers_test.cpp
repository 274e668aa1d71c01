#include <gtest/gtest.h>

#include "core/util/text_helpers.h"
