// The console reaching up into its terminal backend.
#include "terminal/key_decoding.h"
