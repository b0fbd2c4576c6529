// The word list code drawing on the console, which it never sees.
#include "console/window.h"
