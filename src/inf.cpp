#include "inf.h"
