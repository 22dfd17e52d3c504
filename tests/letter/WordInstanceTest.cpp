#include "WordInstance.h"

#include <gtest/gtest.h>
