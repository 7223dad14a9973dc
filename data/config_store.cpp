#include "data/config_store.h"
