#include "WordInstance.h"
