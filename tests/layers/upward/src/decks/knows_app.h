// The deck reading reaching up into the list commands that use it.
#include "app/list_commands.h"
