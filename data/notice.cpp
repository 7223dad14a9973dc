#include "data/notice.h"
