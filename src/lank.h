#pragma once

// The Top-10 dialog and the ranking file.

#include "rankfile.h"
