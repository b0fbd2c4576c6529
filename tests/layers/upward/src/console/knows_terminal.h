// The console reaching up into its terminal backend.
#include "console/terminal/key_decoding.h"
