#include "data/data_paths.h"
