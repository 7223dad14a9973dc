#include "data/named_lock.h"
