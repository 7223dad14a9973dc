#include "data/text_codec.h"
