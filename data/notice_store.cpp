#include "data/notice_store.h"
