#include "data/locks.h"
