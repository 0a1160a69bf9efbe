#include "lank.h"
